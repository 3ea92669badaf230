#include "book/PagedBook.h"

#include "book/EntryDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPalette>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <optional>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// Millimetres between one entry and the next.
constexpr qreal entryGapMm = 8;
// No picture takes more of a column's height than this, so a page always has room for its line.
constexpr qreal pictureHeightShare = 0.9;
// A picture that does not fit the rest of a page is set this much smaller at most to end it,
// rather than leave the page's foot empty; any smaller and it goes to the next page whole.
constexpr qreal smallestPictureScale = 0.75;

struct LineBox
{
    QTextLine line;
    QTextBlock block;
    qreal top;
    qreal bottom;
};

QList<LineBox> lineBoxes(const QTextDocument &document)
{
    QList<LineBox> boxes;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // A long document is laid out lazily; asking where a block lies lays it out.
        document.documentLayout()->blockBoundingRect(block);
        const QTextLayout *layout = block.layout();
        const qreal blockTop = layout->position().y();
        for (int index = 0; index < layout->lineCount(); ++index) {
            const QTextLine line = layout->lineAt(index);
            boxes.append({ line, block, blockTop + line.y(), blockTop + line.y() + line.height() });
        }
    }
    return boxes;
}

// The tallest picture of the line, with where it stands in the document.
std::optional<std::pair<int, QTextImageFormat>> tallestPicture(const LineBox &box)
{
    std::optional<std::pair<int, QTextImageFormat>> tallest;
    const int start = box.block.position() + box.line.textStart();
    const int end = start + box.line.textLength();
    for (auto fragment = box.block.begin(); !fragment.atEnd(); ++fragment) {
        const QTextFragment piece = fragment.fragment();
        if (!piece.charFormat().isImageFormat() || piece.position() < start
            || piece.position() >= end)
            continue;
        const QTextImageFormat image = piece.charFormat().toImageFormat();
        if (!tallest || image.height() > tallest->second.height())
            tallest = std::pair(piece.position(), image);
    }
    return tallest;
}

// Sets the line's tallest picture smaller so that the line ends room below its top, when that
// takes no more than a quarter off it; false when it does not.
bool shrinkPictureInto(QTextDocument &document, const LineBox &box, qreal room)
{
    const std::optional<std::pair<int, QTextImageFormat>> picture = tallestPicture(box);
    // A picture stands on the line's base line: its height is the line's ascent.
    const qreal shown = box.line.ascent();
    if (!picture || picture->second.height() <= 0 || shown <= 0)
        return false;
    const qreal scale = (shown - (box.bottom - box.top - room)) / shown;
    if (scale < smallestPictureScale || scale >= 1)
        return false;
    QTextImageFormat smaller = picture->second;
    smaller.setWidth(smaller.width() * scale);
    smaller.setHeight(smaller.height() * scale);
    QTextCursor cursor(&document);
    cursor.setPosition(picture->first);
    cursor.setPosition(picture->first + 1, QTextCursor::KeepAnchor);
    cursor.setCharFormat(smaller);
    return true;
}

// Goes through the page breaks the lines would take from top down a column of room: the first
// picture a break would push to the next page is set a little smaller to end the page instead,
// where that is enough; false when no picture was.
bool shrinkPictureAtBreak(
    QTextDocument &document, const QList<LineBox> &lines, qreal room, qreal top)
{
    qreal sliceTop = 0;
    for (const LineBox &line : lines) {
        if (line.top > sliceTop && top + line.bottom - sliceTop > room) {
            if (shrinkPictureInto(document, line, room - (top + line.top - sliceTop)))
                return true;
            top = 0;
            sliceTop = line.top;
        }
    }
    return false;
}

QFont bookFont(qreal points, bool bold = false)
{
    QFont font(u"宋体"_s);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

StoreError failure(const QString &file, const QString &cause)
{
    return { StoreError::Kind::Failed, file, cause };
}

// The contents: a heading on its first page, then one line per entry with its page number.
class ContentsLayout
{
public:
    ContentsLayout(const PageGeometry &geometry, const QPaintDevice &device)
        : m_heading(bookFont(16, true))
        , m_line(bookFont(10.5))
    {
        m_lineHeight = QFontMetricsF(m_line, &device).height() * 1.6;
        m_headingHeight = QFontMetricsF(m_heading, &device).height() * 2.5;
        m_perPage = qMax(1, int(geometry.columnHeight() / m_lineHeight));
        m_onFirstPage = qMax(1, int((geometry.columnHeight() - m_headingHeight) / m_lineHeight));
    }

    int pages(qint64 entries) const
    {
        const qint64 beyondFirst = qMax<qint64>(0, entries - m_onFirstPage);
        return 1 + int((beyondFirst + m_perPage - 1) / m_perPage);
    }
    // Where line index goes: a new page is needed when it is the first of a page but the first.
    bool startsPage(qint64 index) const
    {
        return index >= m_onFirstPage && (index - m_onFirstPage) % m_perPage == 0;
    }
    qreal top(qint64 index) const
    {
        if (index < m_onFirstPage)
            return m_headingHeight + index * m_lineHeight;
        return ((index - m_onFirstPage) % m_perPage) * m_lineHeight;
    }

    void drawHeading(QPainter &painter, const QRectF &column) const
    {
        painter.setFont(m_heading);
        painter.drawText(QRectF(column.left(), column.top(), column.width(), m_headingHeight),
            Qt::AlignHCenter | Qt::AlignTop, u"目录"_s);
    }

    void drawLine(
        QPainter &painter, const QRectF &column, qint64 index, const QString &text, int page) const
    {
        painter.setFont(m_line);
        const QFontMetricsF metrics(m_line, painter.device());
        const QString number = QString::number(page);
        const qreal numberWidth = metrics.horizontalAdvance(number);
        const QRectF line(column.left(), column.top() + top(index), column.width(), m_lineHeight);
        const qreal gap = metrics.averageCharWidth();
        const QString shown
            = metrics.elidedText(text, Qt::ElideRight, line.width() - numberWidth - gap * 4);
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, shown);
        painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, number);
        // Leader dots from the title to the page number, ending a gap before it so that every
        // line's dots end in the same column.
        const qreal dotsRight = line.right() - numberWidth - gap;
        const qreal room = dotsRight - (line.left() + metrics.horizontalAdvance(shown) + gap);
        const int dots = int(room / metrics.horizontalAdvance(u'.'));
        if (dots > 0)
            painter.drawText(
                QRectF(line.left(), line.top(), dotsRight - line.left(), line.height()),
                Qt::AlignRight | Qt::AlignVCenter, QString(dots, u'.'));
    }

private:
    QFont m_heading;
    QFont m_line;
    qreal m_lineHeight;
    qreal m_headingHeight;
    int m_perPage;
    int m_onFirstPage;
};

} // namespace

// The painter on the device's pages, with the page number in the foot of every page but the
// title page.
class PagedBook::Pages
{
public:
    Pages(QPagedPaintDevice &device, const PageGeometry &geometry)
        : m_device(device)
        , m_geometry(geometry)
        , m_painter(&device)
        , m_footerFont(bookFont(9))
    { }

    bool isActive() const { return m_painter.isActive(); }
    QPainter &painter() { return m_painter; }
    int page() const { return m_page; }

    void next()
    {
        m_device.newPage();
        ++m_page;
        m_painter.setFont(m_footerFont);
        m_painter.drawText(m_geometry.footer(m_page), Qt::AlignHCenter | Qt::AlignVCenter,
            QString::number(m_page));
    }

    bool end() { return m_painter.end(); }

private:
    QPagedPaintDevice &m_device;
    const PageGeometry &m_geometry;
    QPainter m_painter;
    QFont m_footerFont;
    int m_page = 1;
};

PagedBook::PagedBook(BookContent content, PaperSize paper)
    : m_content(std::move(content))
    , m_paper(paper)
{ }

StoreStatus PagedBook::print(QPagedPaintDevice &device, const BookProgress &progress)
{
    const StoreResult<qint64> entries = m_content.selection.count();
    if (!entries)
        return entries.error();
    const PageGeometry geometry(m_paper, device);
    const int contentsPages = ContentsLayout(geometry, device).pages(*entries);
    QList<int> startPages;
    startPages.reserve(*entries);
    const StoreStatus laidOut = layOut(device, startPages, contentsPages, progress, *entries);
    if (!laidOut)
        return laidOut.error();
    return paint(device, startPages, *entries, progress);
}

StoreStatus PagedBook::layOut(QPagedPaintDevice &device, QList<int> &startPages, int contentsPages,
    const BookProgress &progress, qint64 total)
{
    const PageGeometry geometry(m_paper, device);
    Flow flow { 2 + contentsPages, 0 };
    return forEachEntry(m_content, progress, [&](const EntryRecord &entry, const EntrySummary &) {
        const std::unique_ptr<QTextDocument> document = printed(entry, device, geometry);
        startPages.append(place(*document, geometry, flow, nullptr));
        progress.tell(startPages.size(), total * 2);
        return Done {};
    });
}

StoreStatus PagedBook::paint(QPagedPaintDevice &device, const QList<int> &startPages, qint64 total,
    const BookProgress &progress)
{
    const PageGeometry geometry(m_paper, device);
    Pages pages(device, geometry);
    if (!pages.isActive())
        return failure(QString(), u"无法开始打印。"_s);
    m_content.cover.draw(pages.painter(), geometry.column(1));

    const ContentsLayout contents(geometry, device);
    pages.next();
    contents.drawHeading(pages.painter(), geometry.column(pages.page()));
    qint64 line = 0;
    const StoreResult<bool> listed = m_content.selection.forEach([&](const EntrySummary &entry) {
        if (line >= startPages.size())
            return false;
        if (contents.startsPage(line))
            pages.next();
        contents.drawLine(pages.painter(), geometry.column(pages.page()), line,
            entry.date + m_content.leader + entry.title, startPages[line]);
        ++line;
        return true;
    });
    if (!listed)
        return listed.error();

    qint64 done = 0;
    pages.next();
    Flow flow { pages.page(), 0 };
    const StoreStatus printedAll
        = forEachEntry(m_content, progress, [&](const EntryRecord &entry, const EntrySummary &) {
              const std::unique_ptr<QTextDocument> document = printed(entry, device, geometry);
              place(*document, geometry, flow, &pages);
              progress.tell(total + ++done, total * 2);
              return Done {};
          });
    if (!printedAll)
        return printedAll;
    if (!pages.end())
        return failure(QString(), u"无法完成打印。"_s);
    return Done {};
}

std::unique_ptr<QTextDocument> PagedBook::printed(
    const EntryRecord &entry, QPagedPaintDevice &device, const PageGeometry &geometry)
{
    return EntryDocument::printed(
        entry, device, geometry.columnWidth(), geometry.columnHeight() * pictureHeightShare);
}

int PagedBook::place(
    QTextDocument &document, const PageGeometry &geometry, Flow &flow, Pages *pages)
{
    QList<LineBox> lines = lineBoxes(document);
    const qreal room = geometry.columnHeight();
    const auto nextPage = [&] {
        ++flow.page;
        flow.top = 0;
        if (pages)
            pages->next();
    };
    qreal sliceTop = 0;
    // Only the lines of the slice are drawn: a line the page's edge merely clipped away would
    // still be text in a PDF, copied, found and read aloud twice. An entry's document is
    // paragraphs of text and pictures, with nothing drawn around its lines.
    const auto print = [&](qsizetype first, qsizetype end, qreal sliceBottom) {
        if (!pages)
            return;
        QPainter &painter = pages->painter();
        const QRectF column = geometry.column(flow.page);
        painter.save();
        painter.translate(column.left(), column.top() + flow.top - sliceTop);
        painter.setClipRect(QRectF(0, sliceTop, column.width(), sliceBottom - sliceTop));
        // The colour the document's own layout gives text that has none.
        painter.setPen(QPalette().color(QPalette::Text));
        for (qsizetype index = first; index < end; ++index)
            lines[index].line.draw(&painter, lines[index].block.layout()->position());
        painter.restore();
    };

    const qreal kept = lines.isEmpty()
        ? document.size().height()
        : lines[qMin<qsizetype>(lines.size(), linesKeptTogether) - 1].bottom;
    if (flow.top > 0 && flow.top + kept > room)
        nextPage();
    // Each picture is set smaller at most once or twice; the bound only guards against a loop.
    for (qsizetype tries = lines.size();
         tries > 0 && shrinkPictureAtBreak(document, lines, room, flow.top); --tries)
        lines = lineBoxes(document);
    const qreal height = document.size().height();
    const int start = flow.page;
    qsizetype sliceStart = 0;
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const LineBox &line = lines[index];
        if (line.top > sliceTop && flow.top + line.bottom - sliceTop > room) {
            print(sliceStart, index, line.top);
            nextPage();
            sliceTop = line.top;
            sliceStart = index;
        }
    }
    print(sliceStart, lines.size(), height);
    flow.top += height - sliceTop + geometry.fromMm(entryGapMm);
    return start;
}
