#pragma once

#include "storage/StoreError.h"

#include <QString>

class AppContext;
class QWidget;

// The main menu's data tools that need no window of their own: backing the diary up, restoring
// a backup and telling the diary's size. Compaction has its dialog, CompactDialog.
namespace DataTools {

// The filter of both file dialogs.
QString backupFilter();

// Each copy runs off the interface thread behind a wait dialog over owner, then says how it went.
// A restore first offers the automatic backups, when there are any.
void backUp(AppContext &context, QWidget &owner);
void restore(AppContext &context, QWidget &owner);
// The last line of the restore's list of automatic backups.
QString fromFileItem();

// Where the automatic backups go, when the last was made and how many there are, with the choice
// of another folder.
void showAutomaticBackups(AppContext &context, QWidget &owner);

// Whether a data tool puts another file in the diary's place. It only ever does so whole, by one
// rename, so when it fails the diary is as it was, which the user who was advised to keep a
// backup wants to hear.
enum class ReplacesDiary : bool { No, Yes };

// What the user is told when a data tool has ended: a diary in use by another program is said
// as such, since trying again later is all it takes, and not as a failure to recover from. Any
// other failure gives its cause on the line below the failure message.
QString outcomeMessage(const StoreStatus &outcome, const QString &success, const QString &failure,
    ReplacesDiary replaces);

void showSize(AppContext &context);
QString sizeMessage(qint64 bytes);

} // namespace DataTools
