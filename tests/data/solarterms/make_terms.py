#!/usr/bin/python3
"""Writes terms.csv: the moment of each of the 24 solar terms from 1900 to 2100 in China Standard
Time, found with PyEphem (Debian's python3-ephem), an implementation independent of the program's.

A term is the moment the sun's apparent geocentric longitude, referred to the true equinox of
date, reaches a multiple of 15 degrees. Run it with the system Python: /usr/bin/python3 make_terms.py
"""

import csv
import math
import os

import ephem

NAMES = "小寒 大寒 立春 雨水 惊蛰 春分 清明 谷雨 立夏 小满 芒种 夏至 小暑 大暑 立秋 处暑 白露 秋分 寒露 霜降 立冬 小雪 大雪 冬至".split()
CHINA = 8 * ephem.hour


def apparent_longitude(date):
    sun = ephem.Sun()
    sun.compute(date, epoch=date)
    ecliptic = ephem.Ecliptic(ephem.Equatorial(sun.g_ra, sun.g_dec, epoch=date), epoch=date)
    return math.degrees(ecliptic.lon)


def moment(year, index):
    target = (285 + 15 * index) % 360
    # The terms come about every 15.2 days from 小寒 near 6 January.
    guess = ephem.Date((year, 1, 6)) + 15.218 * index

    def offset(date):
        return (apparent_longitude(date) - target + 180) % 360 - 180

    low, high = guess - 4, guess + 4
    assert offset(low) < 0 < offset(high), (year, index)
    while high - low > 1e-7:
        middle = (low + high) / 2
        if offset(middle) < 0:
            low = middle
        else:
            high = middle
    return ephem.Date((low + high) / 2 + CHINA)


def main():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "terms.csv")
    with open(path, "w", newline="", encoding="utf-8") as out:
        writer = csv.writer(out, lineterminator="\n")
        writer.writerow(["year", "index", "term", "china_time"])
        for year in range(1900, 2101):
            for index, name in enumerate(NAMES):
                y, mo, d, h, mi, s = moment(year, index).tuple()
                total = round(h * 3600 + mi * 60 + s)
                stamp = ephem.Date((y, mo, d)).datetime().date().isoformat()
                if total >= 86400:
                    stamp = ephem.Date(ephem.Date((y, mo, d)) + 1).datetime().date().isoformat()
                    total -= 86400
                writer.writerow([year, index, name, "%s %02d:%02d:%02d" % (stamp, total // 3600, total // 60 % 60, total % 60)])


if __name__ == "__main__":
    main()
