#include "app/CoverWindow.h"
#include "app/MenuHost.h"
#include "app/ReaderLauncher.h"
#include "app/WriterLauncher.h"
#include "appearance/ClickableLabel.h"
#include "appearance/WindowShaper.h"
#include "platform/RichTextBox.h"
#include "reader/ReaderWindow.h"
#include "support/CutCorners.h"
#include "support/TestPictures.h"
#include "support/TestProgram.h"
#include "writer/WriterWindow.h"

#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int settleTimeout = 8000;

// xdotool's output, or nothing when it fails; it drives the real pointer of the display.
std::optional<QByteArray> xdotool(const QStringList &arguments)
{
    QProcess process;
    process.start(u"xdotool"_s, arguments);
    if (!process.waitForFinished(settleTimeout) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

bool movePointer(const QPoint &to)
{
    return xdotool(
        { u"mousemove"_s, u"--sync"_s, QString::number(to.x()), QString::number(to.y()) })
        .has_value();
}

bool button(const QString &action, int number)
{
    return xdotool({ action, QString::number(number) }).has_value();
}

// Where the X server itself has the window, which no value cached by Qt can stand in for.
QRect onScreen(const QWidget &window)
{
    const auto shell
        = xdotool({ u"getwindowgeometry"_s, u"--shell"_s, QString::number(window.winId()) });
    if (!shell)
        return {};
    QHash<QByteArray, int> values;
    for (const QByteArray &line : shell->split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            values.insert(line.left(equals), line.mid(equals + 1).toInt());
    }
    return { values.value("X"), values.value("Y"), values.value("WIDTH"), values.value("HEIGHT") };
}

QImage screenArea(const QRect &area)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage();
}

// The first pixel around the cut corners that the screen shows wrongly; empty when all is right.
QString wrongCutPixel(const QWidget &window, const QList<QRect> &cuts, const QColor &desktop)
{
    const QRect area = onScreen(window);
    if (area.size() != window.size())
        return u"the window is %1 × %2 on screen"_s.arg(area.width()).arg(area.height());
    return wrongCutPixel(screenArea(area), QRect(QPoint(0, 0), area.size()),
        WindowShaper::region(window.size(), cuts), desktop);
}

// A point of the window's own picture, clear of its controls and cut corners, where a press
// belongs to the window itself.
QPoint bareSpot(const QWidget &window)
{
    for (int y = 40; y < window.height(); y += 20) {
        for (int x = 40; x < window.width(); x += 20) {
            if (!window.childAt(x, y) && window.mask().contains(QPoint(x, y)))
                return { x, y };
        }
    }
    return {};
}

// What the program's windows received of the real pointer.
class PointerSpy : public QObject
{
public:
    PointerSpy() { qApp->installEventFilter(this); }

    QList<Qt::MouseButton> presses;
    QPoint lastMove;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Every mouse event reaches the program's window before the widget under the pointer.
        const bool press = event->type() == QEvent::MouseButtonPress;
        if (!watched->isWindowType() || (!press && event->type() != QEvent::MouseMove))
            return false;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (press)
            presses.append(mouse->button());
        else
            lastMove = mouse->globalPosition().toPoint();
        return false;
    }
};

// Presses the mouse button at grip, and once the program has the press moves the pointer by
// distance in three steps and lets go, as a user drags.
bool drag(const QPoint &grip, const QPoint &distance, Qt::MouseButton mouseButton, PointerSpy &spy)
{
    const int number = mouseButton == Qt::RightButton ? 3 : 1;
    spy.presses.clear();
    if (!movePointer(grip) || !button(u"mousedown"_s, number)
        || !QTest::qWaitFor([&spy] { return !spy.presses.isEmpty(); }, settleTimeout))
        return false;
    for (int step = 1; step <= 3; ++step) {
        if (!movePointer(grip + distance * step / 3))
            return false;
    }
    return button(u"mouseup"_s, number);
}

QByteArray rtfWithEmoticon()
{
    RichTextBox box;
    box.insertPicture(TestPictures::animatedGif(), QSizeF(32, 32));
    return box.rtf();
}

// The program on a fresh folder with its menu host and one entry of the "常用" list, whose body
// starts with an emoticon, drawn large enough to be seen.
class Program : public TestProgram
{
public:
    Program()
    {
        new MenuHost(context);
        const EntryRecord entry { rtfWithEmoticon(), u"2026年12月12日"_s, u"10:00:00"_s, u"晴"_s,
            u"表情"_s, u"20261212100000"_s, QString(), u"1"_s };
        [&] { QVERIFY(context.store().insertEntry(entry).ok()); }();
    }

    QWidget &open(const QString &window)
    {
        if (window == u"cover"_s) {
            auto *cover = new CoverWindow(context);
            cover->show();
            return *cover;
        }
        if (window == u"writer"_s)
            return WriterLauncher::showWriter(context, WriterMode::New);
        return ReaderLauncher::showReader(context);
    }

    QMenu &menu(const QString &name)
    {
        return static_cast<MenuHost *>(context.windows().menuHost.data())->menu(name);
    }
};

// The window is on screen where the window manager put it, and Qt knows that place.
bool settled(const QWidget &window)
{
    return window.isVisible() && onScreen(window) == window.geometry();
}

} // namespace

class RealDisplayTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cornersShowTheDesktop_data();
    void cornersShowTheDesktop();
    void rightButtonDragsTheWindow_data();
    void rightButtonDragsTheWindow();
    void menusPopAtThePointer_data();
    void menusPopAtThePointer();
    void emoticonAnimatesOnScreen();
    void bookKeepsItsPlace();

private:
    QColor m_desktop;
};

void RealDisplayTest::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), u"xcb"_s);
    m_desktop = QColor(qEnvironmentVariable("DESKTOP_COLOUR"));
    QVERIFY2(m_desktop.isValid(), "run under scripts/run-on-xvfb.sh, which sets DESKTOP_COLOUR");
}

void RealDisplayTest::cornersShowTheDesktop_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QList<QRect>>("cuts");
    QTest::newRow("cover") << u"cover"_s << WindowShaper::coverCuts();
    QTest::newRow("reader") << u"reader"_s << WindowShaper::bookCuts();
    QTest::newRow("writer") << u"writer"_s << WindowShaper::bookCuts();
}

void RealDisplayTest::cornersShowTheDesktop()
{
    QFETCH(QString, window);
    QFETCH(QList<QRect>, cuts);
    Program program;
    QWidget &shown = program.open(window);
    QVERIFY(QTest::qWaitForWindowExposed(&shown));
    QString wrong;
    QTRY_VERIFY2_WITH_TIMEOUT((wrong = wrongCutPixel(shown, cuts, m_desktop)).isEmpty(),
        qPrintable(wrong), settleTimeout);
}

void RealDisplayTest::rightButtonDragsTheWindow_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("cover") << u"cover"_s;
    QTest::newRow("reader") << u"reader"_s;
}

void RealDisplayTest::rightButtonDragsTheWindow()
{
    QFETCH(QString, window);
    Program program;
    PointerSpy spy;
    QWidget &shown = program.open(window);
    QVERIFY(QTest::qWaitForWindowExposed(&shown));
    QTRY_VERIFY_WITH_TIMEOUT(settled(shown), settleTimeout);
    const QPoint start = shown.pos();
    const QPoint spot = bareSpot(shown);
    QVERIFY(!spot.isNull());

    const QPoint grip = start + spot;
    const QPoint distance(90, 60);
    QVERIFY(drag(grip, distance, Qt::RightButton, spy));
    QTRY_COMPARE_WITH_TIMEOUT(onScreen(shown).topLeft(), start + distance, settleTimeout);

    // Once the button is up the pointer is the program's again, and moving it leaves the window.
    const QPoint away = grip + distance + QPoint(30, 20);
    QVERIFY(movePointer(away));
    QTRY_COMPARE_WITH_TIMEOUT(spy.lastMove, away, settleTimeout);
    QCOMPARE(onScreen(shown).topLeft(), start + distance);
}

void RealDisplayTest::menusPopAtThePointer_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("mouseButton");
    QTest::addColumn<QString>("menu");
    QTest::newRow("right button on a contents line") << u"my(0)"_s << 3 << u"menu2"_s;
    QTest::newRow("菜单") << u"Label13"_s << 1 << u"menu1"_s;
}

void RealDisplayTest::menusPopAtThePointer()
{
    QFETCH(QString, label);
    QFETCH(int, mouseButton);
    QFETCH(QString, menu);
    Program program;
    QWidget &reader = program.open(u"reader"_s);
    QVERIFY(QTest::qWaitForWindowExposed(&reader));
    // At the top of the screen, so that even the long main menu fits below the pointer.
    reader.move(reader.x(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(settled(reader) && reader.y() == 0, settleTimeout);

    const auto *target = reader.findChild<ClickableLabel *>(label);
    QVERIFY(target);
    const QPoint pointer = reader.pos() + target->mapTo(&reader, target->rect().center());
    QVERIFY(movePointer(pointer));
    QVERIFY(button(u"click"_s, mouseButton));
    QMenu &popped = program.menu(menu);
    QTRY_VERIFY_WITH_TIMEOUT(popped.isVisible(), settleTimeout);
    QVERIFY(QTest::qWaitForWindowExposed(&popped));
    QTRY_COMPARE_WITH_TIMEOUT(onScreen(popped).topLeft(), pointer, settleTimeout);
    popped.close();
}

void RealDisplayTest::emoticonAnimatesOnScreen()
{
    Program program;
    auto &reader = static_cast<ReaderWindow &>(program.open(u"reader"_s));
    QVERIFY(QTest::qWaitForWindowExposed(&reader));
    QTRY_VERIFY_WITH_TIMEOUT(settled(reader), settleTimeout);

    const RichTextBox &page = reader.pageBody();
    QTextCursor cursor(page.document());
    const QRect before = page.cursorRect(cursor);
    cursor.movePosition(QTextCursor::NextCharacter);
    const QRect after = page.cursorRect(cursor);
    const QRect picture(before.topLeft() + QPoint(1, 0), QPoint(after.left() - 1, before.bottom()));
    QVERIFY2(picture.width() >= 30, "the emoticon is not at the start of the page");
    const QRect area(page.viewport()->mapToGlobal(picture.topLeft()), picture.size());

    const QImage first = screenArea(area);
    QTRY_VERIFY_WITH_TIMEOUT(screenArea(area) != first, settleTimeout);
}

// The first book opens in the middle of the cover's screen, wholly on it; the writer and the
// reader then take each other's place, and a book opened later comes back where the user dragged
// the last one.
void RealDisplayTest::bookKeepsItsPlace()
{
    Program program;
    PointerSpy spy;
    QWidget &cover = program.open(u"cover"_s);
    QTRY_VERIFY_WITH_TIMEOUT(settled(cover), settleTimeout);
    const QRect room = cover.screen()->availableGeometry();
    QPointer<QWidget> book = &program.open(u"reader"_s);
    QTRY_VERIFY_WITH_TIMEOUT(settled(*book), settleTimeout);
    QVERIFY(room.contains(onScreen(*book)));
    QVERIFY((onScreen(*book).center() - room.center()).manhattanLength() <= 2);

    // The right button's drag, which the program carries out itself, whatever the window manager.
    const QPoint dragged = book->pos() + QPoint(-100, 100);
    QVERIFY(drag(book->pos() + bareSpot(*book), dragged - book->pos(), Qt::RightButton, spy));
    QTRY_COMPARE_WITH_TIMEOUT(onScreen(*book).topLeft(), dragged, settleTimeout);
    for (const QString &next : { u"writer"_s, u"reader"_s }) {
        book = &program.open(next);
        QTRY_VERIFY_WITH_TIMEOUT(settled(*book), settleTimeout);
        QCOMPARE(onScreen(*book).topLeft(), dragged);
    }

    book->close();
    QTRY_VERIFY(!book);
    book = &program.open(u"writer"_s);
    QTRY_VERIFY_WITH_TIMEOUT(settled(*book), settleTimeout);
    QCOMPARE(onScreen(*book).topLeft(), dragged);
}

QTEST_MAIN(RealDisplayTest)
#include "tst_RealDisplay.moc"
