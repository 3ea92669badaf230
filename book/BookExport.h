#pragma once

#include "book/BookProgress.h"
#include "book/PagedBook.h"

class QPrinter;

// A book written whole or not at all: the PDF goes to a file beside the target that takes the
// target's name only once it is complete, so a cancel, a full disk or a failure leaves no half
// file and whatever was there before.
namespace BookExport {

StoreStatus writePdf(const BookContent &content, PaperSize paper, const QString &target,
    const BookProgress &progress);

// The paper and the resolution a book is laid out for, given to the printer before the print
// dialog shows them: a printed book is laid out exactly as its PDF.
void preparePrinter(QPrinter &printer, PaperSize paper);

// The printer as the print dialog set it up, with no margins of its own.
StoreStatus print(
    const BookContent &content, PaperSize paper, QPrinter &printer, const BookProgress &progress);

} // namespace BookExport
