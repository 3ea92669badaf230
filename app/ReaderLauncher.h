#pragma once

#include "storage/EntryRecord.h"

class AppContext;
class ReaderWindow;

// Every way the program comes to the reader makes it afresh, so that it starts over on the
// "常用" list in the current order.
namespace ReaderLauncher {

// A new reader in place of the one there was, which closes without ending the program.
ReaderWindow &showReader(AppContext &context);

// The order commands: the order is stored in the diary and the reader starts over in it, shown
// even when it was not open.
void changeSortOrder(AppContext &context, SortOrder order);

} // namespace ReaderLauncher
