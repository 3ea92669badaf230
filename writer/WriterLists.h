#pragma once

#include <QStringList>

#include <array>

// The weather box's words, in list order; the user may type any other.
inline const QStringList WeatherList = { QStringLiteral("晴天"), QStringLiteral("多云"),
    QStringLiteral("晴转多云"), QStringLiteral("阴天"), QStringLiteral("雨"),
    QStringLiteral("小雨"), QStringLiteral("大雨"), QStringLiteral("阵雨"),
    QStringLiteral("毛毛雨"), QStringLiteral("霉雨"), QStringLiteral("暴风雨"),
    QStringLiteral("风"), QStringLiteral("小风"), QStringLiteral("大风"), QStringLiteral("台风"),
    QStringLiteral("雾"), QStringLiteral("小雾"), QStringLiteral("大雾"), QStringLiteral("雷电"),
    QStringLiteral("雷阵雨"), QStringLiteral("霜"), QStringLiteral("冰冻"), QStringLiteral("雪"),
    QStringLiteral("小雪"), QStringLiteral("大雪"), QStringLiteral("雨夹雪"),
    QStringLiteral("冰雹"), QStringLiteral("沙尘暴") };

// The size box's points, in list order (there is no 7).
inline constexpr std::array<int, 54> FontSizeList = { 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14,
    15, 16, 17, 18, 19, 20, 22, 24, 26, 28, 30, 33, 36, 39, 43, 47, 51, 56, 61, 67, 73, 80, 88, 97,
    107, 118, 130, 143, 157, 172, 188, 205, 223, 242, 262, 283, 305, 330, 360, 400, 500 };

// The style box's words: the first turns every style off, each other one toggles its style.
inline const QStringList StyleWords = { QStringLiteral("常规"), QStringLiteral("粗体"),
    QStringLiteral("斜体"), QStringLiteral("下划线"), QStringLiteral("删除线") };
