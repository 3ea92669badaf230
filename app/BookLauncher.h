#pragma once

#include "storage/EntryList.h"

#include <optional>

class AppContext;
class QWidget;
struct BookRequest;

// "导出成书…": the dialog that asks what the book holds and in which form, then the book itself,
// made off the interface thread behind a wait dialog that tells how far it has come.
namespace BookLauncher {

// currentList is the list the reader shows, when the command comes from an open reader.
void showBookDialog(
    AppContext &context, QWidget &owner, const std::optional<EntryList> &currentList);

// Says so and makes nothing when no entry is chosen; otherwise asks where the book goes.
void makeBook(AppContext &context, QWidget &owner, const BookRequest &request);

} // namespace BookLauncher
