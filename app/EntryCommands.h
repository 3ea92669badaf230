#pragma once

#include <QString>

class AppContext;

// The entry menu's commands on the reader's current entry, the one whose contents line is red:
// change it, delete it, or write a past event on its date; and export whatever the entry page
// shows. "记事" needs no entry and is the writer's plain opening.
namespace EntryCommands {

// The tag of the red contents line, empty without one.
QString findMarkedEntry(AppContext &context);

// The writer in "保存修改", filled with the marked entry.
void modifyEntry(AppContext &context);
// The writer in "保存往事", dated on the marked entry's day at the current time.
void insertPastEntry(AppContext &context);
// Asks with `Dialog9` over the reader; on 确定 deletes the marked entry and restarts the reader.
void deleteEntry(AppContext &context);
// The entry page's rich text into an RTF file the user names.
void exportEntry(AppContext &context);

QString missingEntryMessage();
QString exportFailedMessage();

} // namespace EntryCommands
