/*
 * Checks what the program shows and does at startup: the cover window, and what a user does from
 * it. Each test builds a fresh Fixture, whose AppContext is wired to a temporary folder, a
 * scripted prompter, a fake secret store, a fixed clock and a recording sound player. Settings are
 * written through SettingsFile before the CoverWindow is built, because the cover reads them as it
 * is constructed, even when it is never shown. TextLook turns each cover label into one comparable
 * value, so a failing comparison prints every property of both sides. Windows the context tracks
 * in ProgramWindows stand in for the reader, designer and dialogs, so closing, ending and login
 * can be checked without opening them.
 */
#include "app/AppContext.h"
#include "app/CoverWindow.h"
#include "app/WriterLauncher.h"
#include "appearance/BuiltInArt.h"
#include "appearance/ClickableLabel.h"
#include "appearance/CoverTextSettings.h"
#include "appearance/Skin.h"
#include "appearance/WindowShaper.h"
#include "settings/SettingsFile.h"
#include "support/FakeSecretStore.h"
#include "support/FixedClock.h"
#include "support/RecordingSoundPlayer.h"
#include "support/ScriptedPrompter.h"
#include "support/TempAppFolder.h"
#include "writer/WriterWindow.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

using namespace Qt::Literals::StringLiterals;

namespace {

// What a user sees of one cover text.
struct TextLook
{
    // Taken from isHidden rather than isVisible, so a label on a cover that was never shown still
    // counts as shown unless it was hidden explicitly.
    bool shown;
    QString text;
    QString face;
    // Compared exactly by the defaulted operator==, so the expected sizes must be the exact point
    // sizes, such as 21.75.
    qreal points;
    bool bold;
    bool italic;
    bool underline;
    bool strikeOut;
    // The label's WindowText palette colour, which is the colour its text is drawn in.
    QColor colour;
    // Position relative to the cover, since QWidget::pos is in parent coordinates.
    QPoint position;

    // Compares every field in declaration order, so one differing property fails the whole look.
    bool operator==(const TextLook &) const = default;
};

// Reads only the widget, so it works both before and after the window is exposed.
TextLook lookOf(const QLabel &label)
{
    const QFont font = label.font();
    return { !label.isHidden(), label.text(), font.family(), font.pointSizeF(), font.bold(),
        font.italic(), font.underline(), font.strikeOut(),
        label.palette().color(QPalette::WindowText), label.pos() };
}

// QCOMPARE on two TextLooks picks this overload up by argument-dependent lookup and prints both
// sides when they differ; text and face fill %2 and %3 in a single arg call.
char *toString(const TextLook &look)
{
    return QTest::toString(u"shown=%1 text=%2 face=%3 points=%4 bold=%5 italic=%6 underline=%7 "
                           "strikeOut=%8 colour=%9 at=(%10,%11)"_s.arg(look.shown)
                               .arg(look.text, look.face)
                               .arg(look.points)
                               .arg(look.bold)
                               .arg(look.italic)
                               .arg(look.underline)
                               .arg(look.strikeOut)
                               .arg(look.colour.name())
                               .arg(look.position.x())
                               .arg(look.position.y()));
}

// A fresh application folder and context for one test case.
class Fixture
{
public:
    // The clock is fixed, so anything the context stamps with a time is the same on every run.
    Fixture()
        : clock(QDateTime(QDate(2026, 12, 12), QTime(9, 0)))
        , context(folder.paths(), prompter, secrets, clock, sound)
    { }

    // Writes one key straight into the settings file; QVERIFY inside it only returns from this
    // helper, so a failed write does not stop the calling test.
    void set(const QString &section, const QString &key, const QString &value)
    {
        QVERIFY(SettingsFile(folder.paths().settings()).write(section, key, value));
    }

    TempAppFolder folder;
    ScriptedPrompter prompter;
    FakeSecretStore secrets;
    FixedClock clock;
    RecordingSoundPlayer sound;
    // Declared last so that the folder, prompter, secrets, clock and sound it is built from are
    // already constructed, and are still alive while it is destroyed first.
    AppContext context;
};

// Finds the label by object name anywhere under the cover; the assertion only fires in debug
// builds.
QLabel &text(CoverWindow &cover, const QString &name)
{
    auto *label = cover.findChild<QLabel *>(name);
    Q_ASSERT(label);
    return *label;
}

// Records the order in which windows receive their close event.
class CloseRecorder : public QObject
{
public:
    // Object names in the order the close events arrived.
    QStringList closed;

    void watch(QWidget &window) { window.installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close)
            closed += watched->objectName();
        // Returning false lets each close event go on to its window, so the windows still close.
        return false;
    }
};

// Paired index by index with the places list in exitProgramClosesInTheFixedOrder: entry i is the
// object name given to the window stored in places[i], and the list order is the order exitProgram
// must close them in.
const QStringList closingOrder
    = { u"Form1"_s, u"Form2"_s, u"Form3"_s, u"Dialog"_s, u"Dialog1"_s, u"Dialog2"_s, u"Dialog4"_s,
          u"Dialog5"_s, u"Dialog6"_s, u"Dialog7"_s, u"Dialog8"_s, u"Dialog9"_s, u"Dialog10"_s };

} // namespace

class StartupTest : public QObject
{
    Q_OBJECT

private slots:
    void coverWithoutSettingsFileShowsTheDefaults();
    void coverTextsComeFromTheSettingsFile();
    void longTitleShrinksInsideTheFrame_data();
    void longTitleShrinksInsideTheFrame();
    void unconvertibleValueKeepsOnlyThatProperty_data();
    void unconvertibleValueKeepsOnlyThatProperty();
    void damagedSettingsFileStillShowsTheCover();
    void unreadableSettingsFileIsToldOnceAndShowsTheDefaults();
    void formatsFoundMissingAreNamedByTheWriter();
    void coverPictureFromTheSkinFolder_data();
    void coverPictureFromTheSkinFolder();
    void loginRequests_data();
    void loginRequests();
    void endingTheProgram_data();
    void endingTheProgram();
    void closingByTheProgramEndsNothing();
    void exitProgramClosesInTheFixedOrder();
    void pressOnATextDoesNotDragTheCover();
};

void StartupTest::coverWithoutSettingsFileShowsTheDefaults()
{
    Fixture f;
    CoverWindow cover(f.context);
    cover.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cover));

    QCOMPARE(cover.objectName(), u"Form1"_s);
    QCOMPARE(cover.windowTitle(), u"Vellumine"_s);
    QCOMPARE(cover.size(), QSize(509, 623));
    // Building the cover registers it with the context, with no other call.
    QCOMPARE(f.context.windows().cover, &cover);
    QCOMPARE(lookOf(text(cover, u"Label2"_s)),
        (TextLook { true, u"Vellumine"_s, u"华文行楷"_s, 42, false, false, false, false,
            QColor(255, 0, 255), QPoint(56, 192) }));
    QCOMPARE(lookOf(text(cover, u"Label1"_s)),
        (TextLook { true, u"Quorlan名著"_s, u"隶书"_s, 21.75, true, false, false, false, Qt::black,
            QPoint(320, 32) }));
    QCOMPARE(text(cover, u"Label3"_s).text(), u"rurozudazu"_s);
    QCOMPARE(text(cover, u"Label5"_s).pos(), QPoint(424, 496));
    QCOMPARE(text(cover, u"Label6"_s).pos(), QPoint(424, 536));
    // The exit label carries its own bitmap cursor rather than a standard shape.
    QCOMPARE(text(cover, u"Label6"_s).cursor().shape(), Qt::BitmapCursor);

    // "神马出海" has no extension, so no shipped skin matches it and the built-in picture shows.
    QCOMPARE(cover.picture(), BuiltInArt::coverPicture());
    // The frameless cover is cut to the shape WindowShaper builds for the cover's size.
    QCOMPARE(cover.mask(), WindowShaper::region(cover.size(), WindowShaper::coverCuts()));
    QVERIFY(cover.windowFlags().testFlag(Qt::FramelessWindowHint));
    // Starting with nothing on disk creates neither the database nor the settings file, and
    // prompts nothing.
    QVERIFY(f.context.missingImageFormats().isEmpty());
    QVERIFY(!QFile::exists(f.folder.paths().database()));
    QVERIFY(!QFile::exists(f.folder.paths().settings()));
    QVERIFY(f.prompter.messages().isEmpty());
}

void StartupTest::coverTextsComeFromTheSettingsFile()
{
    Fixture f;
    const QString title = u"日记"_s;
    f.set(title, u"名字"_s, u"我的日记"_s);
    f.set(title, u"字体"_s, u"宋体"_s);
    f.set(title, u"大小"_s, u"30"_s);
    f.set(title, u"粗体"_s, u"1"_s);
    f.set(title, u"斜体"_s, u"true"_s);
    f.set(title, u"下划线"_s, u"TRUE"_s);
    f.set(title, u"删除线"_s, u"0"_s);
    f.set(title, u"颜色"_s, u"65280"_s);
    // 10.6 lands at x = 11, so fractional positions are rounded rather than cut off.
    f.set(title, u"left"_s, u"10.6"_s);
    f.set(title, u"top"_s, u"20"_s);
    f.set(u"退出"_s, u"可见"_s, u"False"_s);

    CoverWindow cover(f.context);

    // Colour 65280 is 0x00FF00, read as red 0, green 255, blue 0; "1", "true" and "TRUE" each turn
    // a flag on, and "0" turns it off.
    QCOMPARE(lookOf(text(cover, u"Label2"_s)),
        (TextLook { true, u"我的日记"_s, u"宋体"_s, 30, true, true, true, false, QColor(0, 255, 0),
            QPoint(11, 20) }));
    // A false visibility under the exit section hides Label6 alone; the open label stays.
    QVERIFY(text(cover, u"Label6"_s).isHidden());
    QVERIFY(!text(cover, u"Label5"_s).isHidden());
}

void StartupTest::longTitleShrinksInsideTheFrame_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("left");
    QTest::addColumn<bool>("shrinks");

    // The default title at its default left fits at the default 42 points; the same short kind of
    // title shrinks once it starts far enough right.
    QTest::newRow("the default") << u"Vellumine"_s << u"56"_s << false;
    QTest::newRow("long") << u"二〇二六年的日记：每一天"_s << u"56"_s << true;
    QTest::newRow("short but far right") << u"我的日记本"_s << u"330"_s << true;
}

void StartupTest::longTitleShrinksInsideTheFrame()
{
    QFETCH(QString, title);
    QFETCH(QString, left);
    QFETCH(bool, shrinks);
    Fixture f;
    f.set(u"日记"_s, u"名字"_s, title);
    f.set(u"日记"_s, u"left"_s, left);

    CoverWindow cover(f.context);

    const QLabel &label = text(cover, u"Label2"_s);
    QCOMPARE(label.text(), title);
    // Whatever the title, the label must end before the frame's right edge.
    QVERIFY2(label.geometry().right() < CoverTextSettings::frameRight,
        qPrintable(QString::number(label.geometry().right())));
    // 42 is the default title size seen in the defaults test, so any smaller size means the title
    // was shrunk.
    QCOMPARE(label.font().pointSizeF() < 42, shrinks);
    // As large as still fits: a step up would run over.
    if (shrinks) {
        QFont larger = label.font();
        // A step of half a point above the chosen size must overflow, so the size is the largest
        // that fits, not just any that fits.
        larger.setPointSizeF(larger.pointSizeF() + 0.5);
        QVERIFY(label.x() + QFontMetrics(larger).horizontalAdvance(title)
            > CoverTextSettings::frameRight - 4);
    }
}

void StartupTest::unconvertibleValueKeepsOnlyThatProperty_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    QTest::newRow("size not a number") << u"大小"_s << u"大"_s;
    QTest::newRow("size zero") << u"大小"_s << u"0"_s;
    QTest::newRow("size beyond any font") << u"大小"_s << u"1e30"_s;
    QTest::newRow("bold neither word nor number") << u"粗体"_s << u"yes"_s;
    QTest::newRow("colour a name") << u"颜色"_s << u"red"_s;
    QTest::newRow("colour beyond 32 bits") << u"颜色"_s << u"99999999999"_s;
    QTest::newRow("left not a number") << u"left"_s << u"far"_s;
    QTest::newRow("top off any screen") << u"top"_s << u"1e12"_s;
    QTest::newRow("visible not a flag") << u"可见"_s << u"perhaps"_s;
    QTest::newRow("empty face") << u"字体"_s << QString();
}

void StartupTest::unconvertibleValueKeepsOnlyThatProperty()
{
    QFETCH(QString, key);
    QFETCH(QString, value);

    Fixture f;
    const QString author = u"名著"_s;
    f.set(author, key, value);
    // Keys read before and after the bad one, and another section, are still applied.
    f.set(author, u"名字"_s, u"某某名著"_s);
    f.set(author, u"删除线"_s, u"True"_s);
    f.set(u"日记"_s, u"大小"_s, u"12"_s);

    CoverWindow cover(f.context);

    // Label1's default look from the defaults test, apart from the name and strike-out set here,
    // so the bad key leaves only its own property at the default.
    TextLook expected { true, u"某某名著"_s, u"隶书"_s, 21.75, true, false, false, true, Qt::black,
        QPoint(320, 32) };
    QCOMPARE(lookOf(text(cover, u"Label1"_s)), expected);
    // Another section's size still applies, so one bad value does not stop the rest of the file
    // from being read.
    QCOMPARE(text(cover, u"Label2"_s).font().pointSizeF(), 12.0);
}

void StartupTest::damagedSettingsFileStillShowsTheCover()
{
    Fixture f;
    // Non-UTF-8 bytes, a NUL, an unclosed section, a line with no key, control bytes and 100000
    // unmatched brackets all in one file.
    QByteArray damaged("[\xff\xfe\x00]\n=\n[名著\n大小==\n\x01\x02\x03 left=-\n");
    damaged += QByteArray(100000, '[');
    f.folder.writeFile(f.folder.paths().settings(), damaged);

    CoverWindow cover(f.context);
    cover.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cover));
    // The cover falls back to its default title and built-in picture rather than failing to start.
    QCOMPARE(text(cover, u"Label2"_s).text(), u"Vellumine"_s);
    QCOMPARE(cover.picture(), BuiltInArt::coverPicture());
}

void StartupTest::unreadableSettingsFileIsToldOnceAndShowsTheDefaults()
{
    Fixture f;
    // There, but not a file that can be read.
    QVERIFY(QDir().mkpath(f.folder.paths().settings()));
    Fixture withoutFile;

    CoverWindow cover(f.context);
    CoverWindow defaults(withoutFile.context);

    // The read failure is reported exactly once, with this one message.
    QCOMPARE(f.prompter.messages(),
        QStringList { u"从ini文件读取数据时出现异常，请检查是否删除或移动了该文件！"_s });
    for (const QString &name : { u"Label1"_s, u"Label2"_s, u"Label3"_s, u"Label5"_s, u"Label6"_s })
        QCOMPARE(lookOf(text(cover, name)), lookOf(text(defaults, name)));
    QCOMPARE(text(cover, u"Label5"_s).text(), u"打开"_s);
}

void StartupTest::formatsFoundMissingAreNamedByTheWriter()
{
    Fixture f;
    // Marks gif as a format this installation cannot read, so opening a gif in the writer must
    // name the missing reader.
    f.context.setMissingImageFormats({ u"gif"_s });
    const QString emoticon = f.folder.paths().folder() + u"/笑.gif"_s;
    f.folder.writeFile(emoticon, "GIF89a, but nothing this installation can read");
    WriterWindow &writer = WriterLauncher::showWriter(f.context, WriterMode::New);

    // The prompter answers the writer's next file request with this gif.
    f.prompter.queueFile(emoticon);
    writer.findChild<QPushButton *>(u"Command15"_s)->click();

    // Exactly one message, and it names GIF.
    QCOMPARE(f.prompter.messages().size(), 1);
    QVERIFY2(f.prompter.messages().first().contains(u"缺少读取GIF图片的组件"_s),
        qPrintable(f.prompter.messages().first()));
    delete &writer;
}

void StartupTest::coverPictureFromTheSkinFolder_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("fileOnDisk");
    QTest::addColumn<bool>("skinShown");

    QTest::newRow("chosen skin") << u"青瓷.Askin"_s << u"青瓷.Askin"_s << true;
    QTest::newRow("default name, file without extension") << QString() << u"神马出海"_s << true;
    QTest::newRow("chosen skin missing") << u"青瓷.Askin"_s << u"墨竹.Askin"_s << false;
    // The skin file name must match the setting exactly, including the case of the extension.
    QTest::newRow("extension in another case") << u"青瓷.askin"_s << u"青瓷.Askin"_s << false;
}

void StartupTest::coverPictureFromTheSkinFolder()
{
    QFETCH(QString, setting);
    QFETCH(QString, fileOnDisk);
    QFETCH(bool, skinShown);

    Fixture f;
    QDir().mkpath(f.folder.paths().skinFolder());
    QImage skin(CoverWindow::coverSize, QImage::Format_RGB32);
    skin.fill(QColor(30, 90, 200));
    QVERIFY(skin.save(f.folder.paths().skin(fileOnDisk), "PNG"));
    if (!setting.isNull())
        f.set(u"skin"_s, u"封面"_s, setting);

    CoverWindow cover(f.context);

    // Either the skin or the built-in picture shows, never both and never neither.
    QCOMPARE(cover.picture() == skin, skinShown);
    QCOMPARE(cover.picture() == BuiltInArt::coverPicture(), !skinShown);
    // The window shape does not depend on which picture is shown.
    QCOMPARE(cover.mask(), WindowShaper::region(cover.size(), WindowShaper::coverCuts()));
}

void StartupTest::loginRequests_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<bool>("openHidden");
    QTest::addColumn<bool>("designerShown");
    QTest::addColumn<int>("requests");

    QTest::newRow("打开") << u"打开"_s << false << false << 1;
    QTest::newRow("Enter") << u"Enter"_s << false << false << 1;
    QTest::newRow("keypad Enter") << u"keypad Enter"_s << false << false << 1;
    QTest::newRow("Enter with 打开 hidden") << u"Enter"_s << true << false << 1;
    // While the cover designer is shown, neither Enter nor the open label asks for login.
    QTest::newRow("Enter beside the cover designer") << u"Enter"_s << false << true << 0;
    QTest::newRow("打开 beside the cover designer") << u"打开"_s << false << true << 0;
    QTest::newRow("a letter") << u"A"_s << false << false << 0;
}

void StartupTest::loginRequests()
{
    QFETCH(QString, trigger);
    QFETCH(bool, openHidden);
    QFETCH(bool, designerShown);
    QFETCH(int, requests);

    Fixture f;
    if (openHidden)
        f.set(u"打开"_s, u"可见"_s, u"False"_s);
    CoverWindow cover(f.context);
    cover.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cover));
    QWidget designer;
    designer.setObjectName(u"Dialog6"_s);
    // Registered with the context so the cover sees it; only its visibility changes between rows.
    f.context.windows().coverDesigner = &designer;
    designer.setVisible(designerShown);
    QSignalSpy login(&cover, &CoverWindow::loginRequested);

    auto &open = static_cast<ClickableLabel &>(text(cover, u"Label5"_s));
    // The open label's visibility comes from the settings before any trigger; hidden, Enter still
    // asks for login.
    QCOMPARE(open.isHidden(), openHidden);
    if (trigger == u"打开"_s)
        QTest::mouseClick(&open, Qt::LeftButton);
    else if (trigger == u"Enter"_s)
        QTest::keyClick(&cover, Qt::Key_Return);
    else if (trigger == u"keypad Enter"_s)
        QTest::keyClick(&cover, Qt::Key_Enter, Qt::KeypadModifier);
    else
        QTest::keyClick(&cover, Qt::Key_A);

    // Each trigger asks once or not at all; the letter key never does.
    QCOMPARE(login.count(), requests);
    // Asking for login does not hide the cover.
    QVERIFY(cover.isVisible());
}

void StartupTest::endingTheProgram_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<bool>("ends");

    QTest::newRow("退出") << u"退出"_s << true;
    QTest::newRow("Esc") << u"Esc"_s << true;
    QTest::newRow("Alt+F4") << u"Alt+F4"_s << true;
    QTest::newRow("the window's close command") << u"close command"_s << true;
    // F4 needs Alt and no other modifier to end the program.
    QTest::newRow("F4 alone") << u"F4"_s << false;
    QTest::newRow("Alt+Shift+F4") << u"Alt+Shift+F4"_s << false;
}

void StartupTest::endingTheProgram()
{
    QFETCH(QString, trigger);
    QFETCH(bool, ends);

    Fixture f;
    // Allocated on the heap because a closed cover deletes itself.
    auto *cover = new CoverWindow(f.context);
    cover->show();
    QVERIFY(QTest::qWaitForWindowExposed(cover));
    QWidget reader;
    reader.setObjectName(u"Form3"_s);
    f.context.windows().reader = &reader;
    // A second open window, so the test can see whether ending the program closes other windows
    // too.
    reader.show();

    if (trigger == u"退出"_s) {
        QTest::mouseClick(&text(*cover, u"Label6"_s), Qt::LeftButton);
    } else if (trigger == u"Esc"_s) {
        QTest::keyClick(cover, Qt::Key_Escape);
    } else if (trigger == u"close command"_s) {
        // The window system's request reaches the window before the widget.
        QCloseEvent request;
        QApplication::sendEvent(cover->windowHandle(), &request);
    } else {
        // F4 alone has no modifier, Alt+F4 has Alt, and any other trigger reaching here is
        // Alt+Shift+F4.
        const Qt::KeyboardModifiers modifiers = trigger == u"F4"_s ? Qt::NoModifier
            : trigger == u"Alt+F4"_s ? Qt::KeyboardModifiers(Qt::AltModifier)
                                     : Qt::AltModifier | Qt::ShiftModifier;
        QTest::keyClick(cover, Qt::Key_F4, modifiers);
    }

    // The cover deletes itself once closed.
    QTRY_COMPARE(f.context.windows().cover.isNull(), ends);
    // Ending the program through the cover hides the reader as well; a trigger that does not end
    // leaves it shown.
    QCOMPARE(reader.isVisible(), !ends);
    // Deleting a null QPointer does nothing, so this only frees a cover that is still open.
    delete f.context.windows().cover;
}

void StartupTest::closingByTheProgramEndsNothing()
{
    Fixture f;
    auto *cover = new CoverWindow(f.context);
    cover->show();
    QWidget reader;
    f.context.windows().reader = &reader;
    reader.show();

    // A close that the program calls itself, not one asked for by the user or the window system.
    cover->close();

    QTRY_VERIFY(f.context.windows().cover.isNull());
    // The cover is gone, but the reader stays shown: only closes the user asks for end the
    // program.
    QVERIFY(reader.isVisible());
}

void StartupTest::exitProgramClosesInTheFixedOrder()
{
    Fixture f;
    CloseRecorder recorder;
    ProgramWindows &windows = f.context.windows();
    std::vector<std::unique_ptr<QWidget>> owned;
    // Same length and order as closingOrder, so places[i] receives the window named
    // closingOrder[i].
    const QList<QPointer<QWidget> *> places = { &windows.cover, &windows.writer, &windows.reader,
        &windows.login, &windows.changePassword, &windows.about, &windows.compact,
        &windows.menuHost, &windows.coverDesigner, &windows.contentsDesigner,
        &windows.backgroundDesigner, &windows.deleteConfirmation, &windows.categoryManager };
    for (qsizetype i = 0; i < places.size(); ++i) {
        // The writer and the reader never exist together; a missing window is skipped.
        if (closingOrder[i] == u"Form2"_s)
            continue;
        owned.push_back(std::make_unique<QWidget>());
        owned.back()->setObjectName(closingOrder[i]);
        recorder.watch(*owned.back());
        *places[i] = owned.back().get();
        // The menu host is never shown but is closed all the same.
        if (closingOrder[i] != u"Dialog5"_s)
            owned.back()->show();
    }

    // One call closes every window the context knows of.
    f.context.exitProgram();

    QStringList expected = closingOrder;
    // The skipped writer sends no close event, so it is left out of the order expected.
    expected.removeOne(u"Form2"_s);
    QCOMPARE(recorder.closed, expected);
    for (const auto &window : owned)
        QVERIFY(!window->isVisible());
}

void StartupTest::pressOnATextDoesNotDragTheCover()
{
    Fixture f;
    CoverWindow cover(f.context);
    // A known position, so any drag would show as a changed position.
    cover.move(50, 40);
    cover.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cover));

    for (const QString &name : { u"Label1"_s, u"Label2"_s, u"Label3"_s, u"Label5"_s }) {
        QLabel &label = text(cover, name);
        // Press, move and release on a text, as a drag would be; the cover must stay where it was
        // after each one.
        QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(2, 2));
        QTest::mouseMove(&label, QPoint(40, 40));
        QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(40, 40));
        QCOMPARE(cover.pos(), QPoint(50, 40));
    }
}

// Creates the application object and runs each private slot as a test.
QTEST_MAIN(StartupTest)
#include "tst_Startup.moc"
