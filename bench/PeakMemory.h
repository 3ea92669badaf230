#pragma once

#include <QFile>
#include <QList>

// The process's resident memory as the kernel counts it, so that a benchmark can show whether
// its peak grows with the length of the diary.
namespace PeakMemory {

// A field of /proc/self/status in kB: "VmRSS:" now, "VmHWM:" the peak.
inline qint64 statusKilobytes(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

// The peak of the resident memory starts again from what is resident now.
inline void reset()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

} // namespace PeakMemory
