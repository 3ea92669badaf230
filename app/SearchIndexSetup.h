#pragma once

#include <functional>

class AppContext;
class QWidget;

// A diary from before the full-text index gets it once, at the login that opens it, behind the
// wait dialog. Should that fail, the diary is as it was, the search reads the entries themselves,
// and the next login tries again.
namespace SearchIndexSetup {

// Then goes on into the book, at once when the diary has its index.
void ensure(AppContext &context, QWidget &owner, std::function<void()> then);

} // namespace SearchIndexSetup
