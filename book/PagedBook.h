#pragma once

#include "book/BookContent.h"
#include "book/BookProgress.h"
#include "book/PageGeometry.h"

#include <QString>

class QPagedPaintDevice;
class QPainter;
class QTextDocument;

// A book on pages, a PDF file or a printer alike: the title page, the contents with the page each
// entry starts on, then the entries one after another. Each entry is laid out on its own and
// dropped once printed; a first pass finds the pages the contents name, a second one prints.
class PagedBook
{
public:
    PagedBook(BookContent content, PaperSize paper);

    // The device's pages must be of the paper's size, with no margins of their own. A cancel
    // stops it as soon as the entry in hand is done; false then, as for a failure.
    StoreStatus print(QPagedPaintDevice &device, const BookProgress &progress);

    // An entry does not begin on a page where fewer than this many of its lines would fit:
    // The date line, the weather and the title with the first lines of the body.
    static constexpr int linesKeptTogether = 6;

private:
    struct Flow
    {
        int page = 0;
        qreal top = 0; // where the next entry may begin in the column
    };
    class Pages;

    // The page each entry starts on.
    StoreStatus layOut(QPagedPaintDevice &device, QList<int> &startPages, int contentsPages,
        const BookProgress &progress, qint64 total);
    StoreStatus paint(QPagedPaintDevice &device, const QList<int> &startPages, qint64 total,
        const BookProgress &progress);
    static std::unique_ptr<QTextDocument> printed(
        const EntryRecord &entry, QPagedPaintDevice &device, const PageGeometry &geometry);
    // Places the entry from flow on; with pages, prints it there as well. The page it starts on.
    static int place(
        QTextDocument &document, const PageGeometry &geometry, Flow &flow, Pages *pages);

    BookContent m_content;
    PaperSize m_paper;
};
