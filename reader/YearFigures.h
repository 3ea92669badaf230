#pragma once

#include <QDate>
#include <QMap>

#include <array>
#include <optional>

// What the year at a glance says of a year, from the number of entries of each day written and
// the characters of each month.
struct YearFigures
{
    std::array<int, 12> entriesPerMonth {};
    // Nothing for a diary whose entries' sizes are not counted yet.
    std::optional<std::array<qint64, 12>> charactersPerMonth;
    int entries = 0;
    qint64 characters = 0;
    int daysWritten = 0;
    // The longest run of days written one after another within the year, the first of them the
    // earliest such run; 0 and no day in a year without entries.
    int longestRun = 0;
    QDate longestRunStart;

    static YearFigures of(int year, const QMap<QDate, int> &entriesPerDay,
        const std::optional<std::array<qint64, 12>> &charactersPerMonth = {});
};
