/*
 * Derives a year's entry totals, written days and longest run of consecutive written days from
 * per-day counts, and sums the optional monthly character counts.
 */
#include "reader/YearFigures.h"

#include <numeric>

YearFigures YearFigures::of(int year, const QMap<QDate, int> &entriesPerDay,
    const std::optional<std::array<qint64, 12>> &charactersPerMonth)
{
    YearFigures figures;
    figures.charactersPerMonth = charactersPerMonth;
    if (charactersPerMonth)
        figures.characters
            = std::accumulate(charactersPerMonth->cbegin(), charactersPerMonth->cend(), qint64(0));
    int run = 0;
    QDate previous;
    for (auto day = entriesPerDay.cbegin(); day != entriesPerDay.cend(); ++day) {
        const QDate date = day.key();
        if (date.year() != year || day.value() <= 0)
            continue;
        figures.entriesPerMonth[date.month() - 1] += day.value();
        figures.entries += day.value();
        ++figures.daysWritten;
        // QMap walks dates in ascending order, so a written day right after the previous written
        // day extends the run; a skipped zero-count day breaks it. Written days 3, 4 and 5 May
        // give run 3 starting 3 May.
        run = previous.isValid() && previous.addDays(1) == date ? run + 1 : 1;
        previous = date;
        if (run > figures.longestRun) {
            figures.longestRun = run;
            figures.longestRunStart = date.addDays(1 - run);
        }
    }
    return figures;
}
