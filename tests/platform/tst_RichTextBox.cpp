/*
 * Drives RichTextBox inside a QApplication through Qt Test and checks what its text, RTF,
 * clipboard data, undo steps, layout and picture animations show after edits. The helpers in the
 * anonymous namespace either read a document back (picture bytes, resource images, line starts,
 * the format at a position) or feed text in: enter() turns an Arrival into key events, a clipboard
 * paste, an input-method commit, a drag-and-drop sequence or replaceSelection. Several tests
 * compare the box's RTF with Rtf::write of a single-block QTextDocument, because the box may split
 * a long paragraph into blocks at cuts that must never reach the output. Each data-driven slot has
 * a _data slot whose rows QFETCH reads.
 */
#include "format/DocumentPicture.h"
#include "format/Rtf.h"
#include "platform/RichTextBox.h"
#include "platform/TextFragments.h"
#include "support/TestPictures.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QImage>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {

// The bytes of every picture of the document, in order.
QList<QByteArray> picturesOf(const QTextDocument &document)
{
    // Several adjacent object characters with the same format form one fragment, so the bytes are
    // appended once per character, not once per fragment.
    QList<QByteArray> pictures;
    // The range 0 to characterCount() covers the whole document, including the final paragraph
    // separator.
    TextFragments::forEach(document, 0, document.characterCount(), [&](const QTextFragment &f) {
        // Fragments whose format carries no DocumentPicture are text and add nothing.
        if (const auto picture = DocumentPicture::picture(f.charFormat()))
            for (int i = 0; i < f.length(); ++i)
                pictures.append(picture->bytes);
    });
    return pictures;
}

// Whether every picture shows the image of its own bytes rather than another picture's.
bool picturesShowTheirOwnImage(const QTextDocument &document)
{
    // Starts true, so a document without pictures passes.
    bool own = true;
    TextFragments::forEach(document, 0, document.characterCount(), [&](const QTextFragment &f) {
        if (const auto picture = DocumentPicture::picture(f.charFormat())) {
            // The image shown is the document's ImageResource under the name in the fragment's
            // image format, which may differ from the image decoded from the picture's own bytes.
            const QImage shown = document
                                     .resource(QTextDocument::ImageResource,
                                         QUrl(f.charFormat().toImageFormat().name()))
                                     .value<QImage>();
            // Both sides are converted to ARGB32, so only the pixels are compared, not the pixel
            // formats the two decoders chose.
            own = own
                && shown.convertToFormat(QImage::Format_ARGB32)
                    == QImage::fromData(picture->bytes).convertToFormat(QImage::Format_ARGB32);
        }
    });
    return own;
}

QUrl firstPictureName(const QTextDocument &document)
{
    // Stays empty until the first image fragment is met; a document without pictures yields an
    // empty QUrl.
    QString name;
    TextFragments::forEach(document, 0, document.characterCount(), [&](const QTextFragment &f) {
        // The isEmpty() check keeps the first image name found and ignores the later ones.
        if (name.isEmpty() && f.charFormat().isImageFormat())
            name = f.charFormat().toImageFormat().name();
    });
    return QUrl(name);
}

void select(RichTextBox &box, int from, int to)
{
    // Starting from the box's own cursor and setting it back makes the selection the box's current
    // one, which the selection getters and setters then read.
    QTextCursor cursor = box.textCursor();
    // When to is smaller than from, the anchor ends after the position and the selection runs
    // backwards.
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    box.setTextCursor(cursor);
}

QTextCharFormat formatAt(const RichTextBox &box, int position)
{
    // A separate cursor reads the format without moving the box's caret.
    QTextCursor cursor(box.document());
    // QTextCursor::charFormat() gives the format of the character before the cursor, so stepping
    // one past the position reads the character at it: formatAt(box, 0) reads the first character.
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

// The ways text reaches the caret, and the ways the caret gets behind a picture.
enum class Arrival { Typing, PlainPaste, HtmlPaste, RtfPaste, InputMethod, Drop, Symbol, Redo };
// CtrlEndInPlace leaves out the Ctrl+Home that the other ways send first, so Ctrl+End is pressed
// where the caret already stands.
enum class Caret { CtrlEnd, CtrlEndInPlace, Click, Arrows };

// A point of the viewport that a click or a drop turns into the position; the line of a small
// emoticon is low, so its middle may belong to the line above.
QPoint pointOf(const RichTextBox &box, int position)
{
    // The cursor rectangle of a position is the caret's rectangle, one line high, in viewport
    // coordinates.
    QTextCursor at(box.document());
    at.setPosition(position);
    const QRect line = box.cursorRect(at);
    // The centre is tried first; only if it maps to another position are the rows from the top
    // down to 4 pixels below the line tried, at the same x.
    QPoint point = line.center();
    // Each pass checks the point set by the pass before; if no row maps back to the position, the
    // last row tried is returned anyway.
    for (int y = line.top(); y <= line.bottom() + 4; ++y) {
        if (box.cursorForPosition(point).position() == position)
            break;
        point.setY(y);
    }
    return point;
}

void putOnClipboard(QMimeData *data)
{
    // QClipboard takes ownership of the mime data, so a caller that has passed data here must not
    // delete it.
    QApplication::clipboard()->setMimeData(data);
}

void enter(RichTextBox &box, Arrival arrival, const QString &text)
{
    // One mime data object serves every arrival; the cases that put it on the clipboard return
    // early so the delete at the end never frees what the clipboard now owns.
    auto *data = new QMimeData;
    switch (arrival) {
    case Arrival::Typing:
        // Key by key, as a keyboard layout that has the characters would send them.
        for (const QChar character : text) {
            // A key code of 0 with the character as event text makes QTextEdit insert that text
            // without the event naming any particular key.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
            QCoreApplication::sendEvent(&box, &press);
        }
        break;
    case Arrival::PlainPaste:
    // Redo pastes the text, then undoes and redoes that one step, so the text arrives through the
    // undo stack.
    case Arrival::Redo:
        data->setText(text);
        putOnClipboard(data);
        box.paste();
        // Both clipboard cases share the paste; only Redo goes on to the undo and redo.
        if (arrival == Arrival::Redo) {
            box.undo();
            box.redo();
        }
        return;
    case Arrival::HtmlPaste:
        // The text is wrapped in bold, so the pasted HTML brings its own format rather than taking
        // the caret's.
        data->setHtml(u"<b>%1</b>"_s.arg(text));
        putOnClipboard(data);
        box.paste();
        return;
    case Arrival::RtfPaste: {
        QTextDocument source;
        // Rtf::write of a plain QTextDocument gives RTF for the text, offered under the text/rtf
        // type.
        source.setPlainText(text);
        data->setData(u"text/rtf"_s, Rtf::write(source));
        putOnClipboard(data);
        box.paste();
        return;
    }
    case Arrival::InputMethod: {
        // A commit string with no preedit inserts the text in one event, as an input method
        // finishing a composition does.
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(&box, &commit);
        break;
    }
    case Arrival::Drop: {
        data->setText(text);
        // The drop point is the one pointOf finds for the caret position, so the text lands where
        // the caret stands.
        const QPoint at = pointOf(box, box.textCursor().position());
        QDragEnterEvent enterDrag(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        // Enter, move and drop go to the viewport in the order a real drag delivers them; each
        // event refers to data, which is only deleted once all three have been sent.
        QCoreApplication::sendEvent(box.viewport(), &enterDrag);
        QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box.viewport(), &move);
        QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box.viewport(), &drop);
        break;
    }
    case Arrival::Symbol:
        // replaceSelection inserts at the caret when nothing is selected.
        box.replaceSelection(text);
        break;
    }
    // Reached only by the cases that never handed data to the clipboard.
    delete data;
}

// A megabyte of hexadecimal digits with no break opportunity between them, as a pasted hash or a
// line of a log is.
QString unbrokenRun()
{
    // 1 << 20 is 1,048,576 characters; Qt::Uninitialized skips filling a string that the loop
    // overwrites in full.
    QString run(1 << 20, Qt::Uninitialized);
    for (qsizetype i = 0; i < run.size(); ++i)
        run[i] = QLatin1Char("0123456789abcdef"[(i * 7 + i / 16) % 16]);
    return run;
}

// The position where each line of the paragraph begins, laid out now if it is not yet.
QList<int> lineStarts(const QTextEdit &box, int paragraph = 0)
{
    // A default of 0 reads the first paragraph, the only one in the tests that pass no number.
    const QTextBlock block = box.document()->findBlockByNumber(paragraph);
    // The document layout lays blocks out lazily; asking for the block's bounding rectangle forces
    // this block to be laid out, so lineCount() and the lines it reports exist.
    box.document()->documentLayout()->blockBoundingRect(block);
    QList<int> starts;
    // textStart() is a position within the block, so the list for a block starts at 0.
    for (int i = 0; i < block.layout()->lineCount(); ++i)
        starts.append(block.layout()->lineAt(i).textStart());
    return starts;
}

// Whether every character of the body is on a line that ends within the box's wrap width.
bool showsEverything(const RichTextBox &box)
{
    // The document's text width is the width lines are wrapped to, set from the box's right margin
    // or viewport.
    const QTextDocument &document = *box.document();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // Called for its side effect only: it lays the block out before the layout's lines are
        // read.
        lineStarts(box, block.blockNumber());
        const QTextLayout &layout = *block.layout();
        int shown = 0;
        for (int i = 0; i < layout.lineCount(); ++i) {
            // A line whose natural width goes past the wrap width is not fully shown, even if all
            // its characters are on it.
            if (layout.lineAt(i).naturalTextWidth() > document.textWidth())
                return false;
            shown += layout.lineAt(i).textLength();
        }
        // block.length() counts the paragraph separator, which no line holds, so the lines must
        // cover exactly one character less.
        if (shown != block.length() - 1)
            return false;
    }
    return true;
}

bool shownAsPageBody(RichTextBox &box)
{
    // A fixed size keeps the wrap width and layout the same from run to run.
    box.resize(400, 300);
    box.setAsPageBody();
    box.show();
    // Returns false if the window is never exposed, so callers check it before measuring layout.
    return QTest::qWaitForWindowExposed(&box);
}

// Chinese and English sentences in one paragraph of the given length.
QString sentences(qsizetype length)
{
    // Mixes CJK sentences, which may break between characters, with English, which breaks at
    // spaces.
    const QString sentence
        = u"今天天气很好，我们去公园散步。The lake was calm and the willows green. "_s;
    // The sentence is 56 characters; for 20000 it is repeated 20000 / 56 + 1 = 358 times (20048
    // characters) and cut to 20000.
    return sentence.repeated(length / sentence.size() + 1).left(length);
}

// What the body stores for the text in one block per paragraph, as it stored any text before long
// paragraphs were held in pieces.
QByteArray storedAsWhole(const RichTextBox &box, const QString &text)
{
    // A single QTextDocument keeps the paragraph in one block; its RTF is what the box's RTF must
    // equal byte for byte.
    QTextDocument whole;
    // The default font ends up in the written RTF, so it must match the box's for the bytes to
    // compare equal.
    whole.setDefaultFont(box.document()->defaultFont());
    whole.setPlainText(text);
    // The returned bytes are compared as a whole, so any trace of the box's internal cuts in its
    // RTF makes the comparison fail.
    return Rtf::write(whole);
}

// The offset in the text of a position of a body holding one paragraph: a cut between pieces takes
// a position but is no character.
int offsetOf(const RichTextBox &box, int position)
{
    // Each block before the position's own adds one position for its cut: position 1500 in block 1
    // is offset 1499, and position 1000 in block 0 is offset 1000.
    return position - box.document()->findBlock(position).blockNumber();
}

QTextBlock piece(const RichTextBox &box, int number)
{
    // Piece numbers count the blocks the box has split one paragraph into; number 1 is the second
    // piece.
    return box.document()->findBlockByNumber(number);
}

} // namespace

// Each slot with a _data partner runs once per row that its partner adds; QTest::qExec calls the
// slots in the order they are declared.
class RichTextBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void plainTextIsEmptyOnlyWithoutCharacters();
    void rtfRoundTripKeepsEverything();
    void setRtfReplacesTheBody();
    void styleReadsTrueOnlyForTheWholeSelection_data();
    void styleReadsTrueOnlyForTheWholeSelection();
    void caretAttributesApplyToWhatIsTypedNext();
    void valuesApplyToTheSelection();
    void alignmentAppliesToSelectedParagraphs();
    void selectionTextIsReplacedOrInserted();
    void deleteForwardActsLikeTheDelKey();
    void rightMarginWrapsLines();
    void saveRtfWritesTheFileOrReportsFailure();
    void rightButtonReleaseIsSignalled();
    void copyAndPasteKeepPicturesAndFormatting();
    void pastedPictureIsInserted_data();
    void pastedPictureIsInserted();
    void insertPictureTakesOnlyPictures();
    void textBehindPicturesStaysText_data();
    void textBehindPicturesStaysText();
    void gifPicturesAnimateWhileShown_data();
    void gifPicturesAnimateWhileShown();
    void unbrokenRunIsShownAndKeptExactly_data();
    void unbrokenRunIsShownAndKeptExactly();
    void ordinaryTextWrapsAtWordEnds_data();
    void ordinaryTextWrapsAtWordEnds();
    void longParagraphIsEditedInPiecesAndKeptExactly_data();
    void longParagraphIsEditedInPiecesAndKeptExactly();
    void formatsAndAlignmentSpanPieces();
    void editsAtACutActOnTheText_data();
    void editsAtACutActOnTheText();
};

void RichTextBoxTest::plainTextIsEmptyOnlyWithoutCharacters()
{
    RichTextBox box;
    // An empty box reads as empty, with no paragraph separator in its plain text.
    QCOMPARE(box.toPlainText(), QString());

    // A lone space counts as content.
    box.replaceSelection(u" "_s);
    QCOMPARE(box.toPlainText(), u" "_s);

    // An empty byte array clears the body rather than failing, as setRtfReplacesTheBody checks.
    box.setRtf({});
    QCOMPARE(box.toPlainText(), QString());

    box.replaceSelection(u"第一段\n"_s);
    QCOMPARE(box.toPlainText(), u"第一段\n"_s);
    // Select all then Backspace removes the text and the paragraph break, leaving the body as
    // empty as it was at the start.
    box.selectAll();
    QTest::keyClick(&box, Qt::Key_Backspace);
    QCOMPARE(box.toPlainText(), QString());

    // A picture is content: a body holding only one is not empty.
    QVERIFY(box.insertPicture(TestPictures::encoded("PNG")));
    // The picture shows up in the plain text as U+FFFC, the object replacement character.
    QVERIFY(!box.toPlainText().isEmpty());
}

void RichTextBoxTest::rtfRoundTripKeepsEverything()
{
    RichTextBox box;
    // Formats set with nothing selected apply to the text inserted next, so each group of setters
    // styles the following replaceSelection.
    box.setSelectionFontName(u"宋体"_s);
    box.setSelectionFontSize(14);
    box.replaceSelection(u"标题 Title"_s);
    box.setParagraphAlignment(RichTextBox::Alignment::Centre);
    box.replaceSelection(u"\n"_s);
    box.setParagraphAlignment(RichTextBox::Alignment::Left);
    box.setSelectionFontSize(9);
    box.setStyle(RichTextBox::Style::Bold, true);
    box.replaceSelection(u"粗"_s);
    box.setStyle(RichTextBox::Style::Bold, false);
    box.setStyle(RichTextBox::Style::Italic, true);
    box.setStyle(RichTextBox::Style::Underline, true);
    box.replaceSelection(u"斜"_s);
    box.setStyle(RichTextBox::Style::Italic, false);
    box.setStyle(RichTextBox::Style::Underline, false);
    box.setStyle(RichTextBox::Style::StrikeOut, true);
    box.setSelectionColour(QColor(200, 10, 30));
    box.replaceSelection(u"删"_s);
    const QByteArray png = TestPictures::encoded("PNG");
    const QByteArray jpeg = TestPictures::encoded("JPEG");
    const QByteArray gif = TestPictures::animatedGif();
    QVERIFY(box.insertPicture(png));
    // The JPEG is given a display size of 48 by 32, checked after the round trip at its position.
    QVERIFY(box.insertPicture(jpeg, QSizeF(48, 32)));
    QVERIFY(box.insertPicture(gif));
    box.replaceSelection(u"\n右"_s);
    box.setParagraphAlignment(RichTextBox::Alignment::Right);

    RichTextBox copy;
    // The copy is filled only from the RTF, so every check below shows that the RTF carried it.
    QVERIFY(copy.setRtf(box.rtf()));
    QCOMPARE(copy.toPlainText(), box.toPlainText());
    QCOMPARE(picturesOf(*copy.document()), (QList<QByteArray> { png, jpeg, gif }));
    // Equal RTF shows that writing what was read produces the same bytes.
    QCOMPARE(copy.rtf(), box.rtf());

    select(copy, 0, 2);
    QCOMPARE(copy.selectionFontName(), u"宋体"_s);
    QCOMPARE(copy.selectionFontSize(), 14.0);
    QCOMPARE(copy.paragraphAlignment(), RichTextBox::Alignment::Centre);
    // The second paragraph holds 粗, 斜 and 删 at offsets 0 to 2, then the PNG, then the scaled JPEG
    // at offset 4.
    const int second = copy.document()->findBlockByNumber(1).position();
    select(copy, second, second + 1);
    QVERIFY(copy.hasStyle(RichTextBox::Style::Bold));
    QVERIFY(!copy.hasStyle(RichTextBox::Style::Italic));
    QCOMPARE(copy.paragraphAlignment(), RichTextBox::Alignment::Left);
    select(copy, second + 1, second + 2);
    QVERIFY(copy.hasStyle(RichTextBox::Style::Italic));
    QVERIFY(copy.hasStyle(RichTextBox::Style::Underline));
    QVERIFY(!copy.hasStyle(RichTextBox::Style::Bold));
    select(copy, second + 2, second + 3);
    QVERIFY(copy.hasStyle(RichTextBox::Style::StrikeOut));
    QCOMPARE(copy.selectionColour(), QColor(200, 10, 30));
    QCOMPARE(copy.document()->lastBlock().blockFormat().alignment(), Qt::AlignRight);
    // formatAt(second + 4) reads the JPEG's own format, which carries the stored width and height.
    const QTextImageFormat scaled = formatAt(copy, second + 4).toImageFormat();
    QCOMPARE(QSizeF(scaled.width(), scaled.height()), QSizeF(48, 32));
}

void RichTextBoxTest::setRtfReplacesTheBody()
{
    RichTextBox source;
    source.replaceSelection(u"新的一篇"_s);

    RichTextBox box;
    box.replaceSelection(u"旧的"_s);
    // setRtf drops the old text rather than adding to it.
    QVERIFY(box.setRtf(source.rtf()));
    QCOMPARE(box.toPlainText(), u"新的一篇"_s);
    // Loading an entry is not a step the user can undo.
    QVERIFY(!box.document()->isUndoAvailable());

    // An empty entry counts as valid RTF.
    QVERIFY(box.setRtf({}));
    QCOMPARE(box.toPlainText(), QString());

    // Bytes that are not RTF make setRtf return false.
    QVERIFY(!box.setRtf("not RTF at all"));
}

void RichTextBoxTest::styleReadsTrueOnlyForTheWholeSelection_data()
{
    QTest::addColumn<RichTextBox::Style>("style");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("has");

    // The body is "ab|CD|ef" with CD in the style, a picture after D.
    const QList<std::pair<const char *, RichTextBox::Style>> styles {
        { "bold", RichTextBox::Style::Bold },
        { "italic", RichTextBox::Style::Italic },
        { "underline", RichTextBox::Style::Underline },
        { "strike-through", RichTextBox::Style::StrikeOut },
    };
    for (const auto &[name, style] : styles) {
        // Positions: a 0, b 1, C 2, D 3, picture 4, e 5, f 6. The range 2 to 5 includes the
        // picture, which was inserted while the style was on.
        QTest::addRow("%s, inside", name) << style << 2 << 4 << true;
        QTest::addRow("%s, with the picture", name) << style << 2 << 5 << true;
        QTest::addRow("%s, one character more", name) << style << 1 << 4 << false;
        // The range 0 to 7 reaches the end of the body and includes the unstyled a, b, e and f.
        QTest::addRow("%s, everything", name) << style << 0 << 7 << false;
        QTest::addRow("%s, backwards", name) << style << 4 << 2 << true;
        // A caret with no selection reads the format of the character before it: D at 4 has the
        // style, b at 2 does not.
        QTest::addRow("%s, caret after it", name) << style << 4 << 4 << true;
        QTest::addRow("%s, caret before it", name) << style << 2 << 2 << false;
    }
}

void RichTextBoxTest::styleReadsTrueOnlyForTheWholeSelection()
{
    QFETCH(RichTextBox::Style, style);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, has);

    RichTextBox box;
    box.replaceSelection(u"ab"_s);
    box.setStyle(style, true);
    box.replaceSelection(u"CD"_s);
    QVERIFY(box.insertPicture(TestPictures::encoded("PNG")));
    // The style is turned off only after the picture, so the picture carries it like C and D.
    box.setStyle(style, false);
    box.replaceSelection(u"ef"_s);

    select(box, from, to);
    QCOMPARE(box.hasStyle(style), has);
}

void RichTextBoxTest::caretAttributesApplyToWhatIsTypedNext()
{
    RichTextBox box;
    // Key clicks only reach a shown, exposed widget.
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));

    box.setStyle(RichTextBox::Style::Bold, true);
    box.setSelectionFontName(u"黑体"_s);
    box.setSelectionFontSize(20);
    box.setSelectionColour(Qt::blue);
    // hasStyle reflects a style set at the caret before any text is typed.
    QVERIFY(box.hasStyle(RichTextBox::Style::Bold));
    QTest::keyClicks(&box, u"x"_s);
    box.setStyle(RichTextBox::Style::Bold, false);
    QVERIFY(!box.hasStyle(RichTextBox::Style::Bold));
    QTest::keyClicks(&box, u"y"_s);

    QCOMPARE(box.toPlainText(), u"xy"_s);
    const QTextCharFormat x = formatAt(box, 0);
    QCOMPARE(x.fontWeight(), int(QFont::Bold));
    QCOMPARE(x.font().family(), u"黑体"_s);
    QCOMPARE(x.fontPointSize(), 20.0);
    QCOMPARE(x.foreground().color(), QColor(Qt::blue));
    const QTextCharFormat y = formatAt(box, 1);
    QCOMPARE(y.fontWeight(), int(QFont::Normal));
    // Turning bold off leaves the other caret attributes, so y keeps the font chosen for x.
    QCOMPARE(y.font().family(), u"黑体"_s);
}

void RichTextBoxTest::valuesApplyToTheSelection()
{
    RichTextBox box;
    box.replaceSelection(u"一二三四"_s);
    // Selects 二 and 三 (positions 1 to 3).
    select(box, 1, 3);
    box.setSelectionFontName(u"楷体"_s);
    box.setSelectionFontSize(33);
    box.setSelectionColour(QColor(1, 2, 3));
    QCOMPARE(box.selectionFontName(), u"楷体"_s);
    QCOMPARE(box.selectionFontSize(), 33.0);
    QCOMPARE(box.selectionColour(), QColor(1, 2, 3));

    // A value that changes within the selection reads as at its start.
    select(box, 0, 4);
    // From position 0 the selection begins with unformatted text, so it reads the document's
    // default font family and the palette's text colour.
    QCOMPARE(box.selectionFontName(), box.document()->defaultFont().family());
    QCOMPARE(box.selectionColour(), box.palette().color(QPalette::Text));
    select(box, 2, 4);
    QCOMPARE(box.selectionFontName(), u"楷体"_s);

    // The characters outside the selection gain no font family or colour property; setting values
    // writes them only to the selected text.
    QCOMPARE(formatAt(box, 0).hasProperty(QTextFormat::FontFamilies), false);
    QCOMPARE(formatAt(box, 3).hasProperty(QTextFormat::ForegroundBrush), false);

    // A size of 0 changes nothing: the selected characters keep 33 points.
    box.setSelectionFontSize(0);
    QCOMPARE(formatAt(box, 2).fontPointSize(), 33.0);
}

void RichTextBoxTest::alignmentAppliesToSelectedParagraphs()
{
    RichTextBox box;
    // Positions: 一 0, break 1, 二 2, break 3, 三 4; the range 0 to 3 touches the first two
    // paragraphs.
    box.replaceSelection(u"一\n二\n三"_s);
    select(box, 0, 3);
    box.setParagraphAlignment(RichTextBox::Alignment::Centre);
    QCOMPARE(box.paragraphAlignment(), RichTextBox::Alignment::Centre);
    // The caret in the third paragraph reads that paragraph's own alignment, still left.
    select(box, 4, 4);
    QCOMPARE(box.paragraphAlignment(), RichTextBox::Alignment::Left);
    box.setParagraphAlignment(RichTextBox::Alignment::Right);

    const QTextDocument &document = *box.document();
    // Centre is stored as Qt::AlignHCenter.
    QCOMPARE(document.findBlockByNumber(0).blockFormat().alignment(), Qt::AlignHCenter);
    QCOMPARE(document.findBlockByNumber(1).blockFormat().alignment(), Qt::AlignHCenter);
    QCOMPARE(document.findBlockByNumber(2).blockFormat().alignment(), Qt::AlignRight);
    QCOMPARE(box.paragraphAlignment(), RichTextBox::Alignment::Right);
}

void RichTextBoxTest::selectionTextIsReplacedOrInserted()
{
    RichTextBox box;
    box.replaceSelection(u"甲乙\n丙丁"_s);
    // The selection 1 to 4 spans the paragraph break, which selectionText returns as \n.
    select(box, 1, 4);
    QCOMPARE(box.selectionText(), u"乙\n丙"_s);

    // Replacing joins the two paragraphs, since their break was selected.
    box.replaceSelection(u"⑩"_s);
    QCOMPARE(box.toPlainText(), u"甲⑩丁"_s);
    // After a replacement the caret follows the new text with nothing selected.
    QCOMPARE(box.selectionText(), QString());

    box.setStyle(RichTextBox::Style::Bold, true);
    // With nothing selected, ★ goes in at the caret (position 2) in the bold just set there.
    box.replaceSelection(u"★"_s);
    QCOMPARE(box.toPlainText(), u"甲⑩★丁"_s);
    QCOMPARE(formatAt(box, 2).fontWeight(), int(QFont::Bold));
}

void RichTextBoxTest::deleteForwardActsLikeTheDelKey()
{
    RichTextBox box;
    box.replaceSelection(u"abcdef"_s);
    select(box, 1, 3);
    // With a selection, deleteForward removes it ("bc") and leaves the caret at 1.
    box.deleteForward();
    QCOMPARE(box.toPlainText(), u"adef"_s);
    // With no selection, it removes the character after the caret, here d.
    box.deleteForward();
    QCOMPARE(box.toPlainText(), u"aef"_s);
    box.moveCursor(QTextCursor::End);
    // At the end of the body there is nothing after the caret, so nothing changes.
    box.deleteForward();
    QCOMPARE(box.toPlainText(), u"aef"_s);
    // One undo restores only the last deletion, putting d back.
    box.undo();
    QCOMPARE(box.toPlainText(), u"adef"_s);

    box.setReadOnly(true);
    box.selectAll();
    // A read-only box ignores the call, even with everything selected.
    box.deleteForward();
    QCOMPARE(box.toPlainText(), u"adef"_s);
}

void RichTextBoxTest::rightMarginWrapsLines()
{
    RichTextBox box;
    box.resize(500, 300);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // Twenty copies of an 8-character phrase form one paragraph of 160 characters, long enough to
    // wrap at any of the widths below.
    box.replaceSelection(u"一篇很长的日记，"_s.repeated(20));
    const auto widestLine = [&box] {
        QTextLayout *layout = box.document()->firstBlock().layout();
        qreal widest = 0;
        for (int i = 0; i < layout->lineCount(); ++i)
            widest = std::max(widest, layout->lineAt(i).naturalTextWidth());
        return widest;
    };

    // Lines must stay within the 200-pixel margin, yet be wider than 150, so the margin is used
    // and not some narrower width.
    box.setRightMargin(200);
    QVERIFY(widestLine() <= 200);
    QVERIFY(widestLine() > 150);

    // A loaded entry wraps the same way.
    QVERIFY(box.setRtf(box.rtf()));
    QVERIFY(widestLine() <= 200);

    // A margin of 0 wraps at the viewport instead: wider than 200, never wider than the viewport.
    box.setRightMargin(0);
    QVERIFY(widestLine() > 200);
    QVERIFY(widestLine() <= box.viewport()->width());
}

void RichTextBoxTest::saveRtfWritesTheFileOrReportsFailure()
{
    QTemporaryDir folder;
    RichTextBox box;
    box.replaceSelection(u"导出的文章"_s);
    QVERIFY(box.insertPicture(TestPictures::encoded("JPEG")));

    const QString path = folder.filePath(u"文章.rtf"_s);
    // An older file of 100,000 bytes, longer than the RTF, already sits at the path.
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(100000, 'x'));
    old.close();

    QVERIFY(box.saveRtf(path));
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // Only the RTF is read back, so saving replaced the old file instead of writing over its start
    // and leaving its tail.
    QCOMPARE(saved.readAll(), box.rtf());

    // A path in a folder that does not exist, and a path naming a folder, both make saveRtf return
    // false.
    QVERIFY(!box.saveRtf(folder.filePath(u"没有的文件夹/文章.rtf"_s)));
    QVERIFY(!box.saveRtf(folder.path()));
}

void RichTextBoxTest::rightButtonReleaseIsSignalled()
{
    RichTextBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QSignalSpy released(&box, &RichTextBox::rightButtonReleased);

    QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    // A left click does not emit the signal.
    QCOMPARE(released.size(), 0);
    QTest::mouseClick(box.viewport(), Qt::RightButton, {}, QPoint(10, 10));
    QCOMPARE(released.size(), 1);
    // The signal carries the release point in global coordinates, mapped from the viewport point
    // clicked.
    QCOMPARE(released.at(0).at(0).toPoint(), box.viewport()->mapToGlobal(QPoint(10, 10)));
}

void RichTextBoxTest::copyAndPasteKeepPicturesAndFormatting()
{
    const QByteArray jpeg = TestPictures::encoded("JPEG");
    const QByteArray gif = TestPictures::animatedGif();
    RichTextBox box;
    box.setStyle(RichTextBox::Style::Bold, true);
    box.replaceSelection(u"图"_s);
    QVERIFY(box.insertPicture(jpeg));
    QVERIFY(box.insertPicture(gif));
    box.setStyle(RichTextBox::Style::Bold, false);
    box.replaceSelection(u"文"_s);

    box.selectAll();
    box.copy();
    RichTextBox other;
    const QByteArray png = TestPictures::encoded("PNG");
    // The receiving box already holds a PNG, so the pasted pictures must keep their own images
    // next to one already there.
    QVERIFY(other.insertPicture(png));
    other.paste();
    // Positions in other: PNG 0, 图 1, JPEG 2, GIF 3, 文 4.
    QCOMPARE(other.toPlainText(), u"\uFFFC"_s + box.toPlainText());
    QCOMPARE(picturesOf(*other.document()), (QList<QByteArray> { png, jpeg, gif }));
    // Checks the pixels shown for each picture against its own bytes, not just that the bytes were
    // kept.
    QVERIFY(picturesShowTheirOwnImage(*other.document()));
    select(other, 1, 2);
    QVERIFY(other.hasStyle(RichTextBox::Style::Bold));
    select(other, 4, 5);
    QVERIFY(!other.hasStyle(RichTextBox::Style::Bold));

    // Selects the JPEG and the GIF (positions 1 to 3); cutting removes both from the body.
    select(box, 1, 3);
    box.cut();
    QCOMPARE(picturesOf(*box.document()), QList<QByteArray>());
    box.moveCursor(QTextCursor::End);
    box.paste();
    QCOMPARE(picturesOf(*box.document()), (QList<QByteArray> { jpeg, gif }));
    // Undo takes back only the paste, leaving the text that was left after the cut.
    box.undo();
    QCOMPARE(box.toPlainText(), u"图文"_s);
}

void RichTextBoxTest::pastedPictureIsInserted_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("PNG") << u"image/png"_s << TestPictures::encoded("PNG");
    QTest::newRow("JPEG kept as JPEG") << u"image/jpeg"_s << TestPictures::encoded("JPEG");
    QTest::newRow("GIF kept animated") << u"image/gif"_s << TestPictures::animatedGif();
}

void RichTextBoxTest::pastedPictureIsInserted()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, bytes);

    QMimeData data;
    data.setData(format, bytes);
    // A second copy goes on the clipboard, which takes ownership of it; data stays on the stack
    // for pasteFrom.
    auto *held = new QMimeData;
    held->setData(format, bytes);
    QApplication::clipboard()->setMimeData(held);

    // Data pasted without the clipboard lands exactly as the same data pasted from it.
    QByteArray fromClipboard;
    // The clipboard pass runs first, so fromClipboard is set before the direct pass compares with
    // it.
    for (const bool viaClipboard : { true, false }) {
        RichTextBox box;
        // The same lambda pastes either way, so both passes make the same edits.
        const auto paste = [&] { viaClipboard ? box.paste() : box.pasteFrom(data); };
        box.replaceSelection(u"左右"_s);
        // The caret sits between 左 and 右, with nothing selected.
        select(box, 1, 1);
        paste();
        QCOMPARE(picturesOf(*box.document()), QList<QByteArray> { bytes });
        QCOMPARE(box.toPlainText(), u"左\uFFFC右"_s);
        // After the paste the caret stands behind the picture, at position 2.
        QCOMPARE(box.textCursor().position(), 2);

        box.setReadOnly(true);
        // A read-only box takes no paste by either route, so there is still one picture.
        paste();
        QCOMPARE(picturesOf(*box.document()).size(), 1);
        if (viaClipboard)
            fromClipboard = box.rtf();
        else
            QCOMPARE(box.rtf(), fromClipboard);
    }
}

void RichTextBoxTest::insertPictureTakesOnlyPictures()
{
    RichTextBox box;
    box.replaceSelection(u"一二三"_s);
    select(box, 1, 2);
    // Bytes that do not decode as a picture are refused and leave the selected 二 in place.
    QVERIFY(!box.insertPicture("这不是图片"_ba));
    QCOMPARE(box.toPlainText(), u"一二三"_s);

    // A valid picture replaces the selection 二.
    QVERIFY(box.insertPicture(TestPictures::encoded("PNG")));
    QCOMPARE(box.toPlainText(), u"一\uFFFC三"_s);
    QTest::keyClicks(&box, u"x"_s);
    // Typed behind a picture, x is plain text; it takes neither an image format nor a picture of
    // its own.
    QVERIFY(!formatAt(box, 2).isImageFormat());
    QVERIFY(!DocumentPicture::picture(formatAt(box, 2)));

    // A picture from a program that offers no encoded form arrives as a PNG.
    QImage image(5, 5, QImage::Format_RGB32);
    image.fill(Qt::red);
    auto *data = new QMimeData;
    data->setImageData(image);
    QApplication::clipboard()->setMimeData(data);
    box.paste();
    const QList<QByteArray> pictures = picturesOf(*box.document());
    QCOMPARE(pictures.size(), 2);
    QCOMPARE(DocumentPicture::kindOf(pictures.at(1)), DocumentPicture::Kind::Png);
    QCOMPARE(QImage::fromData(pictures.at(1)).pixelColor(2, 2), QColor(Qt::red));

    // Word processors offer a picture of copied text beside the text: the text wins. The caret
    // comes back behind the picture from elsewhere, as a user's would.
    data = new QMimeData;
    data->setImageData(image);
    data->setText(u"文字"_s);
    QApplication::clipboard()->setMimeData(data);
    // The body is 一, picture, x, picture, 三, so Ctrl+End goes to 5 and Left to 4, just behind the
    // second picture.
    QTest::keyClick(&box, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(&box, Qt::Key_Left);
    QCOMPARE(box.textCursor().position(), 4);
    // With both text and image on offer, only the text is inserted.
    box.paste();
    QTextDocument saved;
    // Reading the written RTF shows what is stored, not only what the editor displays.
    QVERIFY(Rtf::read(box.rtf(), saved));
    QCOMPARE(picturesOf(saved).size(), 2);
    QCOMPARE(saved.toPlainText(), u"一\uFFFCx\uFFFC文字三"_s);
}

void RichTextBoxTest::textBehindPicturesStaysText_data()
{
    // Each string gives the pictures in order: P stands for a PNG and G for an animated GIF.
    QTest::addColumn<QString>("pictures"); // P a picture, G an emoticon; text goes behind the first
    QTest::addColumn<Arrival>("arrival");
    QTest::addColumn<Caret>("caret");

    const std::pair<const char *, QString> places[] = { { "after a picture", u"P"_s },
        { "after an emoticon", u"G"_s }, { "between two pictures", u"PP"_s } };
    const std::pair<const char *, Arrival> arrivals[] = { { "typed", Arrival::Typing },
        { "pasted as plain text", Arrival::PlainPaste }, { "pasted as HTML", Arrival::HtmlPaste },
        { "pasted as RTF", Arrival::RtfPaste }, { "from an input method", Arrival::InputMethod },
        { "dropped", Arrival::Drop }, { "from the symbol menu", Arrival::Symbol },
        { "pasted, undone and redone", Arrival::Redo } };
    // Ctrl+End where the caret already stands moves nothing, yet Qt gives the caret the format
    // before it, the picture's.
    const std::pair<const char *, Caret> carets[]
        = { { "Ctrl+End", Caret::CtrlEnd }, { "Ctrl+End in place", Caret::CtrlEndInPlace },
              { "a click", Caret::Click }, { "arrows", Caret::Arrows } };
    for (const auto &[place, pictures] : places) {
        for (const auto &[how, arrival] : arrivals) {
            for (const auto &[moved, caret] : carets) {
                // Ctrl+End where the caret already stands is only tried with one picture: with
                // two, the caret stops behind the second, not the first.
                if (caret != Caret::CtrlEndInPlace || pictures.size() == 1)
                    QTest::addRow("%s, %s, caret by %s", place, how, moved)
                        << pictures << arrival << caret;
            }
        }
    }
}

void RichTextBoxTest::textBehindPicturesStaysText()
{
    QFETCH(QString, pictures);
    QFETCH(Arrival, arrival);
    QFETCH(Caret, caret);
    RichTextBox box;
    box.resize(400, 300);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.setStyle(RichTextBox::Style::Bold, true);
    box.setSelectionFontName(u"宋体"_s);
    // "x" sets the format the text behind the picture is expected to continue.
    QTest::keyClicks(&box, u"x"_s);
    QTest::keyClick(&box, Qt::Key_Return);
    // The pictures are inserted in the second paragraph, starting at position 2.
    for (const QChar kind : pictures)
        QVERIFY(box.insertPicture(
            kind == u'G' ? TestPictures::animatedGif() : TestPictures::encoded("PNG")));

    // Away, and back behind the first picture: "x", the paragraph break, the picture.
    constexpr int behindFirst = 3;
    // Moving to the start first makes each way of moving the caret travel there; only the in-place
    // case skips it.
    if (caret != Caret::CtrlEndInPlace)
        QTest::keyClick(&box, Qt::Key_Home, Qt::ControlModifier);
    switch (caret) {
    case Caret::CtrlEnd:
    case Caret::CtrlEndInPlace:
        QTest::keyClick(&box, Qt::Key_End, Qt::ControlModifier);
        // Ctrl+End stops after the last picture; each extra picture needs one Left to get back
        // behind the first.
        for (qsizetype more = pictures.size(); more > 1; --more)
            QTest::keyClick(&box, Qt::Key_Left);
        break;
    case Caret::Click:
        QTest::mouseClick(
            box.viewport(), Qt::LeftButton, Qt::NoModifier, pointOf(box, behindFirst));
        break;
    case Caret::Arrows:
        for (int step = 0; step < behindFirst; ++step)
            QTest::keyClick(&box, Qt::Key_Right);
        break;
    }
    QCOMPARE(box.textCursor().position(), behindFirst);

    const QString text = u"abc表情"_s;
    enter(box, arrival, text);

    // In the editor only object characters carry a picture's format…
    TextFragments::forEach(
        *box.document(), 0, box.document()->characterCount(), [](const QTextFragment &fragment) {
            if (fragment.charFormat().isImageFormat())
                QVERIFY(
                    fragment.text().count(QChar::ObjectReplacementCharacter) == fragment.length());
        });
    // …text that takes the caret's format continues in that of the text before the picture…
    if (arrival != Arrival::HtmlPaste && arrival != Arrival::RtfPaste) {
        QVERIFY(formatAt(box, behindFirst).fontWeight() == QFont::Bold);
        QCOMPARE(formatAt(box, behindFirst).fontFamilies().toStringList(), { u"宋体"_s });
    }
    // …and the stored body holds the text as text, the pictures once each.
    QTextDocument saved;
    QVERIFY(Rtf::read(box.rtf(), saved));
    QCOMPARE(picturesOf(saved).size(), pictures.size());
    // The stored body is "x", the break and one U+FFFC per picture; the text must sit at position
    // 3, right after the first picture.
    QString expected = u"x\n"_s + QString(pictures.size(), QChar::ObjectReplacementCharacter);
    expected.insert(behindFirst, text);
    QCOMPARE(saved.toPlainText(), expected);
}

void RichTextBoxTest::gifPicturesAnimateWhileShown_data()
{
    QTest::addColumn<bool>("loopForever");
    QTest::newRow("looping") << true;
    QTest::newRow("playing once") << false;
}

void RichTextBoxTest::gifPicturesAnimateWhileShown()
{
    QFETCH(bool, loopForever);
    RichTextBox box;
    // The two GIFs are inserted before the box is shown, so nothing plays yet.
    QVERIFY(box.insertPicture(TestPictures::animatedGif(2, loopForever)));
    QVERIFY(box.insertPicture(TestPictures::animatedGif(1)));
    QCOMPARE(box.playingAnimations(), 0);

    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // Once shown, one animation is playing.
    QCOMPARE(box.playingAnimations(), 1);
    const QUrl name = firstPictureName(*box.document());
    const auto frameColour = [&] {
        const QVariant resource = box.document()->resource(QTextDocument::ImageResource, name);
        return qvariant_cast<QImage>(resource).pixelColor(0, 0);
    };
    // An emoticon keeps moving, even one whose file asks to be played once.
    for (int pass = 0; pass < 3; ++pass) {
        QTRY_COMPARE(frameColour(), QColor(Qt::white));
        QTRY_COMPARE(frameColour(), QColor(Qt::black));
    }

    box.hide();
    // Hiding the box stops the animation, and showing it again restarts it.
    QCOMPARE(box.playingAnimations(), 0);
    box.show();
    QCOMPARE(box.playingAnimations(), 1);

    // A loaded entry brings its own emoticons and stops those of the previous one.
    const QByteArray withEmoticon = box.rtf();
    // Loading an empty entry stops the previous entry's animation; loading one that holds an
    // emoticon starts it again.
    QVERIFY(box.setRtf({}));
    QCOMPARE(box.playingAnimations(), 0);
    QVERIFY(box.setRtf(withEmoticon));
    QCOMPARE(box.playingAnimations(), 1);

    box.selectAll();
    box.deleteForward();
    // QTRY_COMPARE waits, as the count may only drop after the event loop has run.
    QTRY_COMPARE(box.playingAnimations(), 0);
    box.undo();
    // Undo brings the picture back and starts its animation again.
    QCOMPARE(box.playingAnimations(), 1);
}

void RichTextBoxTest::unbrokenRunIsShownAndKeptExactly_data()
{
    QTest::addColumn<Arrival>("arrival");
    QTest::newRow("pasted as plain text") << Arrival::PlainPaste;
    QTest::newRow("pasted as RTF") << Arrival::RtfPaste;
    QTest::newRow("dropped") << Arrival::Drop;
    QTest::newRow("pasted, undone and redone") << Arrival::Redo;
}

// Such a run took Qt's line breaking minutes; whatever lets it wrap must not change the text.
void RichTextBoxTest::unbrokenRunIsShownAndKeptExactly()
{
    QFETCH(Arrival, arrival);
    const QString run = unbrokenRun();
    RichTextBox writer;
    QVERIFY(shownAsPageBody(writer));
    enter(writer, arrival, run);
    // QVERIFY instead of QCOMPARE, since a failed QCOMPARE would print megabyte strings.
    QVERIFY(writer.toPlainText() == run);
    QVERIFY(showsEverything(writer));

    QTextCursor caret = writer.textCursor();
    // The midpoint is a position, not an offset, once the run is held in pieces.
    caret.setPosition(int(run.size() / 2));
    writer.setTextCursor(caret);
    QTest::keyClicks(&writer, u"x"_s);
    // The run holds no x; a position is no offset in the text where a paragraph is held in pieces.
    const QString typed = writer.toPlainText();
    // The run has no x, so the body must be one character longer and equal to the run with the x
    // taken out, wherever the x landed.
    QVERIFY(typed.size() == run.size() + 1 && QString(typed).remove(u'x') == run);
    QTest::keyClick(&writer, Qt::Key_Backspace);
    QVERIFY(writer.toPlainText() == run);

    writer.selectAll();
    writer.copy();
    // Copying the whole body gives the run unchanged, with no breaks at the cuts.
    QVERIFY(QApplication::clipboard()->text() == run);

    RichTextBox reader;
    QVERIFY(shownAsPageBody(reader));
    QVERIFY(reader.setRtf(writer.rtf()));
    QVERIFY(reader.toPlainText() == run);
    QVERIFY(showsEverything(reader));
    // The reader writes the same RTF as the writer it was loaded from.
    QVERIFY(reader.rtf() == writer.rtf());
}

void RichTextBoxTest::ordinaryTextWrapsAtWordEnds_data()
{
    QTest::addColumn<QString>("paragraph");
    QTest::newRow("English")
        << u"The quick brown fox jumps over the lazy dog, then naps. "_s.repeated(6);
    QTest::newRow("Chinese") << u"今天天气很好，我们去公园散步，看见湖边的柳树发芽了。"_s.repeated(
        5);
    QTest::newRow("mixed")
        << u"下午读了 Structure and Interpretation 的第三章，很有意思。"_s.repeated(5);
}

// Lines break where Qt's own word wrap breaks them, and again once a long unbroken run has been
// in the body and is gone.
void RichTextBoxTest::ordinaryTextWrapsAtWordEnds()
{
    QFETCH(QString, paragraph);
    // A plain QTextEdit wrapping at a fixed 300 pixels gives the reference line breaks.
    QTextEdit plain;
    plain.setLineWrapMode(QTextEdit::FixedPixelWidth);
    plain.setLineWrapColumnOrWidth(300);
    plain.setPlainText(paragraph);
    const QList<int> wordWrapped = lineStarts(plain);
    // More than two lines make sure wrapping is really exercised.
    QVERIFY(wordWrapped.size() > 2);

    RichTextBox box;
    // The same 300-pixel width, so the box must break at the same positions.
    box.setRightMargin(300);
    box.replaceSelection(paragraph);
    QCOMPARE(lineStarts(box), wordWrapped);

    // The run goes into a new paragraph after the ordinary one.
    box.replaceSelection(u"\n"_s);
    enter(box, Arrival::PlainPaste, unbrokenRun());
    QVERIFY(showsEverything(box));
    box.undo();
    // After the undo the ordinary paragraph must wrap as before; QTRY_COMPARE waits for any
    // deferred layout.
    QTRY_COMPARE(lineStarts(box), wordWrapped);
}

void RichTextBoxTest::longParagraphIsEditedInPiecesAndKeptExactly_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("a megabyte without a break opportunity") << unbrokenRun();
    QTest::newRow("a megabyte of sentences") << sentences(1 << 20);
}

// Qt lays a paragraph out whole at every keystroke; the body holds a long one in pieces, which
// nothing that leaves the body may show: not the text, the RTF, a copy or an undo step.
void RichTextBoxTest::longParagraphIsEditedInPiecesAndKeptExactly()
{
    QFETCH(QString, text);
    RichTextBox box;
    QVERIFY(shownAsPageBody(box));
    enter(box, Arrival::PlainPaste, text);
    // More than 100 blocks show the megabyte paragraph was split into pieces.
    QVERIFY(box.document()->blockCount() > 100);
    const QByteArray stored = storedAsWhole(box, text);
    QVERIFY(box.toPlainText() == text);
    QVERIFY(box.rtf() == stored);

    // At the start of a piece: a letter typed, and a Backspace, each undone.
    const int cut = piece(box, box.document()->blockCount() / 2).position();
    const int at = offsetOf(box, cut);
    select(box, cut, cut);
    QTest::keyClicks(&box, u"x"_s);
    QVERIFY(box.toPlainText() == QString(text).insert(at, u'x'));
    QVERIFY(box.rtf() == storedAsWhole(box, QString(text).insert(at, u'x')));
    box.undo();
    select(box, cut, cut);
    QTest::keyClick(&box, Qt::Key_Backspace);
    // Backspace at a cut removes the character before it, at offset at - 1, and not the cut.
    QVERIFY(box.toPlainText() == QString(text).remove(at - 1, 1));
    box.undo();
    QVERIFY(box.toPlainText() == text);
    QVERIFY(box.rtf() == stored);

    box.selectAll();
    box.copy();
    QVERIFY(QApplication::clipboard()->text() == text);
    QVERIFY(QApplication::clipboard()->mimeData()->data(u"text/rtf"_s) == stored);
    // selectionText of the whole body also has no trace of the cuts.
    QVERIFY(box.selectionText() == text);

    // The paste and its cutting are one step.
    box.undo();
    QCOMPARE(box.toPlainText(), QString());
    box.redo();
    QVERIFY(box.rtf() == stored);

    RichTextBox reader;
    QVERIFY(reader.setRtf(stored));
    QVERIFY(reader.document()->blockCount() > 100);
    // A loaded long paragraph is split as well, and the splitting is no undo step.
    QVERIFY(!reader.document()->isUndoAvailable());
    QVERIFY(reader.toPlainText() == text);
    QVERIFY(reader.rtf() == stored);
}

void RichTextBoxTest::formatsAndAlignmentSpanPieces()
{
    const QString text = sentences(20000);
    RichTextBox box;
    box.replaceSelection(text);
    // The first cut must lie more than 1000 characters in, and there must be at least four pieces
    // so that piece 3 exists.
    const int cut = piece(box, 1).position();
    QVERIFY(cut > 1000 && box.document()->blockCount() > 3);

    // The 10 positions from cut - 5 to cut + 5 include the cut, so they hold only 9 characters.
    select(box, cut - 5, cut + 5);
    box.setStyle(RichTextBox::Style::Bold, true);
    box.setSelectionColour(QColor(200, 10, 30));
    select(box, piece(box, 3).position() + 1, piece(box, 3).position() + 1);
    // A caret inside piece 3 centres the one paragraph, so every piece must be centred.
    box.setParagraphAlignment(RichTextBox::Alignment::Centre);

    // The same text and formats in one block.
    QTextDocument whole;
    whole.setDefaultFont(box.document()->defaultFont());
    whole.setPlainText(text);
    QTextCursor formatted(&whole);
    formatted.setPosition(cut - 5);
    // In the single block the same 9 characters run from offset cut - 5 to cut + 4, as no position
    // before the cut is shifted.
    formatted.setPosition(cut + 4, QTextCursor::KeepAnchor);
    QTextCharFormat boldRed;
    boldRed.setFontWeight(QFont::Bold);
    boldRed.setForeground(QColor(200, 10, 30));
    formatted.mergeCharFormat(boldRed);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    // The whole text is one paragraph, so merging the block format centres all of it.
    formatted.mergeBlockFormat(centred);
    QCOMPARE(box.rtf(), Rtf::write(whole));

    RichTextBox reader;
    QVERIFY(reader.setRtf(box.rtf()));
    QCOMPARE(reader.document()->blockCount(), box.document()->blockCount());
    for (QTextBlock block = reader.document()->begin(); block.isValid(); block = block.next())
        QCOMPARE(block.blockFormat().alignment(), Qt::AlignHCenter);
    select(reader, cut - 5, cut + 5);
    QVERIFY(reader.hasStyle(RichTextBox::Style::Bold));
    QCOMPARE(reader.selectionColour(), QColor(200, 10, 30));
    QCOMPARE(reader.rtf(), box.rtf());
}

// Each value is an edit made next to the first cut between pieces.
enum class CutEdit { EnterInside, EnterAtCut, EnterBeforeCut, Backspace, Delete, DeletePiece };

void RichTextBoxTest::editsAtACutActOnTheText_data()
{
    QTest::addColumn<CutEdit>("edit");
    QTest::newRow("Enter inside a piece") << CutEdit::EnterInside;
    QTest::newRow("Enter at the start of a piece") << CutEdit::EnterAtCut;
    QTest::newRow("Enter at the end of a piece") << CutEdit::EnterBeforeCut;
    QTest::newRow("Backspace at the start of a piece") << CutEdit::Backspace;
    QTest::newRow("Delete at the end of a piece") << CutEdit::Delete;
    QTest::newRow("a whole piece deleted") << CutEdit::DeletePiece;
}

// An edit next to a cut does to the text what it would do without the cut, leaves no empty line
// that is not in the text, and is undone in one step.
void RichTextBoxTest::editsAtACutActOnTheText()
{
    QFETCH(CutEdit, edit);
    const QString text = sentences(10000);
    RichTextBox box;
    box.replaceSelection(text);
    const QTextBlock second = piece(box, 1);
    const int cut = second.position();
    // Block 0 holds offsets 0 to cut - 1, so at is cut - 1.
    const int at = offsetOf(box, cut);
    QString expected = text;
    switch (edit) {
    case CutEdit::EnterInside:
        // Ten positions into the second piece is offset at + 10.
        select(box, cut + 10, cut + 10);
        QTest::keyClick(&box, Qt::Key_Return);
        expected.insert(at + 10, u'\n');
        break;
    case CutEdit::EnterAtCut:
    case CutEdit::EnterBeforeCut: {
        // Position cut - 1 ends the first piece; it and the cut are both offset at in the text, so
        // both break the text there.
        const int caret = edit == CutEdit::EnterAtCut ? cut : cut - 1;
        select(box, caret, caret);
        QTest::keyClick(&box, Qt::Key_Return);
        expected.insert(at, u'\n');
        break;
    }
    case CutEdit::Backspace:
        select(box, cut, cut);
        QTest::keyClick(&box, Qt::Key_Backspace);
        // Backspace at the cut removes the last character of the first piece.
        expected.remove(at - 1, 1);
        break;
    case CutEdit::Delete:
        select(box, cut - 1, cut - 1);
        box.deleteForward();
        // Delete at the end of the first piece removes the first character of the second.
        expected.remove(at, 1);
        break;
    case CutEdit::DeletePiece: {
        // A block's length counts the cut that ends it, so subtracting one leaves only its
        // characters.
        const int length = second.length() - 1;
        select(box, cut, cut + length);
        QTest::keyClick(&box, Qt::Key_Delete);
        expected.remove(at, length);
        break;
    }
    }
    QCOMPARE(box.toPlainText(), expected);
    QCOMPARE(box.rtf(), storedAsWhole(box, expected));
    // Every block must keep at least one character; a block of length 1 would show an empty line
    // that is not in the text.
    for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next())
        QVERIFY(block.length() > 1);

    // One undo must restore the whole text.
    box.undo();
    QCOMPARE(box.toPlainText(), text);
    QCOMPARE(box.rtf(), storedAsWhole(box, text));
}

// QTEST_MAIN creates the QApplication that the widgets and clipboard need, then runs every slot.
QTEST_MAIN(RichTextBoxTest)
#include "tst_RichTextBox.moc"
