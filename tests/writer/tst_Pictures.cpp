/*
 * Tests picture and emoticon insertion in the writer, driving it as a user would through its
 * command buttons, the scripted prompter and the keyboard. Each test builds a Fixture, which owns
 * a throwaway application folder, the diary store, the settings and a writer wired to them.
 * Fixture::choose queues the prompter's answer before it clicks a button, so the file dialog that
 * the click opens is answered at once. Generated JPEGs, BMPs and GIFs go through the writer's own
 * path, and the results are read back from the body's QTextDocument. Some tests then save the
 * entry and reopen it in the reader or reload its RTF.
 */
#include "format/DocumentPicture.h"
#include "format/Rtf.h"
#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/RichTextBox.h"
#include "reader/ReaderWindow.h"
#include "settings/SettingsFile.h"
#include "storage/DatabaseKey.h"
#include "storage/DiaryStore.h"
#include "storage/RecoveryWriter.h"
#include "support/FixedClock.h"
#include "support/RecordingSoundPlayer.h"
#include "support/ScriptedPrompter.h"
#include "support/TempAppFolder.h"
#include "support/TestPictures.h"
#include "writer/PictureInserter.h"
#include "writer/WriterWindow.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QtEndian>

using namespace Qt::Literals::StringLiterals;

namespace {

// The exact refusal text the picture command shows. Tests compare it to the prompter's recorded
// messages.
const QString pictureFailure = u"该文件不是图片文件或者已损坏"_s;
// The refusal text of the emoticon command (Command15), which is worded differently from the
// picture one.
const QString emoticonFailure = u"该文件不是QQ表情文件或者已损坏"_s;

// One picture found in a document: its stored kind and bytes, and the display size its image
// format states.
struct ShownPicture
{
    DocumentPicture::Kind kind;
    QByteArray bytes;
    QSizeF size;
};

// Walks every fragment of every block. Only fragments whose image format DocumentPicture
// recognises count, so ordinary text and unknown images are skipped. Order follows the document.
QList<ShownPicture> picturesIn(const QTextDocument &document)
{
    QList<ShownPicture> found;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextImageFormat format = it.fragment().charFormat().toImageFormat();
            if (const auto picture = DocumentPicture::picture(format))
                found.append(
                    { picture->kind, picture->bytes, { format.width(), format.height() } });
        }
    }
    return found;
}

// A fresh application folder, diary and writer, with files the user can choose from.
class Fixture
{
public:
    // missingImageFormats: the picture formats start-up found no way to read.
    explicit Fixture(const QStringList &missingImageFormats = {})
        : clock(QDateTime(QDate(2026, 3, 5), QTime(9, 30, 0)))
        , store(folder.paths().database(), DatabaseKey::builtIn())
    {
        // Built last in the body, once every service it is given already exists. Members are
        // destroyed in reverse order of declaration, so the writer goes before them.
        writer = std::make_unique<WriterWindow>(WriterServices {
            folder.paths(), settings, store, prompter, clock, recovery, missingImageFormats });
        // Keeps a close, such as after saving, from deleting the window that the unique_ptr still
        // owns.
        writer->setAttribute(Qt::WA_DeleteOnClose, false);
    }

    // Puts a file in the application folder and returns its path, ready to be queued as the
    // dialog's answer. The name alone does not make the content a picture.
    QString file(const QString &name, const QByteArray &bytes) const
    {
        const QString path = folder.paths().folder() + u'/' + name;
        folder.writeFile(path, bytes);
        return path;
    }

    // The answer is queued first because the click opens the prompt and reads it straight away. A
    // nullopt answer acts as the user cancelling the dialog.
    void choose(const std::optional<QString> &path, const QString &command)
    {
        prompter.queueFile(path);
        writer->findChild<QPushButton *>(command)->click();
    }

    RichTextBox &body() const { return writer->body(); }
    QList<ShownPicture> pictures() const { return picturesIn(*body().document()); }

    // Declared first because settings, recovery and store are built from its paths.
    TempAppFolder folder;
    SettingsFile settings { folder.paths().settings() };
    RecoveryWriter recovery { folder.paths().database(), DatabaseKey::builtIn() };
    ScriptedPrompter prompter;
    FixedClock clock;
    DiaryStore store;
    std::unique_ptr<WriterWindow> writer;
};

// Red runs from 0 towards 255 across the width and green down the height, with blue fixed at 128.
// The integer division keeps each channel below 255.
QImage gradient(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x * 255 / size.width(), y * 255 / size.height(), 128));
    }
    return image;
}

// Stores the resolution in dots per metre, as QImage does. For 96 dpi, 96 / 0.0254 is about
// 3779.5, which rounds to 3780.
QByteArray jpeg(QSize size, int dotsPerInch = 96)
{
    const int dotsPerMetre = qRound(dotsPerInch / 0.0254);
    QImage image = gradient(size);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// Each int becomes one byte. Values above 255 wrap, so callers pass bytes only.
QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (const int value : values)
        bytes += char(value);
    return bytes;
}

// A colour JPEG of a camera's size, every block of it mid grey. Encoding a real one would hold
// hundreds of megabytes and take seconds; this one is written directly: each Huffman table holds
// a single one-bit code, for a DC difference of nothing and for the end of a block, so every
// block is two zero bits.
QByteArray uniformJpeg(QSize size)
{
    // A JPEG segment is a marker, then a big-endian length that counts itself but not the marker,
    // then the body.
    const auto segment = [](int marker, const QByteArray &body) {
        const int length = int(body.size()) + 2;
        return bytesOf({ 0xff, marker, length >> 8, length & 0xff }) + body;
    };
    const int width = size.width();
    const int height = size.height();
    // Baseline frame header: 8-bit samples, height and width as two bytes each, then three
    // components.
    QByteArray frame = bytesOf({ 8, height >> 8, height & 0xff, width >> 8, width & 0xff, 3 });
    QByteArray scan = bytesOf({ 3 });
    for (const int component : { 1, 2, 3 }) {
        // Each component samples at 1×1 and uses quantisation table 0. In the scan, it uses DC and
        // AC Huffman tables 0.
        frame += bytesOf({ component, 0x11, 0 });
        scan += bytesOf({ component, 0 });
    }
    // The scan covers coefficients 0 to 63 with no successive approximation, as a baseline scan
    // must.
    scan += bytesOf({ 0, 63, 0 });
    QByteArray bytes = bytesOf({ 0xff, 0xd8 });
    // One 8-bit quantisation table with every entry 1. A zero DC becomes 128 after the level
    // shift, in luma and chroma alike, hence the mid grey.
    bytes += segment(0xdb, bytesOf({ 0 }) + QByteArray(64, char(1)));
    bytes += segment(0xc0, frame);
    // Class 0x00 is the DC table and 0x10 the AC table. Each holds one code of length one for
    // symbol 0.
    for (const int table : { 0x00, 0x10 })
        bytes += segment(0xc4, bytesOf({ table, 1 }) + QByteArray(16, char(0)));
    bytes += segment(0xda, scan);
    // Whole 8×8 blocks per component. For 11648 × 8736 this gives 1456 × 1092 × 3 = 4,769,856
    // blocks, 9,539,712 bits and 1,192,464 zero bytes of scan data.
    const qint64 blocks = qint64((width + 7) / 8) * ((height + 7) / 8) * 3;
    bytes += QByteArray((blocks * 2 + 7) / 8, char(0));
    return bytes + bytesOf({ 0xff, 0xd9 });
}

// The width of the writer's page body inside its margins.
int writingWidth(const RichTextBox &body)
{
    // The wrap width less the document margin on both sides. The margin is rounded up first, so a
    // fractional margin never leaves the width too wide.
    return body.lineWrapColumnOrWidth() - 2 * int(std::ceil(body.document()->documentMargin()));
}

// The three ways text reaches the editor, and the same insert can take a different path through
// each.
enum class Arrival { Typing, InputMethod, Paste };

// Text entered at the caret as a user enters it.
void enter(RichTextBox &body, Arrival arrival, const QString &text)
{
    // Typing sends one key event per character, an input method commits the whole string in one
    // event, and Paste goes through the clipboard, whose text it replaces.
    switch (arrival) {
    case Arrival::Typing:
        QTest::keyClicks(&body, text);
        break;
    case Arrival::InputMethod: {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(&body, &commit);
        break;
    }
    case Arrival::Paste:
        QApplication::clipboard()->setText(text);
        QTest::keyClick(&body, Qt::Key_V, Qt::ControlModifier);
        break;
    }
}

// The font family of the character before the position.
QString familyBehind(const QTextDocument &document, int position)
{
    // A QTextCursor needs a non-const document. Only the cursor's format is read here, so nothing
    // changes.
    QTextCursor cursor(const_cast<QTextDocument *>(&document));
    cursor.setPosition(position);
    // charFormat() describes the character just before the cursor. It yields an empty string when
    // no family is set.
    return cursor.charFormat().fontFamilies().toStringList().value(0);
}

QString familyAtEnd(const QTextDocument &document)
{
    // characterCount() includes the final paragraph separator, so one less is the position behind
    // the last visible character.
    return familyBehind(document, document.characterCount() - 1);
}

} // namespace

// Every slot here goes through the Command20 picture button or the Command15 emoticon button.
class PictureInserterTest : public QObject
{
    Q_OBJECT

private slots:
    void smallPictureIsPastedAtItsOwnSize_data();
    void smallPictureIsPastedAtItsOwnSize();
    void widePictureIsScaledToTheWritingWidth_data();
    void widePictureIsScaledToTheWritingWidth();
    void widthIsDecidedInShownPixels_data();
    void widthIsDecidedInShownPixels();
    void hugeCameraPictureIsScaledWhileDecoded();
    void scaledPictureDoesNotOutliveTheCommand_data();
    void scaledPictureDoesNotOutliveTheCommand();
    void clipboardIsLeftAsItWas_data();
    void clipboardIsLeftAsItWas();
    void pictureReplacesTheSelection();
    void unreadableFilesAreRefused_data();
    void unreadableFilesAreRefused();
    void missingComponentIsNamed_data();
    void missingComponentIsNamed();
    void cancelChangesNothing();
    void emoticonIsSavedAndStillAnimatesInTheReader();
    void textBehindAPictureKeepsItsTypeface_data();
    void textBehindAPictureKeepsItsTypeface();
};

void PictureInserterTest::smallPictureIsPastedAtItsOwnSize_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<DocumentPicture::Kind>("kind");
    QTest::addColumn<QSize>("size");
    QTest::newRow("JPEG kept as it is")
        << jpeg({ 100, 60 }) << DocumentPicture::Kind::Jpeg << QSize(100, 60);
    // 239 pixels fits under the 383-pixel writing width by itself. The assertions show a non-JPEG
    // file is stored re-encoded as PNG, even though the file is named .jpg.
    QTest::newRow("BMP just under the limit, stored as PNG") << TestPictures::encoded(
        "BMP", { 239, 60 }) << DocumentPicture::Kind::Png << QSize(239, 60);
}

void PictureInserterTest::smallPictureIsPastedAtItsOwnSize()
{
    QFETCH(QByteArray, bytes);
    QFETCH(DocumentPicture::Kind, kind);
    QFETCH(QSize, size);
    Fixture f;
    f.body().setPlainText(u"前后"_s);
    // Puts the caret between the two characters, so the picture must land in the middle.
    QTextCursor caret = f.body().textCursor();
    caret.setPosition(1);
    f.body().setTextCursor(caret);

    f.choose(f.file(u"small.jpg"_s, bytes), u"Command20"_s);

    // The first prompt must be an open-file dialog with exactly this title and filter.
    QCOMPARE(f.prompter.prompts().constFirst(),
        (ScriptedPrompter::Prompt { ScriptedPrompter::Dialog::OpenFile, u"打开图片文件"_s,
            u"图片文件(bmp、jpg)|*.bmp;*.jpg|"_s, {} }));
    QVERIFY(f.prompter.messages().isEmpty());
    const auto pictures = f.pictures();
    QCOMPARE(pictures.size(), 1);
    QCOMPARE(pictures[0].kind, kind);
    // Only a JPEG is expected byte for byte. Other formats are re-encoded, so only their size is
    // checked.
    if (kind == DocumentPicture::Kind::Jpeg)
        QCOMPARE(pictures[0].bytes, bytes);
    QCOMPARE(DocumentPicture::naturalSize(pictures[0].bytes), size);
    // The picture occupies one object-replacement character at the caret.
    QCOMPARE(f.body().toPlainText(), u"前\uFFFC后"_s);
    // A picture that needs no scaling never creates the scaled copy.
    QVERIFY(!QFileInfo::exists(f.folder.paths().scaledPicture()));
}

void PictureInserterTest::widePictureIsScaledToTheWritingWidth_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<DocumentPicture::Kind>("kind");
    // Both are twice as wide as high. They are scaled to 383 wide and 383 / 2.0 = 191.5, which
    // qRound makes 192.
    QTest::newRow("JPEG photo stays JPEG") << jpeg({ 1000, 500 }) << DocumentPicture::Kind::Jpeg;
    QTest::newRow("BMP") << TestPictures::encoded("BMP", { 800, 400 })
                         << DocumentPicture::Kind::Png;
}

void PictureInserterTest::widePictureIsScaledToTheWritingWidth()
{
    QFETCH(QByteArray, bytes);
    QFETCH(DocumentPicture::Kind, kind);
    Fixture f;
    f.choose(f.file(u"wide.jpg"_s, bytes), u"Command20"_s);

    QVERIFY(f.prompter.messages().isEmpty());
    const auto pictures = f.pictures();
    QCOMPARE(pictures.size(), 1);
    QCOMPARE(pictures[0].kind, kind);
    const int width = writingWidth(f.body());
    QCOMPARE(DocumentPicture::naturalSize(pictures[0].bytes), QSize(width, qRound(width / 2.0)));
    // Wider than the page's text column would run under its frame.
    QVERIFY(width < f.body().width());
}

// The editor shows a picture one screen pixel for each of its pixels, whatever resolution its file
// states: the picture's pixels decide whether it fits the writing width.
void PictureInserterTest::widthIsDecidedInShownPixels_data()
{
    QTest::addColumn<int>("dotsPerInch");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("shown");
    // Worked cases at the 383-pixel width: 1149 × 300 becomes 383 × 100. 384 × 192 becomes 383 ×
    // 191.5, rounded to 192. 748 × 374 gives 191.5, or 192, while 749 × 374 gives 191.2, or 191.
    // The dpi never changes the outcome.
    const struct
    {
        int dotsPerInch;
        QSize size;
        QSize shown;
    } cases[] = {
        { 72, { 179, 100 }, { 179, 100 } },
        { 72, { 180, 100 }, { 180, 100 } },
        { 72, { 239, 100 }, { 239, 100 } },
        { 72, { 1149, 300 }, { 383, 100 } },
        { 96, { 239, 100 }, { 239, 100 } },
        { 96, { 240, 100 }, { 240, 100 } },
        { 96, { 383, 100 }, { 383, 100 } },
        { 96, { 384, 192 }, { 383, 192 } },
        { 300, { 300, 100 }, { 300, 100 } },
        { 300, { 384, 192 }, { 383, 192 } },
        { 300, { 748, 374 }, { 383, 192 } },
        { 300, { 749, 374 }, { 383, 191 } },
    };
    // Row names hold the dpi and the pixel width, which are unique across the cases.
    for (const auto &c : cases) {
        QTest::addRow("%d dpi, %d px", c.dotsPerInch, c.size.width())
            << c.dotsPerInch << c.size << c.shown;
    }
}

void PictureInserterTest::widthIsDecidedInShownPixels()
{
    QFETCH(int, dotsPerInch);
    QFETCH(QSize, size);
    QFETCH(QSize, shown);
    Fixture f;
    // The writer's page body: 418 pixels wide, wrapped 27 before its edge, 4-pixel margins.
    QCOMPARE(writingWidth(f.body()), 383);
    // Only the stated resolution differs between rows with the same size.
    const QByteArray bytes = jpeg(size, dotsPerInch);

    f.choose(f.file(u"p.jpg"_s, bytes), u"Command20"_s);

    QVERIFY(f.prompter.messages().isEmpty());
    const auto pictures = f.pictures();
    QCOMPARE(pictures.size(), 1);
    QCOMPARE(DocumentPicture::naturalSize(pictures[0].bytes), shown);
    // A picture that fits is stored as the user's file, not as a copy encoded again.
    QCOMPARE(pictures[0].bytes == bytes, shown == size);
}

// A camera picture of 100 megapixels is larger than Qt lets a decoder allocate at full size.
void PictureInserterTest::hugeCameraPictureIsScaledWhileDecoded()
{
    Fixture f;
    // 11648 wide scales to 383, and 8736 × 383 / 11648 = 287.25 rounds to 287.
    f.choose(f.file(u"camera.jpg"_s, uniformJpeg({ 11648, 8736 })), u"Command20"_s);

    QVERIFY(f.prompter.messages().isEmpty());
    const auto pictures = f.pictures();
    QCOMPARE(pictures.size(), 1);
    QCOMPARE(pictures[0].kind, DocumentPicture::Kind::Jpeg);
    QCOMPARE(DocumentPicture::naturalSize(pictures[0].bytes), QSize(383, 287));
    // A pixel near the middle still shows the uniform grey, so scaling kept the picture's content.
    QCOMPARE(QImage::fromData(pictures[0].bytes).pixelColor(190, 140), QColor(128, 128, 128));
}

void PictureInserterTest::scaledPictureDoesNotOutliveTheCommand_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("inserted");
    // The refused row keeps only the first 200 bytes, which leaves an unreadable file that
    // produces one refusal message.
    QTest::newRow("wide picture, scaled") << jpeg({ 1000, 500 }) << 1;
    QTest::newRow("small picture") << jpeg({ 100, 60 }) << 1;
    QTest::newRow("refused picture") << jpeg({ 1000, 500 }).left(200) << 0;
}

// The scaled copy holds a picture of the entry outside the encrypted diary; one left by an
// earlier run goes as well.
void PictureInserterTest::scaledPictureDoesNotOutliveTheCommand()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, inserted);
    Fixture f;
    // The listing is taken before the stale copy is planted. Equality afterwards shows that both
    // the stale copy and any new one are gone.
    const QDir user(f.folder.paths().userFolder());
    const QStringList before
        = user.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    f.folder.writeFile(f.folder.paths().scaledPicture(), "an earlier picture");

    f.choose(f.file(u"p.jpg"_s, bytes), u"Command20"_s);

    QCOMPARE(f.pictures().size(), inserted);
    QCOMPARE(f.prompter.messages().size(), 1 - inserted);
    QCOMPARE(user.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
}

void PictureInserterTest::clipboardIsLeftAsItWas_data()
{
    QTest::addColumn<QStringList>("formats");
    QTest::newRow("empty") << QStringList();
    QTest::newRow("text") << QStringList { u"text/plain"_s };
    QTest::newRow("picture") << QStringList { u"image"_s };
    QTest::newRow("text, HTML, picture and a program's own format")
        << QStringList { u"text/plain"_s, u"text/html"_s, u"image"_s,
               u"application/x-other-program"_s };
}

void PictureInserterTest::clipboardIsLeftAsItWas()
{
    QFETCH(QStringList, formats);
    QClipboard *clipboard = QApplication::clipboard();
    // Starts from an empty clipboard so every row's state is known.
    clipboard->clear();
    if (!formats.isEmpty()) {
        // The clipboard takes ownership of this QMimeData once set, so it is not deleted here.
        auto *data = new QMimeData;
        for (const QString &format : formats) {
            if (format == u"image"_s)
                data->setImageData(gradient({ 30, 20 }));
            else
                data->setData(format, format.toUtf8() + " 甲乙");
        }
        clipboard->setMimeData(data);
    }
    // Captures every format with its bytes, so the whole clipboard can be compared afterwards, not
    // only its text.
    const auto held = [clipboard] {
        QMap<QString, QByteArray> contents;
        if (const QMimeData *data = clipboard->mimeData()) {
            for (const QString &format : data->formats())
                contents.insert(format, data->data(format));
        }
        return contents;
    };
    const QMap<QString, QByteArray> before = held();
    // Guards against a platform that drops what was set, which would make the later comparisons
    // empty.
    QCOMPARE(before.isEmpty(), formats.isEmpty());
    const QImage image = clipboard->image();

    Fixture f;
    f.choose(f.file(u"small.jpg"_s, jpeg({ 100, 60 })), u"Command20"_s);
    // One small and one wide picture, so both the unscaled and the scaled paths are checked
    // against the clipboard.
    f.choose(f.file(u"wide.jpg"_s, jpeg({ 1000, 500 })), u"Command20"_s);

    QCOMPARE(f.pictures().size(), 2);
    // Keys are compared on their own first so a failure shows which formats changed.
    QCOMPARE(held().keys(), before.keys());
    QCOMPARE(held(), before);
    QCOMPARE(clipboard->image(), image);
}

void PictureInserterTest::pictureReplacesTheSelection()
{
    Fixture f;
    f.body().setPlainText(u"甲乙丙"_s);
    // Selects the middle character, positions 1 to 2.
    QTextCursor selection = f.body().textCursor();
    selection.setPosition(1);
    selection.setPosition(2, QTextCursor::KeepAnchor);
    f.body().setTextCursor(selection);
    f.choose(f.file(u"a.jpg"_s, jpeg({ 20, 20 })), u"Command20"_s);
    // The same cursor is applied again before the emoticon. The expected text keeps the first
    // picture beside the second.
    f.body().setTextCursor(selection);
    f.choose(f.file(u"a.gif"_s, TestPictures::animatedGif()), u"Command15"_s);

    QCOMPARE(f.body().toPlainText(), u"甲\uFFFC\uFFFC丙"_s);
    QVERIFY(f.prompter.messages().isEmpty());
}

void PictureInserterTest::unreadableFilesAreRefused_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("failure");
    const QByteArray text = "这不是图片";
    const QByteArray photo = jpeg({ 300, 200 });
    const QByteArray gif = TestPictures::animatedGif();
    QTest::newRow("text named .jpg") << u"Command20"_s << u"t.jpg"_s << text << pictureFailure;
    QTest::newRow("cut-off JPEG") << u"Command20"_s << u"c.jpg"_s << photo.left(20)
                                  << pictureFailure;
    // A valid 2 × 2 BMP is patched at bytes 18 and 22, the little-endian width and height of its
    // info header. It then claims 100000 × 100000 while holding only four pixels.
    QByteArray huge = TestPictures::encoded("BMP", { 2, 2 });
    qToLittleEndian<qint32>(100000, huge.data() + 18);
    qToLittleEndian<qint32>(100000, huge.data() + 22);
    QTest::newRow("BMP claiming 100000 × 100000 pixels")
        << u"Command20"_s << u"h.bmp"_s << huge << pictureFailure;
    // An empty name means no file is written, so the queued path points at a file that does not
    // exist.
    QTest::newRow("missing picture") << u"Command20"_s << QString() << text << pictureFailure;
    QTest::newRow("text named .gif") << u"Command15"_s << u"t.gif"_s << text << emoticonFailure;
    // A valid JPEG is still refused by the emoticon command.
    QTest::newRow("JPEG named .gif") << u"Command15"_s << u"j.gif"_s << photo << emoticonFailure;
    QTest::newRow("cut-off GIF") << u"Command15"_s << u"c.gif"_s << gif.left(12) << emoticonFailure;
}

void PictureInserterTest::unreadableFilesAreRefused()
{
    QFETCH(QString, command);
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, failure);
    Fixture f;
    f.body().setPlainText(u"原文"_s);
    // The body's RTF before the attempt. A refusal must leave it byte for byte the same.
    const QByteArray before = f.body().rtf();
    const QString path
        = name.isEmpty() ? f.folder.paths().folder() + u"/gone.jpg"_s : f.file(name, bytes);

    f.choose(path, command);

    QCOMPARE(f.prompter.messages(), QStringList { failure });
    QCOMPARE(f.body().rtf(), before);
    QVERIFY(!QFileInfo::exists(f.folder.paths().scaledPicture()));
}

void PictureInserterTest::missingComponentIsNamed_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("failure");
    // The component message names the missing format and is shown by either command.
    const auto missingComponent = [](const QString &format) {
        return u"本程序缺少读取%1图片的组件，无法插入这个文件。请重新安装本程序"
               u"（%1图片由Qt的图像插件读取，在软件包libqt6gui6里）。"_s.arg(format);
    };
    // A file the installation cannot read stands for any JPEG or GIF without its plugin.
    const QByteArray photo = jpeg({ 300, 200 }).left(20);
    // Twelve bytes of the GIF, short enough that it cannot be read.
    const QByteArray gif = TestPictures::animatedGif().left(12);
    QTest::newRow("picture without JPEG")
        << u"Command20"_s << u"jpeg"_s << photo << missingComponent(u"JPEG"_s);
    QTest::newRow("emoticon without GIF")
        << u"Command15"_s << u"gif"_s << gif << missingComponent(u"GIF"_s);
    // A missing GIF reader does not change the answer for a JPEG file, which gets the ordinary
    // refusal.
    QTest::newRow("JPEG picture, only GIF missing")
        << u"Command20"_s << u"gif"_s << photo << pictureFailure;
    // A three-byte file gets the ordinary emoticon refusal rather than the component message,
    // although GIF is missing.
    QTest::newRow("text as emoticon, GIF missing")
        << u"Command15"_s << u"gif"_s << QByteArray("GIF") << emoticonFailure;
}

void PictureInserterTest::missingComponentIsNamed()
{
    QFETCH(QString, command);
    QFETCH(QString, missing);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, failure);
    // The formats start-up reports missing are handed straight to the writer.
    Fixture f({ missing });

    // The file name has no extension, so only the bytes and the command decide the outcome.
    f.choose(f.file(u"picture"_s, bytes), command);

    QCOMPARE(f.prompter.messages(), QStringList { failure });
    QVERIFY(f.pictures().isEmpty());
}

void PictureInserterTest::cancelChangesNothing()
{
    Fixture f;
    f.body().setPlainText(u"原文"_s);
    const QByteArray before = f.body().rtf();
    // Each cancel still records its prompt, which lets the second one's title and filter be
    // checked.
    f.choose(std::nullopt, u"Command20"_s);
    f.choose(std::nullopt, u"Command15"_s);
    QCOMPARE(f.prompter.prompts().size(), 2);
    QCOMPARE(f.prompter.prompts()[1].title, u"打开QQ表情文件"_s);
    QCOMPARE(f.prompter.prompts()[1].filter, u"QQ表情文件(gif)|*.gif|"_s);
    QVERIFY(f.prompter.messages().isEmpty());
    QCOMPARE(f.body().rtf(), before);
}

void PictureInserterTest::emoticonIsSavedAndStillAnimatesInTheReader()
{
    Fixture f;
    const QByteArray gif = TestPictures::animatedGif();
    f.body().setPlainText(u"今天"_s);
    f.body().moveCursor(QTextCursor::End);
    f.choose(f.file(u"smile.gif"_s, gif), u"Command15"_s);
    QVERIFY(f.prompter.messages().isEmpty());
    QCOMPARE(f.pictures().size(), 1);
    // An emoticon is stored exactly as its file, with no re-encoding that could lose its frames.
    QCOMPARE(f.pictures()[0].bytes, gif);

    // Text2 and Command24 are the same steps that, in the typeface test, leave one stored entry.
    f.writer->findChild<QLineEdit *>(u"Text2"_s)->setText(u"表情"_s);
    f.writer->findChild<QCheckBox *>(u"Check1"_s)->setChecked(true);
    f.writer->findChild<QPushButton *>(u"Command24"_s)->click();
    // The writer is destroyed before the reader opens on the same store.
    f.writer.reset();

    RecordingSoundPlayer sound;
    const SystemClock clock;
    ReaderWindow reader(
        { f.folder.paths(), f.settings, f.store, f.prompter, sound, clock, SortOrder::Ascending });
    reader.show();
    QVERIFY(QTest::qWaitForWindowExposed(&reader));
    const RichTextBox &page = reader.pageBody();
    QVERIFY(page.toPlainText().startsWith(u"今天"_s));
    const auto shown = picturesIn(*page.document());
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].bytes, gif);
    // The page reports one running animation for the emoticon.
    QCOMPARE(page.playingAnimations(), 1);
    QTextCursor cursor(page.document());
    cursor.movePosition(QTextCursor::End);
    // The character before the end is the emoticon, and its image name is the key of its document
    // resource.
    const QUrl name(cursor.charFormat().toImageFormat().name());
    const auto frameColour = [&] {
        return qvariant_cast<QImage>(page.document()->resource(QTextDocument::ImageResource, name))
            .pixelColor(0, 0);
    };
    // Seeing white and then black on the first pixel shows the resource is replaced frame by
    // frame, within QTRY's timeout.
    QTRY_COMPARE(frameColour(), QColor(Qt::white));
    QTRY_COMPARE(frameColour(), QColor(Qt::black));
}

void PictureInserterTest::textBehindAPictureKeepsItsTypeface_data()
{
    QTest::addColumn<QString>("face"); // chosen in the font box; 宋体 is the writer's default
    QTest::addColumn<QString>("line"); // typed before the picture, which then begins a paragraph
    QTest::addColumn<Arrival>("arrival");

    const std::pair<const char *, Arrival> arrivals[] = { { "typed", Arrival::Typing },
        { "from an input method", Arrival::InputMethod }, { "pasted", Arrival::Paste } };
    // Each way of entering text is tried after a default-font line, after a chosen-font line, and
    // with the picture first in the body.
    for (const auto &[how, arrival] : arrivals) {
        QTest::addRow("%s behind a line in the default font", how)
            << u"宋体"_s << u"春江"_s << arrival;
        QTest::addRow("%s behind a line in a chosen font", how)
            << u"楷体"_s << u"春江"_s << arrival;
        QTest::addRow("%s behind a picture that begins the body", how)
            << u"楷体"_s << QString() << arrival;
    }
}

void PictureInserterTest::textBehindAPictureKeepsItsTypeface()
{
    QFETCH(QString, face);
    QFETCH(QString, line);
    QFETCH(Arrival, arrival);
    Fixture f;
    f.writer->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.writer.get()));
    RichTextBox &body = f.body();
    auto *fontBox = f.writer->findChild<QComboBox *>(u"Combo1"_s);
    // Sets the box's text, then emits the signal a user's choice would, so the writer applies the
    // face.
    fontBox->setEditText(face);
    emit fontBox->textActivated(face);
    body.setFocus();
    if (!line.isEmpty()) {
        // The line arrives through an input method. Return then makes the picture start its own
        // paragraph.
        enter(body, Arrival::InputMethod, line);
        QTest::keyClick(&body, Qt::Key_Return);
    }
    f.choose(f.file(u"a.png"_s, TestPictures::encoded("PNG")), u"Command20"_s);
    QCOMPARE(f.pictures().size(), 1);
    // The line as plain text shows it, with the paragraph break as a newline.
    const QString before = line.isEmpty() ? QString() : line + u'\n';

    // A click below the text and Ctrl+End leave the caret behind the picture, where it was.
    QTest::mouseClick(body.viewport(), Qt::LeftButton, {}, { 20, body.viewport()->height() - 20 });
    QTest::keyClick(&body, Qt::Key_End, Qt::ControlModifier);
    enter(body, arrival, u"abc"_s);
    // The picture is one object-replacement character, with abc straight after it.
    QCOMPARE(body.toPlainText(), before + u"\uFFFCabc"_s);
    QCOMPARE(familyAtEnd(*body.document()), face);
    // The font box must show the face of the current selection.
    QCOMPARE(body.selectionFontName(), fontBox->currentText());

    f.writer->findChild<QLineEdit *>(u"Text2"_s)->setText(u"图文"_s);
    f.writer->findChild<QPushButton *>(u"Command24"_s)->click();
    // Exactly one entry must have been saved by Command24.
    const auto listed = f.store.listEntries(EntryList::all(SortOrder::Ascending));
    QVERIFY(listed.ok() && listed->size() == 1);
    const auto stored = f.store.findEntry(listed->constFirst().key);
    QVERIFY(stored.ok() && stored->has_value());
    QTextDocument saved;
    // The stored body is RTF. Reading it into a fresh document shows the face survives saving.
    QVERIFY(Rtf::read((*stored)->body, saved));
    QCOMPARE(familyAtEnd(saved), face);

    // Read back, as 修改 shows it, text entered right behind the picture takes the same face.
    body.setRtf((*stored)->body);
    QTest::keyClick(&body, Qt::Key_End, Qt::ControlModifier);
    // Three Left presses from the end pass abc, which puts the caret right behind the picture.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(&body, Qt::Key_Left);
    enter(body, arrival, u"xyz"_s);
    QCOMPARE(body.toPlainText(), before + u"\uFFFCxyzabc"_s);
    // indexOf gives the position before x, since a picture and a paragraph break each count as one
    // position. One more is the position behind x.
    QCOMPARE(familyBehind(*body.document(), int(body.toPlainText().indexOf(u"xyz"_s)) + 1), face);

    // So does text behind a picture put before the stored text, once the caret comes back to it.
    QTest::keyClick(&body, Qt::Key_Home, Qt::ControlModifier);
    // The new picture goes before everything, at the start of the body.
    f.choose(f.file(u"b.png"_s, TestPictures::encoded("PNG")), u"Command20"_s);
    QCOMPARE(f.pictures().size(), 2);
    QTest::keyClick(&body, Qt::Key_End, Qt::ControlModifier);
    // Leaving and coming back to the start drops any format the caret held from the insert. One
    // Right then lands right behind the new picture.
    QTest::keyClick(&body, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(&body, Qt::Key_Right);
    enter(body, arrival, u"q"_s);
    QCOMPARE(body.toPlainText().left(2), u"\uFFFCq"_s);
    // Position 2 is behind q, which follows the picture at position 0.
    QCOMPARE(familyBehind(*body.document(), 2), face);
}

QTEST_MAIN(PictureInserterTest)
#include "tst_Pictures.moc"
