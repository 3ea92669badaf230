#include "storage/BackupHistory.h"

#include <QSet>

#include <algorithm>
#include <numeric>

namespace BackupHistory {

namespace {

// The span of time a backup made at made shares with the others it may replace: the older it
// is, the longer the span.
qint64 spanOf(const QDate &made, const QDate &today)
{
    const qint64 age = made.daysTo(today);
    if (age < 7)
        return made.toJulianDay();
    if (age < 31) {
        int weekYear = 0;
        const int week = made.weekNumber(&weekYear);
        return (qint64(1) << 40) + weekYear * 100 + week;
    }
    if (age < 365)
        return (qint64(2) << 40) + made.year() * 100 + made.month();
    return (qint64(3) << 40) + made.year();
}

} // namespace

QList<qsizetype> toRemove(const QList<QDateTime> &made, const QDateTime &now)
{
    QList<qsizetype> newestFirst(made.size());
    std::iota(newestFirst.begin(), newestFirst.end(), 0);
    std::stable_sort(newestFirst.begin(), newestFirst.end(),
        [&made](qsizetype a, qsizetype b) { return made[a] > made[b]; });
    const QDate today = now.toLocalTime().date();
    QSet<qint64> spansKept;
    QList<qsizetype> removed;
    for (qsizetype backup : newestFirst) {
        const qint64 span = spanOf(made[backup].toLocalTime().date(), today);
        if (spansKept.contains(span))
            removed.append(backup);
        else
            spansKept.insert(span);
    }
    std::sort(removed.begin(), removed.end());
    return removed;
}

} // namespace BackupHistory
