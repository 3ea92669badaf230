#pragma once

#include <QString>

#include <optional>

// The files that stand beside the diary while it is made, restored or compacted. Each is made
// under a name of its own, so that two processes at work on one folder never write each other's
// file; what killed work left behind is removed at the next start.
namespace DiaryTemporaries {

enum class Purpose { Creating, Restoring, Compacting };

// A new, empty file beside the diary that only its owner may read; nothing when the folder does
// not take one.
std::optional<QString> create(const QString &databaseFile, Purpose purpose);
// Removes a file that create made, with the rollback journal an engine may have left beside it.
void remove(const QString &temporary);
// Gives a finished file the diary's name, unless a file has taken the name meanwhile: false then,
// or when the rename failed.
bool moveToFreeName(const QString &temporary, const QString &databaseFile);

// Removes the files of unfinished work beside the diary, with their rollback journals, and the
// files under the fixed names earlier versions used. Only for a process that knows no other copy
// of the program is at work on the folder: work in progress looks the same.
void removeLeftovers(const QString &databaseFile);

} // namespace DiaryTemporaries
