#include "app/CoverWindow.h"
#include "app/ReaderLauncher.h"
#include "app/WriterLauncher.h"
#include "appearance/WindowShaper.h"
#include "reader/ReaderWindow.h"
#include "support/CutCorners.h"
#include "support/MouseEvents.h"
#include "support/TestProgram.h"
#include "writer/WriterWindow.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int settleTimeout = 8000;

// The compositor's whole output as weston-screenshooter saves it, or a null image.
QImage screenshot()
{
    QTemporaryDir folder;
    QProcess shooter;
    shooter.setWorkingDirectory(folder.path());
    shooter.start(u"weston-screenshooter"_s, QStringList());
    if (!shooter.waitForFinished(settleTimeout) || shooter.exitCode() != 0)
        return {};
    const QStringList saved = QDir(folder.path()).entryList({ u"*.png"_s }, QDir::Files);
    return saved.size() == 1 ? QImage(QDir(folder.path()).filePath(saved.first())) : QImage();
}

// A Wayland client never learns where the compositor put its window: it is the one thing on the
// screen that is not desktop, and none of the windows tested has a cut at its top-left corner.
QRect placeOf(const QImage &screen, const QColor &desktop)
{
    QRect found;
    const QRgb background = desktop.rgb();
    for (int y = 0; y < screen.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(screen.constScanLine(y));
        for (int x = 0; x < screen.width(); ++x) {
            if ((line[x] | 0xff000000) != background)
                found |= QRect(x, y, 1, 1);
        }
    }
    return found;
}

QString wrongCutPixel(const QWidget &window, const QList<QRect> &cuts, const QColor &desktop)
{
    const QImage screen = screenshot().convertToFormat(QImage::Format_RGB32);
    if (screen.isNull())
        return u"weston-screenshooter took no picture"_s;
    const QRect place = placeOf(screen, desktop);
    if (place.size() != window.size())
        return u"the window is %1 × %2 on screen"_s.arg(place.width()).arg(place.height());
    return wrongCutPixel(screen, place, WindowShaper::region(window.size(), cuts), desktop);
}

// A picture of the screen takes a while, so the wait counts time, not tries.
QString wrongCutPixelWithin(const QWidget &window, const QList<QRect> &cuts, const QColor &desktop)
{
    const QDeadlineTimer deadline(settleTimeout);
    QString wrong;
    while (!(wrong = wrongCutPixel(window, cuts, desktop)).isEmpty() && !deadline.hasExpired())
        QTest::qWait(100);
    return wrong;
}

QWidget &open(TestProgram &program, const QString &window)
{
    if (window == u"cover"_s) {
        auto *cover = new CoverWindow(program.context);
        cover->show();
        return *cover;
    }
    if (window == u"writer"_s)
        return WriterLauncher::showWriter(program.context, WriterMode::New);
    return ReaderLauncher::showReader(program.context);
}

} // namespace

class WaylandTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cornersShowTheDesktop_data();
    void cornersShowTheDesktop();
    void pressLeavesThePlacingToTheCompositor_data();
    void pressLeavesThePlacingToTheCompositor();

private:
    QColor m_desktop;
};

void WaylandTest::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), u"wayland"_s);
    m_desktop = QColor(qEnvironmentVariable("DESKTOP_COLOUR"));
    QVERIFY2(m_desktop.isValid(), "run under scripts/run-on-weston.sh, which sets DESKTOP_COLOUR");
}

void WaylandTest::init()
{
    // What the compositor does not allow must pass quietly, not fill the user's log.
    QTest::failOnWarning(QRegularExpression(u".*"_s));
}

void WaylandTest::cornersShowTheDesktop_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QList<QRect>>("cuts");
    QTest::newRow("cover") << u"cover"_s << WindowShaper::coverCuts();
    QTest::newRow("reader") << u"reader"_s << WindowShaper::bookCuts();
    QTest::newRow("writer") << u"writer"_s << WindowShaper::bookCuts();
}

void WaylandTest::cornersShowTheDesktop()
{
    QFETCH(QString, window);
    QFETCH(QList<QRect>, cuts);
    TestProgram program;
    QWidget &shown = open(program, window);
    QVERIFY(QTest::qWaitForWindowExposed(&shown));
    const QString wrong = wrongCutPixelWithin(shown, cuts, m_desktop);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void WaylandTest::pressLeavesThePlacingToTheCompositor_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("left") << Qt::LeftButton;
    QTest::newRow("right") << Qt::RightButton;
}

void WaylandTest::pressLeavesThePlacingToTheCompositor()
{
    QFETCH(Qt::MouseButton, button);
    TestProgram program;
    QWidget &cover = open(program, u"cover"_s);
    QVERIFY(QTest::qWaitForWindowExposed(&cover));
    const QPoint start = cover.pos();

    // Only the compositor moves a window here, and only on a press it saw itself; a window that
    // moved itself would put its menus and dialogs where it only believes it is.
    const QPoint grip = cover.mapToGlobal(QPoint(200, 300));
    sendMouse(cover, QEvent::MouseButtonPress, button, grip);
    sendMouse(cover, QEvent::MouseMove, button, grip + QPoint(40, 25));
    sendMouse(cover, QEvent::MouseButtonRelease, button, grip + QPoint(40, 25));
    QCOMPARE(cover.pos(), start);
}

QTEST_MAIN(WaylandTest)
#include "tst_Wayland.moc"
