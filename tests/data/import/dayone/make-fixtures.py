#!/usr/bin/python3
"""Writes the Day One exports the import tests read, in the layout of Day One's JSON export: a zip
with Journal.json (entries with creationDate in UTC, the IANA timeZone, Markdown text, photos
by identifier and MD5, tags, starred, weather) and the photos in photos/ named <md5>.<type>.

    tests/data/import/dayone/make-fixtures.py
"""

import hashlib
import json
import pathlib
import sys
import zipfile

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent))

from fixture_pictures import tiny_png  # noqa: E402


PHOTO = tiny_png(200, 30, 30)
PHOTO_MD5 = hashlib.md5(PHOTO).hexdigest()

ENTRIES = [
    {
        "uuid": "A1",
        "creationDate": "2024-03-01T15:30:00Z",
        "timeZone": "Asia/Shanghai",
        "text": "# 西湖\n\n**晴**，走了 *很多* 路。\n\n![](dayone-moment://PHOTO1)\n\n"
                "![](dayone-moment://LOST1)",
        "photos": [
            {"identifier": "PHOTO1", "md5": PHOTO_MD5, "type": "png", "orderInEntry": 0},
            {"identifier": "LOST1", "md5": "0123456789abcdef0123456789abcdef", "type": "jpeg",
             "orderInEntry": 1},
        ],
        "tags": ["旅行", "杭州"],
        "starred": True,
        "weather": {"conditionsDescription": "晴", "temperatureCelsius": 17.6},
    },
    {
        # Ten past midnight in Shanghai is still the day before in UTC.
        "uuid": "A2",
        "creationDate": "2024-03-01T16:10:00Z",
        "timeZone": "Asia/Shanghai",
        "text": "过了午夜。",
    },
    {
        # Written in New York on the night the clocks went forward.
        "uuid": "A3",
        "creationDate": "2024-03-10T04:30:00Z",
        "timeZone": "America/New_York",
        "text": "纽约的晚上。",
        "tags": ["旅行"],
    },
    {"uuid": "A4", "timeZone": "Asia/Shanghai", "text": "没有日期。"},
]


def export(name, journal, extra=()):
    members = [("Journal.json", journal), (f"photos/{PHOTO_MD5}.png", PHOTO), *extra]
    with zipfile.ZipFile(HERE / name, "w", zipfile.ZIP_DEFLATED) as archive:
        for member, data in members:
            # A fixed time, so that the fixtures come out the same at every run.
            archive.writestr(zipfile.ZipInfo(member, (2024, 3, 2, 8, 0, 0)), data,
                             zipfile.ZIP_DEFLATED)


def main():
    journal = json.dumps({"metadata": {"version": "1.0"}, "entries": ENTRIES},
                         ensure_ascii=False, indent=2).encode("utf-8")
    export("export.zip", journal)
    # The same export as someone who unzipped it first hands it over.
    with zipfile.ZipFile(HERE / "export.zip") as archive:
        archive.extractall(HERE / "journal")
    # What another program wrote into the export must never land outside the folder it is
    # unpacked into.
    export("escaping.zip", journal, [("../../escaped.txt", b"x"), ("/tmp/absolute.txt", b"x")])
    newer = json.dumps({"metadata": {"version": "2.0"}, "entries": ENTRIES},
                       ensure_ascii=False).encode("utf-8")
    export("newer-version.zip", newer)
    gbk = json.dumps({"metadata": {"version": "1.0"}, "entries": ENTRIES[1:2]},
                     ensure_ascii=False).encode("gbk")
    export("not-utf8.zip", gbk)
    # An export cut short in the copy: the photo's data and the zip's directory are gone.
    whole = (HERE / "export.zip").read_bytes()
    (HERE / "truncated.zip").write_bytes(whole[: whole.index(b"photos/") + 40])


main()
