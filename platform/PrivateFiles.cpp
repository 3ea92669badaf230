#include "platform/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/prctl.h>
#include <sys/stat.h>

namespace PrivateFiles {

namespace {

constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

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
    bool all = QFile::setPermissions(userFolder, ownerOnly | QFileDevice::ExeOwner);
    for (const QFileInfo &file : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!file.isSymLink())
            all = QFile::setPermissions(file.filePath(), ownerOnly) && all;
    }
    return all;
}

} // namespace PrivateFiles
