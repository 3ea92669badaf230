#include "platform/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/prctl.h>
#include <sys/stat.h>

namespace PrivateFiles {

namespace {

// Only the group's and the others' bits go: a file the user made read-only for themselves stays
// so, and nothing is written to change a mode that is already private.
bool keepOwnersBits(const QString &path)
{
    struct stat info
    {
    };
    const QByteArray name = QFile::encodeName(path);
    if (::lstat(name.constData(), &info) != 0)
        return false;
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) == 0)
        return true;
    return ::chmod(name.constData(), info.st_mode & 07777 & ~(S_IRWXG | S_IRWXO)) == 0;
}

} // namespace

void protectProcess()
{
    ::umask(S_IRWXG | S_IRWXO);
    // Not dumpable: no core file, and no other process of the same user may read its memory.
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

bool tighten(const QString &userFolder)
{
    const QDir folder(userFolder);
    if (!folder.exists())
        return true;
    bool all = keepOwnersBits(userFolder);
    for (const QFileInfo &file : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!file.isSymLink())
            all = keepOwnersBits(file.filePath()) && all;
    }
    return all;
}

} // namespace PrivateFiles
