#include "storage/DiaryTemporaries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <array>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>

using namespace Qt::Literals::StringLiterals;

namespace DiaryTemporaries {

namespace {

// By Purpose.
constexpr std::array purposeNames = { "new", "restoring", "compacting" };

} // namespace

std::optional<QString> create(const QString &databaseFile, Purpose purpose)
{
    // Made with owner-only permissions whatever the umask: it becomes the diary.
    QTemporaryFile file(
        databaseFile + u'.' + QLatin1String(purposeNames[int(purpose)]) + u"-XXXXXX"_s);
    file.setAutoRemove(false);
    if (!file.open())
        return std::nullopt;
    return file.fileName();
}

void remove(const QString &temporary)
{
    QFile::remove(temporary);
    QFile::remove(temporary + u"-journal"_s);
}

bool moveToFreeName(const QString &temporary, const QString &databaseFile)
{
    // Not QFile::rename: when the name is taken it falls back to copying over the file there.
    const QByteArray from = QFile::encodeName(temporary);
    const QByteArray to = QFile::encodeName(databaseFile);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // A file system without the flag gets the look and the rename a moment apart.
    return errno == EINVAL && !QFileInfo::exists(databaseFile)
        && std::rename(from.constData(), to.constData()) == 0;
}

void removeLeftovers(const QString &databaseFile)
{
    const QFileInfo diary(databaseFile);
    QStringList purposes;
    for (const char *purpose : purposeNames)
        purposes.append(QLatin1String(purpose));
    // The names create gives, and the fixed names earlier versions used.
    const QRegularExpression leftover(
        u"^(?:%1\\.(?:%2)-[A-Za-z0-9]{6}|%1\\.new|%1\\.restoring|uuser\\.dbf)(?:-journal)?$"_s.arg(
            QRegularExpression::escape(diary.fileName()), purposes.join(u'|')));
    QDir folder = diary.dir();
    for (const QString &file : folder.entryList(QDir::Files | QDir::Hidden)) {
        if (leftover.match(file).hasMatch())
            folder.remove(file);
    }
}

} // namespace DiaryTemporaries
