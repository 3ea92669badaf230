#pragma once

#include "book/BookProgress.h"
#include "book/BookRequest.h"
#include "book/PagedBook.h"

class QPrinter;

// A book written whole or not at all: the PDF goes to a file beside the target that takes the
// target's name only once it is complete, so a cancel, a full disk or a failure leaves no half
// file and whatever was there before.
namespace BookExport {

StoreStatus writePdf(const BookContent &content, PaperSize paper, const QString &target,
    const BookProgress &progress);

// A PDF file or a folder of web pages at target, as the request's form says.
StoreStatus writeFiles(const BookContent &content, const BookRequest &request,
    const QString &target, const BookProgress &progress);

// The printer as the print dialog set it up, given the paper's size and no margins of its own.
StoreStatus print(
    const BookContent &content, PaperSize paper, QPrinter &printer, const BookProgress &progress);

} // namespace BookExport
