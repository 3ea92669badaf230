/*
 * Qt Test suite for the window-appearance code. It checks the pixel outlines WindowShaper cuts
 * from cover and book windows, and how SkinnedWindow reads skin files by their content and falls
 * back to a built-in picture made only on demand. It also checks how pictures are sized, shared or
 * redrawn, and matched to screen density, how a frameless window is dragged by hand, and how
 * ClickableLabel behaves as a button for mouse and screen readers. Helpers in the anonymous
 * namespace build solid images, encode them to file bytes and compare colours with a tolerance.
 * Each slot with a _data partner runs once per row added there.
 */
#include "appearance/BuiltInArt.h"
#include "appearance/ClickableLabel.h"
#include "appearance/Skin.h"
#include "appearance/SkinnedWindow.h"
#include "appearance/WindowShaper.h"
#include "support/MouseEvents.h"
#include "support/TempAppFolder.h"

#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The two window sizes every outline and picture check is measured against; the coordinates in
// outline_data sit at their edges, e.g. column 508 is the cover's last and row 634 the book's
// last.
const QSize coverSize(509, 623);
const QSize bookSize(980, 635);

QImage solid(const QSize &size, const QColor &colour)
{
    // RGB32 carries no alpha channel, so these images count as opaque, which the sharing row of
    // pictureFillingTheWindowIsNotCopied depends on.
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QImage whitePage()
{
    return solid(bookSize, Qt::white);
}

QImage whiteCover()
{
    return solid(coverSize, Qt::white);
}

// Yields the bytes a skin file of that format would hold; tests write them to disk or cut them
// short, e.g. left(60), to make a broken file.
QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A tolerance of 4 per channel absorbs JPEG's lossy rounding, so a green skin saved as JPEG still
// matches (40, 160, 60); alpha is not compared.
bool near(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) <= 4 && std::abs(a.green() - b.green()) <= 4
        && std::abs(a.blue() - b.blue()) <= 4;
}

} // namespace

class AppearanceTest : public QObject
{
    Q_OBJECT

private slots:
    void outline_data();
    void outline();
    void skinLoading_data();
    void skinLoading();
    void pageColourComesFromTheDrawnPicture();
    void pictureFillingTheWindowIsNotCopied_data();
    void pictureFillingTheWindowIsNotCopied();
    void shippedPicturesReadByContent();
    void picturesMatchTheScreenDensity();
    void dragging_data();
    void dragging();
    void removeTitleBarKeepsThePlace();
    void clickableLabelIsAButtonForScreenReaders();
    void clickableLabelClicksOnLeftButtonOnly();
};

// Each row names a window shape, a pixel and whether the cut region must contain it; the rows
// probe both sides of every cut edge.
void AppearanceTest::outline_data()
{
    QTest::addColumn<bool>("book");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<bool>("visible");

    // The "cover " and "book " prefixes keep row names unique across the two shapes.
    const auto cover = [](const char *name, QPoint pixel, bool visible) {
        QTest::newRow(qPrintable(u"cover "_s + QLatin1StringView(name)))
            << false << pixel << visible;
    };
    const auto book = [](const char *name, QPoint pixel, bool visible) {
        QTest::newRow(qPrintable(u"book "_s + QLatin1StringView(name))) << true << pixel << visible;
    };
    // Top-right corner of the cover: at rows 0 to 5 the cut starts at column 493, by row 16 only
    // columns 504 and up are cut, and from row 17 the full width is kept, a staircase.
    cover("top-right block", { 500, 2 }, false);
    cover("left of the block", { 492, 2 }, true);
    cover("bottom-left corner", { 0, 615 }, false);
    cover("body", { 20, 300 }, true);
    cover("block's first column", { 493, 0 }, false);
    cover("first stair", { 493, 5 }, false);
    cover("left of the first stair", { 492, 5 }, true);
    cover("last stair", { 504, 16 }, false);
    cover("left of the last stair", { 503, 16 }, true);
    cover("below the stairs", { 508, 17 }, true);
    // Bottom-left corner of the cover: nothing is cut at row 608, column 0 is cut from row 609,
    // and by row 622 the cut reaches column 13, widening toward the bottom.
    cover("above the bottom-left stairs", { 0, 608 }, true);
    cover("first bottom-left stair", { 0, 609 }, false);
    cover("last bottom-left stair", { 13, 622 }, false);
    cover("right of the last stair", { 14, 622 }, true);
    // Book shape: column 979 is cut on rows 0 to 11; the bottom band ends at column 487 on row 624
    // and at 497 on row 634; the top-right block starts at 967, and row 13 is cut from 977 while
    // row 14 keeps it.
    book("right edge strip", { 979, 11 }, false);
    book("below the strip", { 979, 12 }, true);
    book("bottom-left band", { 400, 630 }, false);
    book("right of the band's first row", { 490, 624 }, true);
    book("band's first row end", { 487, 624 }, false);
    book("band's last row end", { 497, 634 }, false);
    book("right of the band's last row", { 498, 634 }, true);
    book("top-right block", { 967, 0 }, false);
    book("left of the block", { 966, 0 }, true);
    book("stair of row 13", { 977, 13 }, false);
    book("left of the stair of row 13", { 976, 13 }, true);
    book("row 14 keeps its pixels", { 977, 14 }, true);
    book("page", { 50, 2 }, true);
}

void AppearanceTest::outline()
{
    QFETCH(bool, book);
    QFETCH(QPoint, pixel);
    QFETCH(bool, visible);

    // The region depends only on the size and the cut list, so this runs without creating any
    // window.
    const QRegion region = book ? WindowShaper::region(bookSize, WindowShaper::bookCuts())
                                : WindowShaper::region(coverSize, WindowShaper::coverCuts());
    QCOMPARE(region.contains(pixel), visible);
}

void AppearanceTest::skinLoading_data()
{
    // A null content means no file is written; skinShown says whether the green picture must
    // replace the built-in one.
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("skinShown");

    const QImage green = solid(bookSize, QColor(40, 160, 60));
    QTest::newRow("JPEG named .Bskin") << u"海豚.Bskin"_s << encoded(green, "JPEG") << true;
    QTest::newRow("PNG named .Bskin") << u"青.Bskin"_s << encoded(green, "PNG") << true;
    QTest::newRow("no extension") << u"海豚"_s << encoded(green, "PNG") << true;
    // The format is told by the bytes, not the suffix: a JPEG named .png and a file with no
    // extension both load.
    QTest::newRow("JPEG named .png") << u"海豚.png"_s << encoded(green, "JPEG") << true;
    QTest::newRow("BMP, told by the plugins") << u"青.Bskin"_s << encoded(green, "BMP") << true;
    // A JPEG signature with no image data must be refused, as must a GIF header followed by text
    // and a PNG cut after 60 bytes.
    QTest::newRow("JPEG start and nothing else")
        << u"半.Bskin"_s << QByteArray("\xff\xd8\xff\xe0", 4) << false;
    QTest::newRow("missing file") << u"海豚.Bskin"_s << QByteArray() << false;
    QTest::newRow("not a picture")
        << u"坏.Bskin"_s << QByteArray("GIF89a this is no picture") << false;
    // QByteArray("") is empty but not null, so this row writes a zero-byte file, unlike "missing
    // file", whose null array writes nothing.
    QTest::newRow("empty file") << u"空.Bskin"_s << QByteArray("") << false;
    QTest::newRow("truncated PNG") << u"半.Bskin"_s << encoded(green, "PNG").left(60) << false;
}

void AppearanceTest::skinLoading()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(bool, skinShown);

    TempAppFolder folder;
    // The skin folder exists in every row, so a failure comes from the file itself rather than
    // from a missing folder.
    QDir().mkpath(folder.paths().skinFolder());
    if (!content.isNull())
        folder.writeFile(folder.paths().skin(fileName), content);
    // SkinnedWindow takes a callable rather than an image; counting its calls shows whether the
    // built-in picture was made at all.
    int builtInMade = 0;
    const auto builtIn = [&builtInMade] {
        ++builtInMade;
        return solid(bookSize, QColor(250, 240, 220));
    };
    SkinnedWindow window(bookSize, builtIn, WindowShaper::bookCuts());
    window.loadSkin(folder.paths().skin(fileName));
    window.show();

    const QColor expected = skinShown ? QColor(40, 160, 60) : QColor(250, 240, 220);
    // The point (300, 300) lies well inside the page, away from every cut.
    QVERIFY(near(window.picture().pixelColor(300, 300), expected));
    // A skin shown leaves the built-in picture unmade: the window would hold both.
    QCOMPARE(builtInMade, skinShown ? 0 : 1);
    // Whichever picture is shown, the mask is the book outline and the window has no frame.
    QCOMPARE(window.mask(), WindowShaper::region(bookSize, WindowShaper::bookCuts()));
    QVERIFY(window.windowFlags().testFlag(Qt::FramelessWindowHint));
}

void AppearanceTest::pageColourComesFromTheDrawnPicture()
{
    // A skin smaller than its window is drawn unscaled; the rest of the window is not picture.
    QImage skin = solid(QSize(40, 40), QColor(200, 180, 150));
    // Only readerColourPoint is painted. The test expects writerColourPoint to fall outside the 40
    // × 40 picture, so it reports the palette's Window colour rather than the skin's.
    skin.setPixelColor(Skin::readerColourPoint, QColor(10, 20, 30));
    SkinnedWindow window(bookSize, whitePage, WindowShaper::bookCuts());
    window.setPicture(skin);

    QCOMPARE(window.pageColour(Skin::readerColourPoint), QColor(10, 20, 30));
    QCOMPARE(window.pageColour(Skin::writerColourPoint), window.palette().color(QPalette::Window));
    // The small skin is drawn into an image of the window's full size, so the held picture is
    // still 980 × 635.
    QCOMPARE(window.picture().size(), bookSize);
}

void AppearanceTest::pictureFillingTheWindowIsNotCopied_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<bool>("shared");

    // Only an opaque picture of exactly the window's size may be kept as given; a 40 × 40 crop or
    // a copy with an alpha channel must be drawn into a new image.
    const QImage opaque = solid(bookSize, QColor(200, 180, 150));
    QTest::newRow("opaque, the window's size") << opaque << true;
    QTest::newRow("smaller") << opaque.copy(0, 0, 40, 40) << false;
    QTest::newRow("with transparency")
        << opaque.convertToFormat(QImage::Format_ARGB32_Premultiplied) << false;
}

// A book window's picture is 2.5 MB: drawn as it is when it fills the window, not held twice.
void AppearanceTest::pictureFillingTheWindowIsNotCopied()
{
    QFETCH(QImage, picture);
    QFETCH(bool, shared);

    SkinnedWindow window(bookSize, whitePage, WindowShaper::bookCuts());
    window.setPicture(picture);

    // QImage copies share their data until written, and cacheKey names that data, so equal keys
    // mean the window kept the caller's pixels without drawing a copy.
    QCOMPARE(window.picture().cacheKey() == picture.cacheKey(), shared);
    QCOMPARE(window.picture().size(), bookSize);
    // The point (20, 20) also lies inside the 40 × 40 crop, so every row can compare it.
    QCOMPARE(window.picture().pixelColor(20, 20), picture.pixelColor(20, 20));
}

void AppearanceTest::shippedPicturesReadByContent()
{
    QCOMPARE(BuiltInArt::coverPicture().size(), coverSize);
    QCOMPARE(BuiltInArt::bookPicture().size(), bookSize);
    QCOMPARE(BuiltInArt::handPointer().pixmap().size(), QSize(32, 32));

    // Every shipped skin in the source tree is read through Skin::read, and at least three covers
    // and three pages are expected.
    const QDir skins(QString::fromUtf8(VELLUMINE_SOURCE_DIR "/resources/skin"));
    const QStringList covers = skins.entryList({ u"*.Askin"_s }, QDir::Files);
    const QStringList pages = skins.entryList({ u"*.Bskin"_s }, QDir::Files);
    QVERIFY(covers.size() >= 3);
    QVERIFY(pages.size() >= 3);
    // Each has a copy drawn for screens of twice the density.
    const auto scale = [](const QString &name) { return name.contains(u"@2x"_s) ? 2 : 1; };
    // A name holding @2x must read at double size, e.g. a cover of 1018 × 1246 against the
    // window's 509 × 623.
    for (const QString &name : covers)
        QCOMPARE(Skin::read(skins.filePath(name)).size(), coverSize * scale(name));
    for (const QString &name : pages) {
        const QImage page = Skin::read(skins.filePath(name));
        QCOMPARE(page.size(), bookSize * scale(name));
        // The controls take their colour from the top edge, so the paper must reach it there.
        QVERIFY(near(
            page.pixelColor(Skin::readerColourPoint), page.pixelColor(Skin::writerColourPoint)));
    }
}

void AppearanceTest::picturesMatchTheScreenDensity()
{
    // Run as it is and again at QT_SCALE_FACTOR=2: the built-in and the shipped pictures come at
    // the screen's density, a user's own skin as it is.
    const qreal ratio = qApp->devicePixelRatio();
    // Built-in pictures carry the application's device pixel ratio, and their device-independent
    // size stays the window's, so at ratio 2 the cover holds 1018 × 1246 pixels.
    for (const QImage &builtIn : { BuiltInArt::coverPicture(), BuiltInArt::bookPicture() })
        QCOMPARE(builtIn.devicePixelRatio(), ratio);
    QCOMPARE(BuiltInArt::coverPicture().deviceIndependentSize(), QSizeF(coverSize));

    SkinnedWindow window(bookSize, whitePage, WindowShaper::bookCuts());
    // A shipped skin loaded from the source tree gets the same ratio as the built-in pictures.
    window.loadSkin(QString::fromUtf8(VELLUMINE_SOURCE_DIR "/resources/skin/海豚.Bskin"));
    QCOMPARE(window.picture().devicePixelRatio(), ratio);
    QCOMPARE(window.picture().deviceIndependentSize(), QSizeF(bookSize));
    // The window shows the picture pixel for pixel, not a quarter of it blown up.
    const QImage shown = window.grab().toImage();
    // grab() returns device pixels, so each sample point is scaled by the ratio before the shown
    // and held pictures are compared.
    for (const QPoint &at : { QPoint(880, 588), QPoint(490, 300), QPoint(100, 50) })
        QCOMPARE(shown.pixelColor(at * ratio), window.picture().pixelColor(at * ratio));

    TempAppFolder folder;
    QDir().mkpath(folder.paths().skinFolder());
    folder.writeFile(
        folder.paths().skin(u"青.Bskin"_s), encoded(solid(bookSize, QColor(40, 160, 60)), "PNG"));
    window.loadSkin(folder.paths().skin(u"青.Bskin"_s));
    // A skin written by the user into the skin folder keeps a ratio of 1.0 even on a dense screen.
    QCOMPARE(window.picture().devicePixelRatio(), 1.0);
}

void AppearanceTest::dragging_data()
{
    // Every mouse button drags the window, not only the left one.
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("left") << Qt::LeftButton;
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
}

void AppearanceTest::dragging()
{
    QFETCH(Qt::MouseButton, button);

    SkinnedWindow window(coverSize, whiteCover, WindowShaper::coverCuts());
    auto *label = new ClickableLabel(u"打开"_s, &window);
    label->setGeometry(400, 500, 40, 20);
    // The window starts at (100, 80); a press at local (200, 300) moved by (40, 25) must leave it
    // at (140, 105).
    window.move(100, 80);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Without a window manager the system move is refused and the window follows by hand.
    const QPoint start = window.mapToGlobal(QPoint(200, 300));
    sendMouse(window, QEvent::MouseButtonPress, button, start);
    sendMouse(window, QEvent::MouseMove, button, start + QPoint(40, 25));
    sendMouse(window, QEvent::MouseButtonRelease, button, start + QPoint(40, 25));
    QCOMPARE(window.pos(), QPoint(140, 105));

    // A move with no button held must not move the window.
    sendMouse(window, QEvent::MouseMove, Qt::NoButton, start + QPoint(90, 90));
    QCOMPARE(window.pos(), QPoint(140, 105));

    // A press that starts on the label does not start a drag, so the window stays at (140, 105)
    // after the same kind of move.
    const QPoint onLabel = label->mapToGlobal(QPoint(5, 5));
    sendMouse(*label, QEvent::MouseButtonPress, button, onLabel);
    sendMouse(window, QEvent::MouseMove, button, onLabel + QPoint(30, 30));
    sendMouse(*label, QEvent::MouseButtonRelease, button, onLabel + QPoint(30, 30));
    QCOMPARE(window.pos(), QPoint(140, 105));
}

void AppearanceTest::removeTitleBarKeepsThePlace()
{
    QWidget window;
    window.setGeometry(120, 90, 300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect before = window.geometry();

    // Changing window flags in Qt hides a shown widget, so this checks that the window is shown
    // again at its old geometry.
    removeTitleBar(window);

    QVERIFY(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(window.isVisible());
    QCOMPARE(window.geometry(), before);
}

void AppearanceTest::clickableLabelIsAButtonForScreenReaders()
{
    ClickableLabel label(u"打开"_s);
    QSignalSpy clicked(&label, &ClickableLabel::clicked);

    // The interface is queried once and kept; the later setText check shows its Name follows the
    // label's current text.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&label);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::Button);
    QCOMPARE(accessible->text(QAccessible::Name), u"打开"_s);
    QAccessibleActionInterface *actions = accessible->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // The press action emits clicked once, just as a mouse click would.
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(clicked.count(), 1);

    label.setText(u"退出"_s);
    QCOMPARE(accessible->text(QAccessible::Name), u"退出"_s);
}

void AppearanceTest::clickableLabelClicksOnLeftButtonOnly()
{
    ClickableLabel label(u"退出"_s);
    label.resize(60, 20);
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    QSignalSpy clicked(&label, &ClickableLabel::clicked);

    QTest::mouseClick(&label, Qt::RightButton);
    QTest::mouseClick(&label, Qt::MiddleButton);
    QCOMPARE(clicked.count(), 0);
    QTest::mouseClick(&label, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    // Released outside the text: no click, as with a button.
    QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(200, 5));
    QCOMPARE(clicked.count(), 1);
}

QTEST_MAIN(AppearanceTest)
#include "tst_Appearance.moc"
