#pragma once

#include "book/BookContent.h"
#include "book/BookProgress.h"

// A book any browser reads without this program, in thirty years as today: a folder with
// index.html (the cover and the contents, linked to the entries), one page per year with its
// entries, and the pictures as files beside them, all text in UTF-8. It is built in a folder beside
// the target, which takes the target's name only when whole; the target must not exist yet, or be
// an empty folder.
namespace HtmlBook {

StoreStatus write(
    const BookContent &content, const QString &targetFolder, const BookProgress &progress);

} // namespace HtmlBook
