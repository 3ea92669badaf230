#pragma once

class AppContext;
class CategoryManagerDialog;
class QWidget;

namespace CategoryLauncher {

// The category manager, modal over owner, refreshing after every save the category labels or box
// of whichever of the reader and writer is open; null when the list cannot be read.
CategoryManagerDialog *showCategoryManager(AppContext &context, QWidget &owner);

// The category labels of the reader and the category box of the writer, whichever is open, read
// again from the diary's list.
void refreshCategories(AppContext &context);

} // namespace CategoryLauncher
