/*
 * Turns an entry's stored RTF body into a QTextDocument and, for print, heads it with date,
 * weather and title lines and readies its pictures for the device. Pictures are first shrunk to
 * fit the page in editor pixels, then decoded at the device's resolution and put into the
 * document's own resources. changePictures is the walk both share: it collects each image format
 * its callback changed and writes them back only after the walk.
 */
#include "book/EntryDocument.h"

#include "format/DocumentPicture.h"
#include "format/Rtf.h"
#include "reader/LunarCalendar.h"
#include "storage/EntryRecord.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPaintDevice>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

using namespace Qt::Literals::StringLiterals;

namespace EntryDocument {

namespace {

// The editor measures pictures in pixels of 96 to the inch.
constexpr qreal editorDpi = 96;

QTextCharFormat headingFormat(qreal points, bool bold, const QColor &colour)
{
    QTextCharFormat format;
    format.setFontFamilies({ u"宋体"_s });
    format.setFontPointSize(points);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    format.setForeground(colour);
    return format;
}

// spaceAfter becomes the line's bottom margin.
struct HeadingLine
{
    QString text;
    QTextCharFormat format;
    qreal spaceAfter;
};

// Puts the lines above the body, each a paragraph of its own, leaving the body's first paragraph
// with the format it had.
void prependHeading(QTextDocument &document, const QList<HeadingLine> &lines)
{
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::Start);
    // An empty block is split off at the start, so the headings fill a fresh paragraph and the
    // body's first block keeps its own formats.
    cursor.insertBlock(cursor.blockFormat(), cursor.charFormat());
    cursor.movePosition(QTextCursor::Start);
    for (qsizetype index = 0; index < lines.size(); ++index) {
        QTextBlockFormat block;
        block.setBottomMargin(lines[index].spaceAfter);
        // The first line fills the block just split off; each later line opens one of its own.
        if (index > 0)
            cursor.insertBlock(block, lines[index].format);
        cursor.setBlockFormat(block);
        // The split-off block copied the body's first block format, list included, so it is taken
        // out of that list.
        if (QTextList *list = cursor.currentList())
            list->remove(cursor.block());
        cursor.setBlockCharFormat(lines[index].format);
        cursor.insertText(lines[index].text, lines[index].format);
    }
}

} // namespace

std::unique_ptr<QTextDocument> body(const EntryRecord &entry)
{
    auto document = std::make_unique<QTextDocument>();
    document->setDocumentMargin(0);
    // The font for text the body sets none for.
    document->setDefaultFont(QFont(u"宋体"_s, 11));
    Rtf::read(entry.body, *document);
    return document;
}

QString dateLine(const EntryRecord &entry)
{
    return entryDateLine(entry.date + u' ' + entry.time);
}

std::unique_ptr<QTextDocument> printed(
    const EntryRecord &entry, QPaintDevice &device, qreal width, qreal maxHeight)
{
    std::unique_ptr<QTextDocument> document = body(entry);
    // Limits arrive in device units while pictures are sized in 96-dpi editor pixels: a width of
    // 2400 on a 300-dpi device becomes 768.
    const qreal toEditor = editorDpi / device.logicalDpiY();
    fitPictures(*document, QSizeF(width, maxHeight) * toEditor);
    // Runs after fitting, so each picture is decoded at its fitted size.
    printPictures(*document, device.logicalDpiY());

    const QColor quiet(0x55, 0x55, 0x55);
    QList<HeadingLine> lines { { dateLine(entry), headingFormat(10, false, quiet), 2 } };
    if (!entry.weather.isEmpty())
        lines.append({ entry.weather, headingFormat(10, false, quiet), 2 });
    if (!entry.title.isEmpty())
        lines.append({ entry.title, headingFormat(15, true, Qt::black), 0 });
    // Whichever line comes last, date, weather or title, leaves 12 points before the body.
    lines.last().spaceAfter = 12;
    prependHeading(*document, lines);

    // Laid out on the device itself, so text is measured as it will be painted; the width is in
    // device units.
    document->documentLayout()->setPaintDevice(&device);
    document->setTextWidth(width);
    return document;
}

void fitPictures(QTextDocument &document, QSizeF limit)
{
    changePictures(document, [limit](QTextImageFormat &image) {
        QSizeF size(image.width(), image.height());
        // A picture with no size set is measured by its natural size; one whose bytes cannot be
        // read is left as it is.
        if (size.isEmpty()) {
            const std::optional<DocumentPicture::Picture> picture = DocumentPicture::picture(image);
            size = picture ? QSizeF(DocumentPicture::naturalSize(picture->bytes)) : QSizeF();
        }
        if (size.isEmpty() || (size.width() <= limit.width() && size.height() <= limit.height()))
            return false;
        // 1000 by 500 into a 600 by 800 limit becomes 600 by 300.
        const QSizeF fitted = size.scaled(limit, Qt::KeepAspectRatio);
        image.setWidth(fitted.width());
        image.setHeight(fitted.height());
        return true;
    });
}

void printPictures(QTextDocument &document, qreal deviceDpi)
{
    changePictures(document, [&document, deviceDpi](QTextImageFormat &image) {
        const std::optional<DocumentPicture::Picture> picture = DocumentPicture::picture(image);
        if (!picture)
            return false;
        QSizeF shown(image.width(), image.height());
        if (shown.isEmpty())
            shown = DocumentPicture::naturalSize(picture->bytes);
        // Editor pixels scaled to the device: a picture shown 300 by 200 needs 938 by 625 pixels
        // at 300 dpi.
        const QSize needed = (shown * deviceDpi / editorDpi).toSize();
        const QImage pixels = DocumentPicture::pixels(picture->bytes, needed);
        if (pixels.isNull())
            return false;
        // The document's own resources come before what its provider would give: the pixels
        // the screen shows, or the whole encoded picture.
        document.addResource(QTextDocument::ImageResource, QUrl(image.name()), pixels);
        // Only a format whose size was filled in here is written back; the decoded pixels are
        // added either way.
        const bool sized = image.width() > 0 && image.height() > 0;
        image.setWidth(shown.width());
        image.setHeight(shown.height());
        return !sized;
    });
}

void changePictures(QTextDocument &document, const std::function<bool(QTextImageFormat &)> &change)
{
    struct Change
    {
        int position;
        int length;
        QTextImageFormat format;
    };
    QList<Change> changes;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment piece = fragment.fragment();
            if (!piece.charFormat().isImageFormat())
                continue;
            QTextImageFormat image = piece.charFormat().toImageFormat();
            if (change(image))
                changes.append({ piece.position(), piece.length(), image });
        }
    }
    // Formats change only after the walk, which a change would otherwise disturb.
    QTextCursor cursor(&document);
    // Setting a character format changes no text length, so positions taken during the walk still
    // hold.
    for (const Change &changed : std::as_const(changes)) {
        cursor.setPosition(changed.position);
        cursor.setPosition(changed.position + changed.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(changed.format);
    }
}

} // namespace EntryDocument
