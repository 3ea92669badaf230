#pragma once

#include "storage/StoreError.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>

// How the files of a backup folder are written: each under a name of its own, and under its
// final name only once it is whole on the disk, so that a kill or a pulled stick never leaves a
// file that looks finished and is not.
namespace BackupFiles {

// Backups are their user's alone, as the diary is, whatever the folder they are in allows.
inline constexpr QFileDevice::Permissions privateFile
    = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// Makes the folder path, private to its user; false when it cannot.
bool makePrivateFolder(const QString &path);

// What a file has at the end of its name while it is being written.
inline const QString unfinishedEnding = QStringLiteral(".part");

// A name no other run, on this computer or another sharing the folder, will give: the time to
// the millisecond, so that a later name sorts after an earlier one, and a random part.
QString freshName();

// Why bytes could not be written to file, for the user.
StoreError writeFailure(const QString &file, qint64 bytes);

// The whole file, or nothing when it cannot be read.
QByteArray read(const QString &path);
// Writes bytes to path by way of an unfinished file.
StoreStatus write(const QString &path, const QByteArray &bytes);
// Puts the unfinished file open in file on the disk, closes it and gives it its final name.
StoreStatus keep(QFile &file, const QString &finalPath);

bool olderThan(const QString &path, const QDateTime &moment);
// The bytes of the files in folder.
qint64 bytesIn(const QString &folder);

} // namespace BackupFiles
