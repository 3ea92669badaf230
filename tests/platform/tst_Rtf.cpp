/*
 * Checks that RTF written by Rtf::write and read back by Rtf::read keeps a QTextDocument's text,
 * character formats, paragraph alignment and pictures. It also covers the DocumentPicture helper
 * that stores encoded picture bytes in a document, the RtfHex digit decoder and the Gbk code page
 * lookup. Builder functions fill a document through a cursor, and data slots pair them with
 * expected output. describe flattens a document into lines for paragraphs, runs of equal
 * attributes and pictures, so two documents compare equal however their fragments split. Fixtures
 * come from the source tree's tests/data/rtf directory, and the piece tests build each document
 * with and without continued-paragraph marks and require identical bytes.
 */
#include "format/DocumentPicture.h"
#include "format/Gbk.h"
#include "format/Rtf.h"
#include "format/RtfHex.h"
#include "format/RtfWriter.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace {

using Builder = void (*)(QTextCursor &);
// Builds a document whose paragraphs are cut into pieces, or the same without the cuts.
using PieceBuilder = void (*)(QTextCursor &, bool cut);

// Draws a dark cyan image with a yellow rectangle from (4,4) of half its size, then encodes it
// with Qt's writer for the named format. For the default 64x48 the rectangle covers x 4 to 35 and
// y 4 to 27.
QByteArray encoded(const char *format, QSize size = { 64, 48 })
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    // The temporary painter ends at the end of this statement, so the rectangle is finished before
    // the image is saved.
    QPainter(&image).fillRect(QRect(QPoint(4, 4), size / 2), Qt::yellow);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // If the format has no writer, the result is whatever the buffer holds, and an insert with it
    // is expected to fail.
    image.save(&buffer, format);
    return bytes;
}

QByteArray fixture(const QString &name)
{
    // The source directory macro is a string literal, so it joins the path literal at compile
    // time.
    QFile file(QString::fromUtf8(VELLUMINE_SOURCE_DIR "/tests/data/rtf/") + name);
    // A missing or unreadable fixture gives empty bytes, so the calling test fails on its own
    // comparison rather than here.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Weight and italic are always set, even when false, so such runs carry explicit normal values and
// not missing properties.
QTextCharFormat runFormat(
    const QString &family, double points, bool bold = false, bool italic = false)
{
    QTextCharFormat format;
    format.setFontFamilies({ family });
    format.setFontPointSize(points);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(italic);
    return format;
}

// What the RTF keeps of a document: one line per paragraph, run of equal attributes or picture.
QStringList describe(const QTextDocument &document)
{
    QStringList lines;
    QString lastRun;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        lines += u"paragraph %1"_s.arg(
            int(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask));
        // Clearing per block keeps runs from merging across a paragraph boundary.
        lastRun.clear();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            // A picture fragment can hold several object characters, for example the same emoticon
            // inserted twice, so one line is written per character.
            if (const auto picture = DocumentPicture::picture(format)) {
                const QTextImageFormat image = format.toImageFormat();
                // The MD5 of the stored bytes identifies the picture's content, and the width and
                // height are the shown size from the image format.
                const QString hash = QString::fromLatin1(
                    QCryptographicHash::hash(picture->bytes, QCryptographicHash::Md5).toHex());
                for (int i = 0; i < fragment.length(); ++i)
                    lines += u"picture %1 %2 %3x%4"_s.arg(int(picture->kind))
                                 .arg(hash)
                                 .arg(image.width())
                                 .arg(image.height());
                // After a picture, the next text starts a new line even if it has the same format
                // as the text before the picture.
                lastRun.clear();
                continue;
            }
            // A missing family or a size of zero or less falls back to the document's default
            // font. An unformatted run and one naming the default font explicitly therefore
            // describe the same.
            QString family = format.fontFamilies().toStringList().value(0);
            if (family.isEmpty())
                family = document.defaultFont().family();
            const double points = format.fontPointSize() > 0 ? format.fontPointSize()
                                                             : document.defaultFont().pointSizeF();
            // Bold means any weight above Medium. The colour is "auto" when no foreground brush is
            // set and the colour's #rrggbb name otherwise.
            const QString run = u"%1 %2pt b%3 i%4 u%5 s%6 %7"_s.arg(family)
                                    .arg(points)
                                    .arg(format.fontWeight() > QFont::Medium)
                                    .arg(format.fontItalic())
                                    .arg(format.fontUnderline())
                                    .arg(format.fontStrikeOut())
                                    .arg(format.foreground().style() == Qt::NoBrush
                                            ? u"auto"_s
                                            : format.foreground().color().name());
            // Adjacent fragments that differ only in attributes not described here join into one
            // line.
            if (run == lastRun) {
                lines.last() += fragment.text();
            } else {
                lines += run + u": "_s + fragment.text();
                lastRun = run;
            }
        }
    }
    return lines;
}

// Leaves the document with only its initial empty block.
void emptyDocument(QTextCursor &) { }

void escapedText(QTextCursor &cursor)
{
    // Braces, backslash and tab all need escaping or a control word in RTF.
    cursor.insertText(u"Braces {and} back\\slash\ttab"_s);
    // A line separator and a no-break space, which readsOtherWriters expects from \line and \~.
    cursor.insertText(QString(QChar::LineSeparator) + u"next line"_s + QChar::Nbsp + u"end"_s);
}

void chineseText(QTextCursor &cursor)
{
    // 한 and the emoji are not in GBK, the euro sign takes a single GBK byte.
    cursor.insertText(u"今天天气很好，我们去公园。한국 😀 €5"_s, runFormat(u"宋体"_s, 12));
}

void characterFormats(QTextCursor &cursor)
{
    // Each run differs from the one before in font, size or a flag, so every format change must be
    // written.
    cursor.insertText(u"bold "_s, runFormat(u"宋体"_s, 14, true));
    cursor.insertText(u"italic "_s, runFormat(u"Arial"_s, 9, false, true));
    // At 10.5 points the writer's half-point size is \fs21, as writtenForm expects.
    QTextCharFormat underline = runFormat(u"Arial"_s, 10.5);
    underline.setFontUnderline(true);
    cursor.insertText(u"underline "_s, underline);
    QTextCharFormat strike = runFormat(u"黑体"_s, 20);
    strike.setFontStrikeOut(true);
    // Red is used before blue, so it becomes colour 1 and blue colour 2 in the colour table
    // writtenForm expects.
    strike.setForeground(QColor(255, 0, 0));
    cursor.insertText(u"删除线 "_s, strike);
    QTextCharFormat blue = runFormat(u"Arial"_s, 12, true, true);
    blue.setForeground(QColor(0, 0, 255));
    cursor.insertText(u"blue"_s, blue);
    // Reusing the red strike-through format checks that a colour already in the table is referred
    // to again and not added twice.
    cursor.insertText(u" red again"_s, strike);
}

void paragraphs(QTextCursor &cursor)
{
    // Six paragraphs: four with text and two empty ones, one centred and one left-aligned.
    const Qt::Alignment alignments[] = { Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight,
        Qt::AlignJustify, Qt::AlignHCenter, Qt::AlignLeft };
    const QString texts[] = { u"left"_s, u"centre"_s, u"right"_s, u"justified"_s, {}, {} };
    for (int i = 0; i < 6; ++i) {
        // The document already has one block, so a block is added only before the second and later
        // paragraphs.
        if (i > 0)
            cursor.insertBlock();
        QTextBlockFormat format;
        format.setAlignment(alignments[i]);
        // insertBlock copies the previous block's format, so the alignment must be set again for
        // each paragraph.
        cursor.setBlockFormat(format);
        cursor.insertText(texts[i]);
    }
}

void pictures(QTextCursor &cursor)
{
    cursor.insertText(u"before "_s);
    // Shown at its own 64x48, which the writer gives as \picwgoal960, that is 64 × 15 twips.
    DocumentPicture::insert(cursor, encoded("png"));
    // A 300x200 JPEG shown at 150x100 keeps \picw300 but gets \picwgoal2250 = 150 × 15.
    DocumentPicture::insert(cursor, encoded("jpg", { 300, 200 }), QSizeF(150, 100));
    cursor.insertText(u" after"_s);
}

void emoticons(QTextCursor &cursor)
{
    const QByteArray gif = fixture(u"emoticon.gif"_s);
    // Two adjacent inserts of the same GIF share a format, so describe sees one fragment of two
    // pictures.
    DocumentPicture::insert(cursor, gif);
    DocumentPicture::insert(cursor, gif);
    cursor.insertBlock();
    // A third copy in its own paragraph, shown at 48x48 instead of its own size.
    DocumentPicture::insert(cursor, gif, QSizeF(48, 48));
}

// A bit of everything the writer knows, kept as tests/data/rtf/vellumine.rtf for other readers.
void sample(QTextCursor &cursor)
{
    QTextCharFormat title = runFormat(u"宋体"_s, 14, true);
    cursor.insertText(u"Vellumine 日记：今天天气很好。"_s, title);
    cursor.insertBlock();
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.setBlockFormat(centred);
    // The character format runs are reused inside a centred paragraph.
    characterFormats(cursor);
    cursor.insertBlock();
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    cursor.setBlockFormat(right);
    cursor.insertText(u"右对齐 right"_s, runFormat(u"Arial"_s, 12));
    cursor.insertBlock();
    // Without this reset, the picture paragraph would inherit the right alignment that insertBlock
    // copies.
    cursor.setBlockFormat(QTextBlockFormat());
    DocumentPicture::insert(cursor, fixture(u"picture.png"_s));
    cursor.insertText(u" "_s);
    DocumentPicture::insert(cursor, fixture(u"picture.jpg"_s));
    cursor.insertText(u" "_s);
    DocumentPicture::insert(cursor, fixture(u"emoticon.gif"_s));
}

} // namespace

// These declarations let the function pointer types be stored in QTest data columns and fetched
// with QFETCH.
Q_DECLARE_METATYPE(Builder)
Q_DECLARE_METATYPE(PieceBuilder)

// Where cut, the rest of the paragraph goes on in a piece with the given mark.
void cutHere(QTextCursor &cursor, bool cut, int mark)
{
    // Without a cut nothing happens, so the same builder also produces the document as one plain
    // paragraph.
    if (!cut)
        return;
    // The new piece copies the current block format, keeping, for example, a centred alignment,
    // and adds the mark that tells the writer this block continues its paragraph.
    QTextBlockFormat piece = cursor.blockFormat();
    piece.setProperty(RtfWriter::continuedParagraphProperty, mark);
    cursor.insertBlock(piece);
}

void formatsAcrossCuts(QTextCursor &cursor, bool cut)
{
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // A plain run, then a bold one that carries on across the first cut.
    cursor.insertText(u"今天"_s);
    cursor.insertText(u"天气 {bold}"_s, bold);
    cutHere(cursor, cut, 1);
    cursor.insertText(u"很好\\😀"_s, bold);
    cutHere(cursor, cut, 2);
    // Plain text after the second cut ends the bold run inside the same paragraph.
    cursor.insertText(u"。end"_s);
}

void alignedPiecesAndAParagraph(QTextCursor &cursor, bool cut)
{
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.setBlockFormat(centred);
    // The piece made by the cut keeps the centred alignment, so the whole paragraph is written as
    // centred.
    cursor.insertText(u"一二三"_s);
    cutHere(cursor, cut, 3);
    cursor.insertText(u"四五"_s);
    // An empty block format carries no mark, so this is a real new paragraph, left-aligned, in
    // both versions.
    cursor.insertBlock(QTextBlockFormat());
    cursor.insertText(u"next"_s);
}

void pictureAtACut(QTextCursor &cursor, bool cut)
{
    cursor.insertText(u"before"_s);
    cutHere(cursor, cut, 1);
    // In the cut version the picture is the only content of its piece.
    DocumentPicture::insert(cursor, encoded("png"));
    cutHere(cursor, cut, 2);
    cursor.insertText(u"after"_s);
}

// A paragraph break typed inside a piece gives the block after it the piece's mark as well.
void breakInsideAPiece(QTextCursor &cursor, bool cut)
{
    cursor.insertText(u"a"_s);
    cutHere(cursor, cut, 1);
    cursor.insertText(u"b"_s);
    // Passing the current block format copies the mark into the "c" block. Because the cut version
    // must equal "ab" followed by a separate "c" paragraph, that block is still written as a
    // paragraph break.
    cursor.insertBlock(cursor.blockFormat());
    cursor.insertText(u"c"_s);
}

void markedFirstBlock(QTextCursor &cursor, bool cut)
{
    QTextBlockFormat marked;
    // The first block has no paragraph before it to continue, so its mark must not change the
    // output.
    if (cut)
        marked.setProperty(RtfWriter::continuedParagraphProperty, 1);
    cursor.setBlockFormat(marked);
    cursor.insertText(u"first"_s);
}

// QTest runs each private slot in declaration order, and each name_data slot supplies the rows for
// the slot of the same name.
class RtfTest : public QObject
{
    Q_OBJECT

private slots:
    void documentPictureKeepsBytes();
    void pictureIsDecodedOnceAtItsShownSize_data();
    void pictureIsDecodedOnceAtItsShownSize();
    void pictureIsDrawnAsItsOwnPixels_data();
    void pictureIsDrawnAsItsOwnPixels();
    void textInAPictureFormatIsWrittenAsText();
    void paragraphThatAPictureBeginsKeepsItsFormat_data();
    void paragraphThatAPictureBeginsKeepsItsFormat();
    void paragraphThatAPictureBeginsReadsItsFormat_data();
    void paragraphThatAPictureBeginsReadsItsFormat();
    void roundTrip_data();
    void roundTrip();
    void writtenForm_data();
    void writtenForm();
    void readsOtherWriters_data();
    void readsOtherWriters();
    void sampleFileIsWhatTheWriterWrites();
    void everyCodePageHasADecoder();
    void hexDigitsDecodeWhateverSurroundsThem_data();
    void hexDigitsDecodeWhateverSurroundsThem();
    void readsFixtures_data();
    void readsFixtures();
    void damagedInput_data();
    void damagedInput();
    void piecesAreWrittenAsTheirParagraph_data();
    void piecesAreWrittenAsTheirParagraph();
};

void RtfTest::documentPictureKeepsBytes()
{
    QTextDocument document;
    QTextCursor cursor(&document);
    const QByteArray png = encoded("png");
    // insert accepts bytes that decode as a picture and rejects bytes that do not.
    QVERIFY(DocumentPicture::insert(cursor, png));
    QVERIFY(!DocumentPicture::insert(cursor, "not a picture"));

    const QTextCharFormat format = document.begin().begin().fragment().charFormat();
    const auto picture = DocumentPicture::picture(format);
    QVERIFY(picture);
    // The stored bytes are exactly the encoded input, and the picture kind comes from those bytes.
    QCOMPARE(picture->kind, DocumentPicture::Kind::Png);
    QCOMPARE(picture->bytes, png);
    // With no shown size given, the image format takes the picture's own pixel width.
    QCOMPARE(format.toImageFormat().width(), 64.0);
    // A format that was not made by insert gives no picture.
    QVERIFY(!DocumentPicture::picture(QTextCharFormat()));

    // The picture shows: drawing the document decodes it from its resource.
    QImage canvas(100, 100, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    document.drawContents(&painter);
    painter.end();
    // (20,20) lies well inside the yellow rectangle, even after the document margin shifts the
    // drawing.
    QCOMPARE(canvas.pixelColor(20, 20), QColor(Qt::yellow));
}

void RtfTest::pictureIsDecodedOnceAtItsShownSize_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSizeF>("shownAt");
    QTest::addColumn<QSize>("decoded");
    // Shown smaller than its pixels, the picture is decoded down to the shown size.
    QTest::newRow("shown smaller")
        << encoded("jpg", { 300, 200 }) << QSizeF(150, 100) << QSize(150, 100);
    // Shown larger, it is still decoded only at its own 64x48.
    QTest::newRow("shown larger than it is") << encoded("png") << QSizeF(128, 96) << QSize(64, 48);
    // An empty size means its own size.
    QTest::newRow("shown at its own size") << encoded("png") << QSizeF() << QSize(64, 48);
}

void RtfTest::pictureIsDecodedOnceAtItsShownSize()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSizeF, shownAt);
    QFETCH(QSize, decoded);
    QTextDocument document;
    QTextCursor cursor(&document);
    QVERIFY(DocumentPicture::insert(cursor, bytes, shownAt));
    // The image format's name is the resource URL that the document looks up when it draws.
    const QUrl name(document.begin().begin().fragment().charFormat().toImageFormat().name());

    const QImage first = document.resource(QTextDocument::ImageResource, name).value<QImage>();
    QCOMPARE(first.size(), decoded);
    const QImage again = document.resource(QTextDocument::ImageResource, name).value<QImage>();
    // An equal cache key shows the second lookup returned the same image and did not decode again.
    QCOMPARE(again.cacheKey(), first.cacheKey());
    // The first 32 bytes, as hex, appear exactly once in the RTF, so the writer stores the
    // original bytes once and not the smaller decode.
    QCOMPARE(Rtf::write(document).count(bytes.toHex().first(64)), 1);

    // A book printed on another thread gets the picture at its own resolution.
    QVariant printed;
    // The lookup runs on its own thread and is joined before the check. From there the resource
    // comes back as the encoded bytes rather than a decoded QImage.
    std::thread([&] { printed = document.resource(QTextDocument::ImageResource, name); }).join();
    QCOMPARE(printed.toByteArray(), bytes);
}

void RtfTest::pictureIsDrawnAsItsOwnPixels_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The colour and alpha vary from pixel to pixel, so any blending or conversion mistake changes
    // some pixels.
    QImage translucent(40, 30, QImage::Format_ARGB32);
    for (int y = 0; y < translucent.height(); ++y) {
        for (int x = 0; x < translucent.width(); ++x)
            translucent.setPixel(x, y, qRgba(x * 6, 200 - y * 5, 90, x * 6 + y));
    }
    // Saves to PNG in memory, keeping each converted image in its own pixel format.
    const auto png = [](const QImage &image) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    };
    QTest::newRow("translucent") << png(translucent);
    // Palette, grey and 16-bit forms give the decoder different PNG colour types to handle.
    QTest::newRow("palette") << png(translucent.convertToFormat(QImage::Format_Indexed8));
    QTest::newRow("grey") << png(translucent.convertToFormat(QImage::Format_Grayscale8));
    QTest::newRow("sixteen bits a channel")
        << png(translucent.convertToFormat(QImage::Format_RGBA64));
    QTest::newRow("opaque") << encoded("png");
    QTest::newRow("photograph") << encoded("jpg");
}

void RtfTest::pictureIsDrawnAsItsOwnPixels()
{
    // Onto a page as the picture itself, decoded by Qt and drawn as it is, would be.
    QFETCH(QByteArray, bytes);
    QTextDocument shown;
    QTextCursor cursor(&shown);
    QVERIFY(DocumentPicture::insert(cursor, bytes));
    QTextDocument reference;
    // The reference goes through plain Qt: the image is decoded with QImage::fromData and inserted
    // as an image resource.
    reference.addResource(
        QTextDocument::ImageResource, QUrl(u"picture"_s), QImage::fromData(bytes));
    QTextCursor(&reference).insertImage(u"picture"_s);
    // Both an opaque page and a premultiplied-alpha page are drawn on.
    for (const QImage::Format page :
        { QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied }) {
        QImage canvas(80, 60, page);
        // A half-transparent background makes the picture's own alpha show in the result.
        canvas.fill(QColor(250, 240, 200, 128));
        QImage expected = canvas;
        QPainter onCanvas(&canvas);
        shown.drawContents(&onCanvas);
        onCanvas.end();
        QPainter onExpected(&expected);
        reference.drawContents(&onExpected);
        onExpected.end();
        // The comparison is exact, pixel for pixel, against the reference drawing.
        QCOMPARE(canvas, expected);
    }
}

void RtfTest::textInAPictureFormatIsWrittenAsText()
{
    // Text behind a picture can carry the picture's format, as pasted text did: its characters
    // share one fragment with the picture's object character and the next picture's.
    QTextDocument document;
    QTextCursor cursor(&document);
    const QByteArray png = encoded("png");
    QVERIFY(DocumentPicture::insert(cursor, png));
    // Selecting back over the picture puts the cursor at the start of a non-empty block, so
    // charFormat gives the picture's own format.
    cursor.setPosition(0, QTextCursor::KeepAnchor);
    const QTextCharFormat picture = cursor.charFormat();
    cursor.clearSelection();
    cursor.movePosition(QTextCursor::End);
    // The text and a further object character carry the picture's format.
    cursor.insertText(u"ab表情"_s + QChar(QChar::ObjectReplacementCharacter), picture);
    // One object character, four letters and one more object character make a single fragment of
    // length 6.
    QCOMPARE(document.begin().begin().fragment().length(), 6);

    QTextDocument read;
    QVERIFY(Rtf::read(Rtf::write(document), read));
    // The letters come back as text between two pictures and are not dropped or turned into
    // pictures.
    QCOMPARE(read.toPlainText(), u"\uFFFCab表情\uFFFC"_s);
    QStringList kinds;
    for (auto it = read.begin().begin(); !it.atEnd(); ++it) {
        const auto shown = DocumentPicture::picture(it.fragment().charFormat());
        kinds += shown ? u"picture"_s.repeated(it.fragment().length()) : it.fragment().text();
    }
    // Only the two object characters are read as pictures; the letters between them carry a text
    // format.
    QCOMPARE(kinds.join(u'|'), u"picture|ab表情|picture"_s);
}

void RtfTest::paragraphThatAPictureBeginsKeepsItsFormat_data()
{
    QTest::addColumn<QString>("before"); // the text of the paragraph before, in Arial
    QTest::newRow("the first paragraph") << QString();
    QTest::newRow("after a paragraph in another font") << u"前文"_s;
}

void RtfTest::paragraphThatAPictureBeginsKeepsItsFormat()
{
    // Text entered behind such a picture takes the paragraph's format, so it must survive storing.
    QFETCH(QString, before);
    QTextDocument document;
    QTextCursor cursor(&document);
    if (!before.isEmpty()) {
        // When present, the earlier paragraph uses another font, so the picture paragraph cannot
        // borrow the font of the text before it.
        cursor.insertText(before, runFormat(u"Arial"_s, 12));
        cursor.insertBlock();
    }
    const QTextCharFormat kai = runFormat(u"楷体"_s, 14, true);
    // The block's own character format is set as well as the cursor's, so the picture paragraph
    // carries the bold 14-point font.
    cursor.setBlockCharFormat(kai);
    cursor.setCharFormat(kai);
    QVERIFY(DocumentPicture::insert(cursor, encoded("png")));
    // The text after the picture uses another font, so the paragraph format cannot be taken from
    // it.
    cursor.insertText(u"后文"_s, runFormat(u"Arial"_s, 12));

    QTextDocument read;
    QVERIFY(Rtf::read(Rtf::write(document), read));
    // The block character format of the last paragraph is checked, not the format of any of its
    // runs.
    const QTextCharFormat paragraph = read.lastBlock().charFormat();
    QCOMPARE(paragraph.fontFamilies().toStringList(), { u"楷体"_s });
    QCOMPARE(paragraph.fontPointSize(), 14.0);
    QCOMPARE(paragraph.fontWeight(), int(QFont::Bold));
}

void RtfTest::paragraphThatAPictureBeginsReadsItsFormat_data()
{
    QTest::addColumn<QByteArray>("paragraph");
    QTest::addColumn<QString>("family");
    // A hex picture group like the ones the writer produces.
    const QByteArray picture = "{\\pict\\pngblip\n" + encoded("png").toHex() + '}';
    QTest::newRow("font named before the picture")
        << "\\pard \\f1 " + picture + "\\f2 text\\par" << u"宋体"_s;
    // As this program wrote the first paragraph of an entry that began with a picture.
    QTest::newRow("no font named before the picture")
        << "\\pard " + picture + "\\f1 text\\par" << u"宋体"_s;
    // The file's default font.
    QTest::newRow("no font named in the whole paragraph")
        << "\\pard " + picture + "\\par" << u"Times New Roman"_s;
}

void RtfTest::paragraphThatAPictureBeginsReadsItsFormat()
{
    QFETCH(QByteArray, paragraph);
    QFETCH(QString, family);
    QTextDocument read;
    // f0 is the default font. f1 is named in code page bytes under \fcharset134, so the expected
    // family is its name read through that charset. f2 is Arial.
    QVERIFY(Rtf::read(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fnil\\fcharset134 "
        "\\'cb\\'ce\\'cc\\'e5;}{\\f2\\fnil Arial;}}"
            + paragraph + '}',
        read));
    QCOMPARE(read.begin().charFormat().fontFamilies().toStringList(), { family });
}

void RtfTest::roundTrip_data()
{
    QTest::addColumn<Builder>("build");
    QTest::newRow("empty document") << Builder(emptyDocument);
    QTest::newRow("escaped characters") << Builder(escapedText);
    QTest::newRow("Chinese and characters outside GBK") << Builder(chineseText);
    QTest::newRow("character formats") << Builder(characterFormats);
    QTest::newRow("paragraph alignment and empty paragraphs") << Builder(paragraphs);
    QTest::newRow("PNG and JPEG pictures") << Builder(pictures);
    QTest::newRow("animated emoticons") << Builder(emoticons);
}

void RtfTest::roundTrip()
{
    QFETCH(Builder, build);
    QTextDocument original;
    QTextCursor cursor(&original);
    build(cursor);

    const QByteArray rtf = Rtf::write(original);
    QTextDocument copy;
    QVERIFY(Rtf::read(rtf, copy));
    // describe compares what RTF keeps.
    QCOMPARE(describe(copy), describe(original));
    // toRawText keeps line separators and object characters exactly.
    QCOMPARE(copy.toRawText(), original.toRawText());
    // Writing the copy gives the same bytes, so reading loses nothing that the writer writes.
    QCOMPARE(Rtf::write(copy), rtf);
}

void RtfTest::writtenForm_data()
{
    QTest::addColumn<Builder>("build");
    QTest::addColumn<QByteArrayList>("expected");
    // Each row lists pieces the output must contain. They are checked as substrings, so their
    // order and what lies between them are free.
    QTest::newRow("CJK font and GBK fallback")
        << Builder(chineseText)
        << QByteArrayList { "\\ansicpg936",
               "\\fcharset134 \\uc2\\u23435\\'cb\\'ce\\u20307\\'cc\\'e5;", "\\u20170\\'bd\\'f1",
               "\\u-10179\\'3f\\u-8704\\'3f", "\\uc1\\u-10916\\'3f", "\\u8364\\'805" };
    QTest::newRow("formats")
        << Builder(characterFormats)
        << QByteArrayList { "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}",
               "\\fs21", "\\strike", "\\cf1", "\\ulnone", "\\b\\i" };
    // The goal sizes are the shown sizes at 15 twips each: 64 gives 960 and 150 gives 2250.
    QTest::newRow("pictures") << Builder(pictures)
                              << QByteArrayList { "{\\pict\\pngblip\\picw64\\pich48\\picwgoal960"
                                                  "\\pichgoal720\n",
                                     "{\\pict\\jpegblip\\picw300\\pich200\\picwgoal2250"
                                     "\\pichgoal1500\n"
                                         + encoded("jpg", { 300, 200 }).first(64).toHex() };
    // The emoticon is written as a 24x24 PNG picture that also holds an ignorable \* destination
    // with further hex data.
    QTest::newRow("emoticon") << Builder(emoticons)
                              << QByteArrayList { "{\\pict\\pngblip\\picw24\\pich24\\picwgoal360"
                                                  "\\pichgoal360{\\*\\velluminegif\n474946383961" };
}

void RtfTest::writtenForm()
{
    QFETCH(Builder, build);
    QFETCH(QByteArrayList, expected);
    QTextDocument document;
    QTextCursor cursor(&document);
    build(cursor);
    const QByteArray rtf = Rtf::write(document);
    // On failure, QVERIFY2 prints the missing piece.
    for (const QByteArray &part : expected)
        QVERIFY2(rtf.contains(part), part.constData());
}

void RtfTest::readsOtherWriters_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QStringList>("expected");
    // Arial comes from the font table, and 12pt is RTF's default size of 24 half-points.
    const QString plain = u"Arial 12pt b0 i0 u0 s0 auto: "_s;
    const QByteArray arial = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\f0 ";

    // Bytes are decoded by the document's code page and the font's charset. \fs28 is 28
    // half-points, that is 14pt.
    QTest::newRow("code page 936 bytes")
        << QByteArray("{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 "
                      "\\'cb\\'ce\\'cc\\'e5;}}\\fs28 \\'c4\\'e3\\'ba\\'c3}")
        << QStringList { u"paragraph 1"_s, u"宋体 14pt b0 i0 u0 s0 auto: 你好"_s };
    // Each font's charset decodes its own bytes, so one document mixes code page 1252 and charset
    // 134 text.
    QTest::newRow("bytes in each font's charset")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\froman\\fcharset0 Times New "
                      "Roman;}{\\f1\\fnil\\fcharset134 SimSun;}}\\f0 caf\\'e9 \\f1\\'c4\\'e3}")
        << QStringList { u"paragraph 1"_s, u"Times New Roman 12pt b0 i0 u0 s0 auto: café "_s,
               u"SimSun 12pt b0 i0 u0 s0 auto: 你"_s };
    QTest::newRow("unicode with fallback counts")
        << arial + "\\uc2\\u20320\\'c4\\'e3{\\uc0\\u22909}\\u-10179??\\u-8704??x}"
        << QStringList { u"paragraph 1"_s, plain + u"你好😀x"_s };
    QTest::newRow("unicode fallback across line breaks, text and escapes")
        << arial
            + "\\uc2\\u20320\r\n\\'c4\r\n\\'e3x\\u22909\\'ba y\\u25105\\'zz!"
              "\\uc1\\u8364\\'80\\'41}"
        << QStringList { u"paragraph 1"_s, plain + u"你x好y我!€A"_s };
    // \qc centres the first paragraph. \pard starts the next one left-aligned, and \plain drops
    // the bold.
    QTest::newRow("line, tab, pard and plain")
        << arial + "\\qc\\b one\\line two\\tab three\\par\\pard\\plain\\f0 four}"
        << QStringList { u"paragraph 4"_s, u"Arial 12pt b1 i0 u0 s0 auto: one\u2028two\tthree"_s,
               u"paragraph 1"_s, plain + u"four"_s };
    // Each group saves the formatting, and closing it restores the formatting from before the
    // group.
    QTest::newRow("nested groups restore formatting")
        << arial + "a{\\b b{\\i\\ul c}d\\strike0}e}"
        << QStringList { u"paragraph 1"_s, plain + u"a"_s, u"Arial 12pt b1 i0 u0 s0 auto: b"_s,
               u"Arial 12pt b1 i1 u1 s0 auto: c"_s, u"Arial 12pt b1 i0 u0 s0 auto: d"_s,
               plain + u"e"_s };
    // \* destinations, document info and the style sheet are skipped. Of a field, only the
    // \fldrslt text is kept.
    QTest::newRow("unknown destinations skipped, field result kept")
        << arial
            + "{\\*\\generator Writer;}{\\info{\\title T}}{\\stylesheet{\\s0 Normal;}}"
              "{\\*\\unknown {\\nested x}}ok {\\field{\\*\\fldinst HYPERLINK "
              "\"http://x\"}{\\fldrslt link}}}"
        << QStringList { u"paragraph 1"_s, plain + u"ok link"_s };
    // The colour table's first entry is empty, so \cf0 means the automatic colour.
    QTest::newRow("colour table with automatic colour")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
                      "\\f0\\cf1 red\\cf0 auto}")
        << QStringList { u"paragraph 1"_s, u"Arial 12pt b0 i0 u0 s0 #ff0000: red"_s,
               plain + u"auto"_s };
    // Bare CR and LF are not text, so "one" and "two" join. A \par just before the closing brace
    // adds no empty paragraph.
    QTest::newRow("Windows line endings, last paragraph mark")
        << arial + "one\r\ntwo\\par\r\nthree\\par\r\n}"
        << QStringList { u"paragraph 1"_s, plain + u"onetwo"_s, u"paragraph 1"_s,
               plain + u"three"_s };
    QTest::newRow("symbols") << arial
            + "\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote\\~\\_\\{\\}\\\\}"
                             << QStringList { u"paragraph 1"_s,
                                    plain + u"—–•‘’“”\u00a0\u2011{}\\"_s };

    // Word processors give each kind of text run its own associated properties (\\ab, \\afs …),
    // named by the run word before them; the text takes those of the run it stands in.
    const QByteArray fonts = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset134 SimSun;}}"
                             "{\\colortbl;\\red255\\green0\\blue0;}\\f0 ";
    // \loch, \hich and \dbch choose the run kind, and associated words after them set that kind's
    // properties. a is bold, b italic, and c takes \afs40, that is 20pt.
    QTest::newRow("associated properties of each kind of byte run")
        << fonts + "\\loch\\ab\\hich\\ai\\dbch\\afs40\\loch a\\hich b\\dbch c}"
        << QStringList { u"paragraph 1"_s, u"Arial 12pt b1 i0 u0 s0 auto: a"_s,
               u"Arial 12pt b0 i1 u0 s0 auto: b"_s, u"Arial 20pt b0 i0 u0 s0 auto: c"_s };
    // \af1 in a double-byte run picks SimSun, whose charset decodes the bytes.
    QTest::newRow("double-byte text in its associated font and code page")
        << fonts + "a{\\dbch\\af1\\ab\\dbch\\'c4\\'e3}}"
        << QStringList { u"paragraph 1"_s, plain + u"a"_s, u"SimSun 12pt b1 i0 u0 s0 auto: 你"_s };
    // Properties set after \rtlch reach only right-to-left runs and those after \ltrch only
    // left-to-right runs. Only d is in the direction whose italic was set.
    QTest::newRow("each direction takes its own associated properties")
        << fonts
            + "{\\rtlch\\ab\\afs40\\af1 \\ltrch a\\dbch b}{\\ltrch\\ai \\rtlch c}"
              "{\\ltrch\\ai\\ltrch d}}"
        << QStringList { u"paragraph 1"_s, plain + u"abc"_s, u"Arial 12pt b0 i1 u0 s0 auto: d"_s };
    // \b applies to every run. \ab0 turns bold off only in the double-byte run.
    QTest::newRow("associated bold off for one run, plain bold everywhere else")
        << fonts + "\\b{\\dbch\\ab0\\dbch x}{\\loch y}{\\rtlch z}}"
        << QStringList { u"paragraph 1"_s, plain + u"x"_s, u"Arial 12pt b1 i0 u0 s0 auto: yz"_s };
    // \aul, \astrike and \acf1 switch on for one run kind, and \aulnone, \astrike0 and \acf0
    // switch off again.
    QTest::newRow("associated underline, strike-through and colour")
        << fonts + "{\\dbch\\aul\\astrike\\acf1\\dbch x\\aulnone\\astrike0\\acf0 y}}"
        << QStringList { u"paragraph 1"_s, u"Arial 12pt b0 i0 u1 s1 #ff0000: x"_s, plain + u"y"_s };
    // \plain clears associated properties together with ordinary ones.
    QTest::newRow("plain forgets associated properties")
        << fonts + "\\dbch\\ab\\dbch x\\plain\\dbch y}"
        << QStringList { u"paragraph 1"_s, u"Arial 12pt b1 i0 u0 s0 auto: x"_s, plain + u"y"_s };

    const QByteArray png = encoded("png", { 32, 24 });
    // Kind 0 and a shown size of 32x24, which is 480 by 360 twips at 15 twips each.
    const QString picture = u"picture 0 %1 32x24"_s.arg(
        QString::fromLatin1(QCryptographicHash::hash(png, QCryptographicHash::Md5).toHex()));
    // \bin is followed by the stated number of raw bytes instead of hex.
    QTest::newRow("picture as binary") << arial + "{\\pict\\pngblip\\picwgoal480\\pichgoal360\\bin"
            + QByteArray::number(png.size()) + " " + png
            + "}}" << QStringList { u"paragraph 1"_s, picture };
    // The \shppict picture is used and the \nonshppict metafile is ignored. \picprop inside the
    // picture is skipped.
    QTest::newRow("picture with a metafile fallback") << arial
            + "{\\*\\shppict{\\pict{\\*\\picprop{\\sp{\\sn x}}}\\pngblip\\picwgoal480"
              "\\pichgoal360\r\n"
            + png.toHex() + "}}{\\nonshppict{\\pict\\wmetafile8 0102}}}"
                                                      << QStringList { u"paragraph 1"_s, picture };
    // Scaling multiplies the goal sizes: 960 twips × 50% = 480, that is 32, and 360 × 200% = 720,
    // that is 48.
    QTest::newRow("scaled picture") << arial
            + "{\\pict\\pngblip\\picscalex50\\picscaley200\\picwgoal960\\pichgoal360 " + png.toHex()
            + "}}" << QStringList { u"paragraph 1"_s, picture.chopped(5) + u"32x48"_s };
    // Picture kinds other than the ones read here leave no character, so a and b join into one
    // run.
    QTest::newRow("other picture kinds skipped")
        << arial + "a{\\pict\\wmetafile8 0102}{\\pict\\emfblip 0102}{\\pict\\dibitmap0 0102}b}"
        << QStringList { u"paragraph 1"_s, plain + u"ab"_s };
}

void RtfTest::readsOtherWriters()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QStringList, expected);
    QTextDocument document;
    QVERIFY(Rtf::read(rtf, document));
    QCOMPARE(describe(document), expected);
}

void RtfTest::sampleFileIsWhatTheWriterWrites()
{
    QTextDocument document;
    // Fixing the default font keeps the output from depending on the platform's application font.
    document.setDefaultFont(QFont(u"Arial"_s, 12));
    QTextCursor cursor(&document);
    sample(cursor);
    const QByteArray rtf = Rtf::write(document);
    // The comparison is byte for byte, and a missing fixture reads as empty bytes, so it fails as
    // well.
    if (rtf != fixture(u"vellumine.rtf"_s)) {
        // Once the difference is checked (scripts/check-rtf-libreoffice.sh), this file replaces it.
        QFile actual(u"vellumine.rtf.actual"_s);
        // The file is written to the current working directory.
        QVERIFY(actual.open(QIODevice::WriteOnly));
        actual.write(rtf);
        QFAIL("the writer's output differs from tests/data/rtf/vellumine.rtf, see "
              "vellumine.rtf.actual");
    }
}

void RtfTest::everyCodePageHasADecoder()
{
    for (const int codePage : { 437, 850, 874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254,
             1255, 1256, 1257, 1258, 10000, 65001 })
        QVERIFY2(
            Gbk::decoderForCodePage(codePage).isValid(), QByteArray::number(codePage).constData());
    // A code page outside the table gives an invalid decoder.
    QVERIFY(!Gbk::decoderForCodePage(12345).isValid());
}

void RtfTest::hexDigitsDecodeWhateverSurroundsThem_data()
{
    QTest::addColumn<QByteArray>("text");
    // A fixed seed gives the same rows on every run.
    QRandomGenerator random(7);
    QByteArray bytes(1000, Qt::Uninitialized);
    // 1000 bytes are filled as 250 32-bit values.
    random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    QByteArray lines;
    // The hex is laid out in lines, the form RtfHex::append gives.
    RtfHex::append(lines, bytes);
    QTest::newRow("lines as written") << lines;
    QTest::newRow("capitals") << lines.toUpper();
    QTest::newRow("one run") << bytes.toHex();
    // Characters either side of the digits' and letters' ranges, at every offset in a run.
    QByteArray strays = bytes.toHex();
    // Working back from the end, one stray character goes in every 37 positions, so earlier
    // offsets stay valid. The choice among the 13 characters follows at % 13: ones just outside
    // 0-9, A-F and a-f, whitespace, a control byte and high bytes.
    for (qsizetype at = strays.size(); (at -= 37) > 0;)
        strays.insert(at, "/:@G`g \r\n\t\x01\xc1\xe1"[at % 13]);
    QTest::newRow("strays") << strays;
    // The last digit is cut off and replaced by a line break and one digit, so the final pair
    // spans the break.
    QTest::newRow("odd count") << bytes.toHex().chopped(1) + "\r\n5";
}

void RtfTest::hexDigitsDecodeWhateverSurroundsThem()
{
    QFETCH(QByteArray, text);
    QByteArray expected;
    // high holds a first digit waiting for its partner, or -1. For example, "a\n5" gives the byte
    // 0xa5, and any character that is not a digit is ignored.
    int high = -1;
    for (const char c : text) {
        const int value = RtfHex::digitValue(c);
        // The pair is combined before high is updated, so the second digit completes a byte and
        // then resets high.
        if (value >= 0 && high >= 0)
            expected += char(high << 4 | value);
        if (value >= 0)
            high = high >= 0 ? -1 : value;
    }
    // Feeding in pieces of 1, 15, 17 and 4096 bytes splits digit pairs across calls, so the
    // decoder must keep a pending digit between feeds.
    for (const qsizetype piece : { 1, 15, 17, 4096 }) {
        RtfHex::Decoder decoder;
        for (qsizetype at = 0; at < text.size(); at += piece)
            decoder.feed(QByteArrayView(text).sliced(at, qMin(piece, text.size() - at)));
        QCOMPARE(decoder.take(), expected);
    }
    RtfHex::Decoder run;
    // feedRun stops at the first '}'. None of these texts contains one, so it consumes exactly the
    // text, and the "00" after it is not decoded.
    QCOMPARE(run.feedRun(text + "}{\\par 00}"), text.size());
    QCOMPARE(run.take(), expected);
}

void RtfTest::readsFixtures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("expected");
    const auto picture = [](const QString &file, int kind, const QString &size) {
        // The hash is taken from the separate picture file, so a picture read from RTF must match
        // that file byte for byte.
        return u"picture %1 %2 %3"_s.arg(kind).arg(
            QString::fromLatin1(
                QCryptographicHash::hash(fixture(file), QCryptographicHash::Md5).toHex()),
            size);
    };
    const auto run
        = [](const QString &format, const QString &text) { return format + u": "_s + text; };
    const QString arial = u"Arial 12pt b0 i0 u0 s0 auto"_s;
    // LibreOffice Writer output: a centred title paragraph, formatted Latin runs, a right-aligned
    // mixed line and two pictures at their own sizes.
    QTest::newRow("LibreOffice Writer")
        << u"libreoffice.rtf"_s
        << QStringList { u"paragraph 1"_s,
               run(u"SimSun 14pt b0 i0 u0 s0 auto"_s, u"今天天气很好，我们去公园。"_s),
               u"paragraph 4"_s, run(arial, u"Plain, "_s),
               run(u"Arial 12pt b1 i0 u0 s0 auto"_s, u"bold"_s), run(arial, u", "_s),
               run(u"Arial 12pt b0 i1 u0 s0 auto"_s, u"italic"_s), run(arial, u", "_s),
               run(u"Arial 12pt b0 i0 u1 s0 auto"_s, u"underlined"_s), run(arial, u", "_s),
               run(u"Arial 12pt b0 i0 u0 s1 auto"_s, u"struck"_s), run(arial, u" and "_s),
               run(u"Arial 12pt b0 i0 u0 s0 #ff0000"_s, u"red"_s), run(arial, u" words."_s),
               u"paragraph 2"_s, run(arial, u"Right: café 中文 mixed."_s), u"paragraph 1"_s,
               picture(u"picture.png"_s, 0, u"40x30"_s),
               run(u"DejaVu Serif 12pt b0 i0 u0 s0 auto"_s, u" and "_s),
               picture(u"picture.jpg"_s, 1, u"48x32"_s) };
    const QString simsun = u"SimSun 12pt b0 i0 u0 s0 auto"_s;
    const QString simsunBold = u"SimSun 12pt b1 i0 u0 s0 auto"_s;
    // Bold, italic and size on the Asian font only; bold and italic on the Western font only;
    // bold, italic and size on the complex-script font only
    // (scripts/make-rtf-libreoffice-chinese.sh).
    QTest::newRow("LibreOffice Writer, Chinese formatted by its own font")
        << u"libreoffice-chinese.rtf"_s
        << QStringList { u"paragraph 1"_s, run(simsun, u"今天"_s), run(simsunBold, u"粗体"_s),
               run(simsun, u"和"_s), run(u"SimSun 12pt b0 i1 u0 s0 auto"_s, u"斜体"_s),
               run(simsun, u"还有"_s), run(u"SimSun 18pt b0 i0 u0 s0 auto"_s, u"大字"_s),
               run(simsun, u"。"_s), u"paragraph 1"_s, run(arial, u"Latin stays plain "_s),
               run(simsunBold, u"中文粗体"_s), run(simsun, u" "_s), run(arial, u"end"_s),
               u"paragraph 1"_s, run(u"Arial 12pt b1 i0 u0 s0 auto"_s, u"Bold "_s),
               run(simsun, u"西文粗体 "_s), run(u"Arial 12pt b0 i1 u0 s0 auto"_s, u"italic "_s),
               run(simsun, u"西文斜体 "_s), run(arial, u"complex "_s), run(simsun, u"复杂文字"_s) };
    const QString helvetica = u"Helvetica 12pt b0 i0 u0 s0 auto"_s;
    // pandoc sizes pictures at 72 dots per inch.
    QTest::newRow("pandoc")
        << u"pandoc.rtf"_s
        << QStringList { u"paragraph 1"_s, run(helvetica, u"今天天气很好，我们去公园。"_s),
               u"paragraph 1"_s, run(helvetica, u"Plain, "_s),
               run(u"Helvetica 12pt b1 i0 u0 s0 auto"_s, u"bold"_s), run(helvetica, u", "_s),
               run(u"Helvetica 12pt b0 i1 u0 s0 auto"_s, u"italic"_s), run(helvetica, u" and "_s),
               run(u"Helvetica 12pt b0 i0 u0 s1 auto"_s, u"struck"_s), run(helvetica, u" words."_s),
               u"paragraph 1"_s, picture(u"picture.png"_s, 0, u"53.3333x40"_s),
               run(helvetica, u" and "_s), picture(u"picture.jpg"_s, 1, u"64x42.6667"_s) };
}

void RtfTest::readsFixtures()
{
    QFETCH(QString, file);
    QFETCH(QStringList, expected);
    QTextDocument document;
    // An unreadable fixture would read as empty bytes and fail this check.
    QVERIFY(Rtf::read(fixture(file), document));
    QCOMPARE(describe(document), expected);
}

void RtfTest::damagedInput_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<bool>("isRtf");
    QTest::addColumn<QString>("text");

    QByteArray noise(4096, '\0');
    quint32 seed = 12345;
    for (char &c : noise) {
        // The top byte of a linear congruential state with a fixed seed, so the noise repeats on
        // every run.
        c = static_cast<char>((seed = seed * 1103515245 + 12345) >> 24);
        // Without a closing brace the noise never ends the document.
        if (c == '}')
            c = ' ';
    }

    // Input that is not RTF returns false. The expected text is empty, so the old content is
    // cleared even on failure.
    QTest::newRow("empty") << QByteArray() << false << QString();
    QTest::newRow("plain text") << QByteArray("hello") << false << QString();
    QTest::newRow("HTML") << QByteArray("<html><body>x</body></html>") << false << QString();
    // Input that is cut off returns false but keeps the text read so far.
    QTest::newRow("cut off") << QByteArray("{\\rtf1 some {\\b text") << false << u"some text"_s;
    QTest::newRow("cut off in a picture")
        << QByteArray("{\\rtf1 a{\\pict\\pngblip 89504e470d0a1a0a00") << false << u"a"_s;
    QTest::newRow("cut off after a backslash") << QByteArray("{\\rtf1 a\\") << false << u"a"_s;
    // A malformed \' escape still counts as RTF, and its characters stay as text.
    QTest::newRow("bad hex escape") << QByteArray("{\\rtf1 a\\'zz\\'4}") << true << u"azz4"_s;
    // The brace that closes the outer group ends the document, so the b after it is ignored.
    QTest::newRow("closes too often") << QByteArray("{\\rtf1 a}}}}b") << true << u"a"_s;
    // 200000 nested groups must not exhaust the stack.
    QTest::newRow("nested very deep")
        << QByteArray("{\\rtf1 ") + QByteArray(200000, '{') + "x" + QByteArray(200000, '}') + "}"
        << true << u"x"_s;
    // A \bin length longer than the data returns false and keeps the text before the picture.
    QTest::newRow("binary longer than the file")
        << QByteArray("{\\rtf1 a{\\pict\\pngblip\\bin999999999 abc}}") << false << u"a"_s;
    // Out-of-range sizes, counts, font and colour numbers must not stop the text from being read.
    QTest::newRow("absurd numbers")
        << QByteArray("{\\rtf1\\fs99999999999\\u99999999999 \\uc-5 \\f-5 x\\cf-7 y\\fs-3 "
                      "z{\\pict\\pngblip\\picwgoal-5\\pichgoal99999999999 00}}")
        << true << u"xyz"_s;
    // A picture that does not decode still leaves an object replacement character.
    QTest::newRow("broken PNG") << QByteArray("{\\rtf1 {\\pict\\pngblip 89504e470d0a1a0a0000}}")
                                << true << u"\ufffc"_s;
    QTest::newRow("noise") << QByteArray("{\\rtf1 ") + noise << false << QString();
}

void RtfTest::damagedInput()
{
    QFETCH(QByteArray, rtf);
    QFETCH(bool, isRtf);
    QFETCH(QString, text);
    QTextDocument document;
    // The old content shows that reading replaces what the document held.
    QTextCursor(&document).insertText(u"old content"_s);
    QCOMPARE(Rtf::read(rtf, document), isRtf);
    // The noise row has no fixed text, so only reading, drawing and writing are checked for it.
    if (QTest::currentDataTag() != "noise"_ba)
        QCOMPARE(document.toRawText(), text);

    // Whatever was read must lay out, draw and write again.
    QImage canvas(200, 200, QImage::Format_RGB32);
    QPainter painter(&canvas);
    document.drawContents(&painter);
    painter.end();
    // Even a document read from damaged input writes as RTF.
    QVERIFY(Rtf::write(document).startsWith("{\\rtf1"));
}

// QTEST_MAIN defines main, which runs every private slot of RtfTest.
QTEST_MAIN(RtfTest)
void RtfTest::piecesAreWrittenAsTheirParagraph_data()
{
    QTest::addColumn<PieceBuilder>("build");
    QTest::newRow("formats, escapes and a surrogate pair across cuts")
        << PieceBuilder(formatsAcrossCuts);
    QTest::newRow("a centred paragraph in pieces, then another")
        << PieceBuilder(alignedPiecesAndAParagraph);
    QTest::newRow("a picture between cuts") << PieceBuilder(pictureAtACut);
    QTest::newRow("a paragraph break inside a piece") << PieceBuilder(breakInsideAPiece);
    QTest::newRow("a mark on the first block") << PieceBuilder(markedFirstBlock);
}

// An editor may hold a long paragraph in pieces; what is stored is byte for byte what the
// paragraph in one block gives.
void RtfTest::piecesAreWrittenAsTheirParagraph()
{
    QFETCH(PieceBuilder, build);
    QTextDocument cut;
    QTextCursor pieces(&cut);
    build(pieces, true);
    QTextDocument whole;
    QTextCursor paragraphs(&whole);
    build(paragraphs, false);
    // Cuts only add blocks, so the cut version never has fewer.
    QVERIFY(cut.blockCount() >= whole.blockCount());

    // The whole output must be identical, byte for byte.
    QCOMPARE(Rtf::write(cut), Rtf::write(whole));
}

#include "tst_Rtf.moc"
