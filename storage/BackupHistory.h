#pragma once

#include <QDateTime>
#include <QList>

// How long automatic backups are kept: the newest of each day for the last week, of each week
// for the last month, of each month for the last year and of each year before. A diary of
// decades then keeps a few dozen backups, the recent ones close together.
namespace BackupHistory {

// The positions in made of the backups to remove at now. Days, weeks and months are the user's
// own, in local time.
QList<qsizetype> toRemove(const QList<QDateTime> &made, const QDateTime &now);

} // namespace BackupHistory
