#pragma once

#include "storage/EntryRecord.h"
#include "writer/WriterMode.h"
#include "writer/WriterOpening.h"

class AppContext;
class WriterWindow;

// Every way the program comes to the writer makes it afresh in one of its modes, and every way
// back makes the reader afresh; the two are never on screen together.
namespace WriterLauncher {

// Empties the reader's page, shows a new writer as the opening asks and closes the reader. What
// a writer left unsaved is offered back first, before the writer is filled: when the user
// chooses it, the writer opens as it was kept instead, whole.
WriterWindow &showWriter(AppContext &context, const WriterOpening &opening);
WriterWindow &showWriter(AppContext &context, WriterMode mode);

// The same with the writer as the recovery record kept it, asking nothing.
WriterWindow &showRecoveredWriter(AppContext &context, const RecoveryRecord &record);

// Empties the writer's body, shows a new reader and closes the writer: after a save, and for
// "阅读", where whatever was not saved is lost.
void showReaderForWriter(AppContext &context);

} // namespace WriterLauncher
