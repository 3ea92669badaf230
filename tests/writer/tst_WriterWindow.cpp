/*
 * Qt Test suite that drives the diary's writer window through its named controls and checks what
 * reaches the diary store, the settings file, the scripted prompter and the text formats. Fixture
 * builds a temporary application folder, settings file, recovery writer, prompter, stepping clock
 * and diary store, then opens a WriterWindow over them; each open replaces the previous window.
 * Program builds a whole AppContext instead, for tests in which the launchers hand control between
 * the writer and the reader. SteppingClock lets a test fix the exact moments the window reads and
 * count how many readings a save takes.
 */
#include "app/AppContext.h"
#include "app/ReaderLauncher.h"
#include "app/WriterLauncher.h"
#include "appearance/ClickableLabel.h"
#include "appearance/Skin.h"
#include "appearance/WindowShaper.h"
#include "format/Rtf.h"
#include "platform/Clock.h"
#include "platform/RichTextBox.h"
#include "reader/LunarCalendar.h"
#include "reader/ReaderWindow.h"
#include "settings/SettingsCatalogue.h"
#include "settings/SettingsFile.h"
#include "storage/DatabaseKey.h"
#include "storage/DiaryStore.h"
#include "storage/RecoveryWriter.h"
#include "support/FakeSecretStore.h"
#include "support/MouseEvents.h"
#include "support/RecordingSoundPlayer.h"
#include "support/ScriptedPrompter.h"
#include "support/TempAppFolder.h"
#include "writer/EntrySaver.h"
#include "writer/WriterWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QtTest/qtestspontaneevent.h>

using namespace Qt::Literals::StringLiterals;

namespace Section = SettingsCatalogue::Section;
namespace Key = SettingsCatalogue::Key;

namespace {

// Gives the moments queued, one a reading, and keeps giving the last: a second boundary falls
// between two readings.
class SteppingClock final : public Clock
{
public:
    // Takes the moments in the order they will be returned; at least one must be queued, since
    // now() always reads the list.
    explicit SteppingClock(QList<QDateTime> moments)
        : m_moments(std::move(moments))
    { }
    // Pops the front while more than one moment is left, then repeats the last for good: queued
    // {A, B}, the readings give A, B, B, B.
    QDateTime now() const override
    {
        // The count and list are mutable because now() is const in the Clock interface but still
        // advances.
        ++m_readings;
        return m_moments.size() > 1 ? m_moments.takeFirst() : m_moments.constFirst();
    }
    // Replaces whatever was still queued but keeps the reading count, so tests take a baseline
    // before acting and subtract it afterwards.
    void queue(QList<QDateTime> moments) { m_moments = std::move(moments); }
    int readings() const { return m_readings; }

private:
    mutable QList<QDateTime> m_moments;
    mutable int m_readings = 0;
};

// Builds a QDateTime from a date and a time with the default time spec, so test moments read back
// with the same fields.
QDateTime at(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

// A fresh application folder, a diary and a writer over them for one test case.
class Fixture
{
public:
    // The store opens the database inside the fixture's folder; folder is declared before store,
    // so its paths exist by then.
    Fixture()
        : store(folder.paths().database(), DatabaseKey::builtIn())
    { }

    // Resetting the unique_ptr destroys any earlier writer, so each open starts from a fresh
    // window over the same store, settings and clock.
    WriterWindow &open(WriterMode mode = WriterMode::New, const QString &entryKey = QString())
    {
        writer = std::make_unique<WriterWindow>(
            WriterServices { folder.paths(), settings, store, prompter, clock, recovery });
        // With delete-on-close off, close() only hides the window, and the unique_ptr stays its
        // sole owner even when a test closes and shows it again.
        writer->setAttribute(Qt::WA_DeleteOnClose, false);
        writer->setMode(mode, entryKey);
        return *writer;
    }

    // Looks a control up by object name and asserts with that name as the message, so a renamed
    // control shows which lookup failed.
    template <typename T> T &child(const QString &name) const
    {
        auto *found = writer->findChild<T *>(name);
        Q_ASSERT_X(found, "child", qPrintable(name));
        return *found;
    }
    QPushButton &button(const QString &name) const { return child<QPushButton>(name); }
    void click(const QString &name) const { button(name).click(); }
    RichTextBox &body() const { return writer->body(); }

    // The user choosing an item of a box's list.
    void choose(const QString &box, const QString &text) const
    {
        auto &combo = child<QComboBox>(box);
        combo.setCurrentIndex(combo.findText(text));
        emit combo.textActivated(text);
    }

    // Fills the three fields every save needs, body, weather edit text and title, with defaults so
    // tests only spell out what they check.
    void write(const QString &text, const QString &weather = u"晴天"_s,
        const QString &title = u"标题"_s) const
    {
        body().setPlainText(text);
        child<QComboBox>(u"Combo5"_s).setEditText(weather);
        child<QLineEdit>(u"Text2"_s).setText(title);
    }

    // Text4 holds the date and Text5 the time, the two fields shown in past and modify modes.
    void typeDate(const QString &date, const QString &time) const
    {
        child<QLineEdit>(u"Text4"_s).setText(date);
        child<QLineEdit>(u"Text5"_s).setText(time);
    }

    // Lists every entry in ascending key order, so the last one is the latest date and time.
    QList<EntrySummary> entries()
    {
        const auto listed = store.listEntries(EntryList::all(SortOrder::Ascending));
        Q_ASSERT(listed.ok());
        return *listed;
    }

    // Asserts both that the lookup worked and that the key exists, then unwraps the result and the
    // optional inside it.
    EntryRecord entry(const QString &key)
    {
        const auto found = store.findEntry(key);
        Q_ASSERT(found.ok() && found->has_value());
        return **found;
    }

    // Reads from the default-font section; the "?" fallback tells a missing key apart from a
    // stored empty value.
    QString setting(const QString &key) const
    {
        return SettingsFile(folder.paths().settings()).read(Section::defaultFont, key, u"?"_s);
    }

    // Stores an entry with body text 旧的, date 2006年01月01日 20:12:34, weather 雨, title 旧标题 and
    // frequent mark "1", so tests can see which fields a save changes.
    void addEntry(const QString &key, const QString &category = QString())
    {
        QTextDocument document;
        document.setPlainText(u"旧的"_s);
        QVERIFY(store
                    .insertEntry({ Rtf::write(document), u"2006年01月01日"_s, u"20:12:34"_s,
                        u"雨"_s, u"旧标题"_s, key, category, u"1"_s })
                    .ok());
    }

    // Members are built in declaration order and destroyed in reverse: the folder comes first
    // because the others use its paths, and the writer, declared last, is destroyed before the
    // store and prompter it uses.
    TempAppFolder folder;
    SettingsFile settings { folder.paths().settings() };
    RecoveryWriter recovery { folder.paths().database(), DatabaseKey::builtIn() };
    ScriptedPrompter prompter;
    // Starts at 2007-03-05 09:05:03, the moment the clock label is expected to show on opening.
    SteppingClock clock { { at(2007, 3, 5, 9, 5, 3) } };
    DiaryStore store;
    std::unique_ptr<WriterWindow> writer;
};

// Only the date and body are set; every other field keeps its default, so an empty date gives the
// fields of an empty writer.
WriterFields pastDated(const QString &date, const QByteArray &body = {})
{
    WriterFields fields;
    fields.date = date;
    fields.body = body;
    return fields;
}

// QTextCursor::charFormat gives the format of the character before the cursor, so the cursor goes
// one past the position: position 0 reads the first character.
QTextCharFormat formatAt(RichTextBox &body, int position)
{
    QTextCursor cursor(body.document());
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

void selectAll(RichTextBox &body)
{
    body.selectAll();
}

} // namespace

// QtTest runs each private slot as a test case, and a slot ending in _data supplies the rows of
// the slot of the same name.
class TestWriterWindow : public QObject
{
    Q_OBJECT

private slots:
    void opensWithItsControls();
    void opensInTheDefaultFont();
    void savesANewEntryFromOneClockReading();
    void emptyBodyIsRefusedFirst_data();
    void emptyBodyIsRefusedFirst();
    void validateDateTime_data();
    void validateDateTime();
    void savesAPastEntry();
    void savesChangesInPlace();
    void failedSavesKeepTheText();
    void saveHandsOverToTheReader();
    void launcherOpensTheModes();
    void styleBoxAtACaret();
    void fontCommands();
    void defaultFontCommands();
    void colourButton();
    void editCommands();
    void menusAskedForBySignal();
    void draftSurvivesARestart();
    void draftKeepsCategoryMarkAndMode();
    void leavingTheWindow();
    void commandsAskedForBySignal();
    void draggingThePage_data();
    void draggingThePage();
};

void TestWriterWindow::opensWithItsControls()
{
    Fixture f;
    // The empty category is expected to be left out of the category box while the leading blank of
    // " 工作" is kept.
    QVERIFY(f.store.writeCategories({ u"生活"_s, QString(), u" 工作"_s }).ok());
    WriterWindow &writer = f.open();

    QCOMPARE(writer.objectName(), u"Form2"_s);
    QCOMPARE(writer.windowTitle(), u"Vellumine"_s);
    QCOMPARE(writer.size(), QSize(980, 635));
    QCOMPARE(writer.mask(), WindowShaper::region(writer.size(), WindowShaper::bookCuts()));
    QVERIFY(writer.windowFlags().testFlag(Qt::FramelessWindowHint));
    // Each row gives a button's object name, caption and tool tip; an empty caption marks an
    // icon-only button.
    const QList<std::tuple<QString, QString, QString>> buttons {
        { u"Command1"_s, u"存为默认"_s, u"保存列表框中的字体样式为默认的字体样式"_s },
        { u"Command2"_s, u"字体"_s, QString() },
        { u"Command3"_s, u"颜色"_s, QString() },
        { u"Command4"_s, QString(), u"粗体"_s },
        { u"Command5"_s, QString(), u"斜体"_s },
        { u"Command6"_s, QString(), u"下划线"_s },
        { u"Command7"_s, u"当前"_s, u"当前列表框中所显示的字体样式"_s },
        { u"Command8"_s, QString(), u"剪切 Ctrl+X"_s },
        { u"Command9"_s, QString(), u"复制 Ctrl+C"_s },
        { u"Command10"_s, QString(), u"粘贴 Ctrl+V"_s },
        { u"Command11"_s, QString(), u"左对齐"_s },
        { u"Command12"_s, QString(), u"居中"_s },
        { u"Command13"_s, QString(), u"右对齐"_s },
        { u"Command14"_s, u"符号"_s, QString() },
        { u"Command15"_s, u"QQ动画"_s, u"插入QQ表情(GIF文件)"_s },
        { u"Command16"_s, QString(), u"删除"_s },
        { u"Command17"_s, u"全选"_s, QString() },
        { u"Command18"_s, u"清空"_s, QString() },
        { u"Command19"_s, u"撤消"_s, u"撤消最近一次操作"_s },
        { u"Command20"_s, u"图片"_s, u"插入图片(JPG或BMP文件)"_s },
        { u"Command21"_s, u"默认"_s, u"调出默认字体样式"_s },
        { u"Command22"_s, u"系统"_s, u"宋体,常规,9"_s },
        { u"Command23"_s, u"序号"_s, QString() },
        { u"Command24"_s, u"保存"_s, QString() },
        { u"Command25"_s, u"暂存"_s, u"暂时保存正在写的文章,以防因突然停电等而丢失"_s },
        { u"Command27"_s, u"读出"_s, u"读出暂存的文章"_s },
        { u"Command28"_s, u"分类"_s, QString() },
    };
    // The page colour sampled at the skin's point is the colour every button, frame and the check
    // box are expected to carry.
    const QColor page = writer.pageColour(Skin::writerColourPoint);
    for (const auto &[name, caption, toolTip] : buttons) {
        QPushButton &button = f.button(name);
        QCOMPARE(button.text(), caption);
        QCOMPARE(button.toolTip(), toolTip);
        // Every button must show either an icon or a caption.
        QVERIFY2(!button.icon().isNull() || !caption.isEmpty(), qPrintable(name));
        QCOMPARE(button.palette().color(QPalette::Button), page);
    }
    // Frames are named Frame1 to Frame7 and all take the page colour.
    for (int frame = 1; frame <= 7; ++frame)
        QCOMPARE(f.child<QFrame>(u"Frame%1"_s.arg(frame)).palette().color(QPalette::Window), page);
    QCOMPARE(f.child<QCheckBox>(u"Check1"_s).palette().color(QPalette::Window), page);
    const QList<std::pair<QString, QString>> labels { { u"Label3"_s, u"天气"_s },
        { u"Label4"_s, u"目录"_s }, { u"Label5"_s, u"菜单"_s },
        { u"Label6"_s, u"农历与星期自动填写"_s }, { u"Label7"_s, u"公历"_s },
        { u"Label1"_s, u"2007年03月05日 09:05:03"_s } };
    for (const auto &[name, text] : labels)
        QCOMPARE(f.child<QLabel>(name).text(), text);
    QCOMPARE(f.child<QLineEdit>(u"Text4"_s).toolTip(), u"格式一定要填写正确,如:  2006年01月01日"_s);
    QCOMPARE(f.child<QLineEdit>(u"Text5"_s).toolTip(), u"格式一定要填写正确,如  20:12:34"_s);
    QCOMPARE(f.child<QCheckBox>(u"Check1"_s).text(), u"常用"_s);
    QVERIFY(!f.child<QCheckBox>(u"Check1"_s).isChecked());
    QVERIFY(f.child<QFrame>(u"Frame7"_s).isHidden());

    const auto items = [&f](const QString &name) {
        QStringList texts;
        const QComboBox &box = f.child<QComboBox>(name);
        for (int index = 0; index < box.count(); ++index)
            texts.append(box.itemText(index));
        return texts;
    };
    // Twenty-eight weather words, in the order the box lists them; the box opens with no text.
    const QStringList weatherWords
        = u"晴天 多云 晴转多云 阴天 雨 小雨 大雨 阵雨 毛毛雨 霉雨 暴风雨 风 小风 "
          u"大风 台风 雾 小雾 大雾 雷电 雷阵雨 霜 冰冻 雪 小雪 大雪 雨夹雪 "
          u"冰雹 沙尘暴"_s.split(u' ');
    QCOMPARE(items(u"Combo5"_s), weatherWords);
    QCOMPARE(f.child<QComboBox>(u"Combo5"_s).currentText(), QString());
    // No 7: the size box leaves it out.
    const QStringList sizes
        = u"1 2 3 4 5 6 8 9 10 11 12 13 14 15 16 17 18 19 20 22 24 26 28 30 33 36 "
          u"39 43 47 51 56 61 67 73 80 88 97 107 118 130 143 157 172 188 205 223 "
          u"242 262 283 305 330 360 400 500"_s.split(u' ');
    // The box opens on 9, matching the system font size.
    QCOMPARE(items(u"Combo3"_s), sizes);
    QCOMPARE(f.child<QComboBox>(u"Combo3"_s).currentText(), u"9"_s);
    QCOMPARE(items(u"Combo2"_s),
        QStringList({ u"常规"_s, u"粗体"_s, u"斜体"_s, u"下划线"_s, u"删除线"_s }));
    QCOMPARE(f.child<QComboBox>(u"Combo2"_s).currentText(), u"常规"_s);
    // The face box offers the installed families and opens on 宋体.
    QCOMPARE(items(u"Combo1"_s), QFontDatabase::families());
    QCOMPARE(f.child<QComboBox>(u"Combo1"_s).currentText(), u"宋体"_s);
    QCOMPARE(items(u"Combo4"_s), QStringList({ u"生活"_s, u" 工作"_s }));
    // Index -1: no category is chosen on opening, and the box cannot be typed into.
    QCOMPARE(f.child<QComboBox>(u"Combo4"_s).currentIndex(), -1);
    QVERIFY(!f.child<QComboBox>(u"Combo4"_s).isEditable());

    // The body wraps at a fixed width, its own width less 27 pixels.
    QCOMPARE(f.body().lineWrapColumnOrWidth(), f.body().width() - 27);
    QCOMPARE(f.body().palette().color(QPalette::Base), QColor(Qt::transparent));
    auto &timer = f.child<QTimer>(u"Timer1"_s);
    QVERIFY(timer.isActive());
    QCOMPARE(timer.interval(), 1000);
    // The one-second timer reads the clock again; QTRY_COMPARE polls until the label shows the new
    // second or the wait runs out.
    f.clock.queue({ at(2007, 3, 5, 9, 5, 4) });
    QTRY_COMPARE(f.child<QLabel>(u"Label1"_s).text(), u"2007年03月05日 09:05:04"_s);
    QVERIFY(f.prompter.messages().isEmpty());
}

void TestWriterWindow::opensInTheDefaultFont()
{
    Fixture f;
    const SettingsFile settings(f.folder.paths().settings());
    // Colour 255 decodes as red 255, green 0, blue 0 under the R + 256·G + 65536·B rule checked in
    // defaultFontCommands, hence the red expected below.
    for (const auto &[key, value] : { std::pair { Key::face, u"黑体"_s }, { Key::style, u"粗体"_s },
             { Key::size, u"14"_s }, { Key::colour, u"255"_s } })
        QVERIFY(settings.write(Section::defaultFont, key, value));
    f.open();
    // The first typed character is expected to take the stored default face, size, weight and
    // colour.
    f.body().insertPlainText(u"字"_s);
    const QTextCharFormat format = formatAt(f.body(), 0);
    QCOMPARE(format.fontFamilies().toStringList(), QStringList({ u"黑体"_s }));
    QCOMPARE(format.fontPointSize(), 14.0);
    QCOMPARE(format.fontWeight(), int(QFont::Bold));
    QCOMPARE(format.foreground().color(), QColor(Qt::red));
    // The boxes keep their initial texts.
    QCOMPARE(f.child<QComboBox>(u"Combo1"_s).currentText(), u"宋体"_s);
    QCOMPARE(f.child<QComboBox>(u"Combo3"_s).currentText(), u"9"_s);
}

void TestWriterWindow::savesANewEntryFromOneClockReading()
{
    Fixture f;
    QVERIFY(f.store.writeCategories({ u" 生活 "_s }).ok());
    WriterWindow &writer = f.open();
    QSignalSpy saved(&writer, &WriterWindow::entrySaved);
    // A body of a single blank is not treated as empty; weather and title are expected trimmed,
    // while the category below keeps its blanks.
    f.write(u" "_s, u"  晴转多云 "_s, u" 春游 "_s);
    f.child<QComboBox>(u"Combo4"_s).setCurrentIndex(0);
    f.child<QCheckBox>(u"Check1"_s).setChecked(true);
    // The last second of a day, read once: a second reading would be the next day.
    f.clock.queue({ at(2007, 3, 4, 23, 59, 59), at(2007, 3, 5, 0, 0, 0) });
    const int before = f.clock.readings();
    f.click(u"Command24"_s);

    QCOMPARE(f.clock.readings() - before, 1);
    QVERIFY(f.prompter.messages().isEmpty());
    QCOMPARE(saved.size(), 1);
    // A successful save empties the body for the next entry.
    QVERIFY(f.body().toPlainText().isEmpty());
    // New keys are the reading's year, month, day, hour, minute and second as fourteen digits.
    const EntryRecord stored = f.entry(u"20070304235959"_s);
    QCOMPARE(stored.date, u"2007年03月04日"_s);
    QCOMPARE(stored.time, u"23:59:59"_s);
    QCOMPARE(stored.weather, u"晴转多云"_s);
    QCOMPARE(stored.title, u"春游"_s);
    QCOMPARE(stored.category, u" 生活 "_s);
    QCOMPARE(stored.frequent, u"1"_s);
    RichTextBox shown;
    shown.setRtf(stored.body);
    QCOMPARE(shown.toPlainText(), u" "_s);

    // No category chosen and no mark: the empty text and "0", listed under 未分类.
    f.open();
    f.write(u"第二篇"_s);
    f.clock.queue({ at(2007, 3, 5, 9, 5, 3) });
    f.click(u"Command24"_s);
    QCOMPARE(f.entry(u"20070305090503"_s).category, QString());
    QCOMPARE(f.entry(u"20070305090503"_s).frequent, u"0"_s);
    // Entries with an empty category are the ones listed as uncategorised.
    const auto uncategorised = f.store.listEntries(EntryList::uncategorised(SortOrder::Ascending));
    QCOMPARE(uncategorised->size(), 1);
    QCOMPARE(uncategorised->constFirst().key, u"20070305090503"_s);
    // A caption that names no mode saves nothing.
    f.open();
    f.write(u"第三篇"_s);
    // The save dispatches on the button's caption; a caption that names no mode stores nothing and
    // shows no message.
    f.button(u"Command24"_s).setText(u"保存?"_s);
    f.click(u"Command24"_s);
    QCOMPARE(f.entries().size(), 2);
    QVERIFY(f.prompter.messages().isEmpty());
}

void TestWriterWindow::emptyBodyIsRefusedFirst_data()
{
    QTest::addColumn<WriterMode>("mode");
    // Row names are the captions the save button shows in each mode.
    QTest::newRow("保存") << WriterMode::New;
    QTest::newRow("保存修改") << WriterMode::Modify;
    QTest::newRow("保存往事") << WriterMode::Past;
}

void TestWriterWindow::emptyBodyIsRefusedFirst()
{
    QFETCH(WriterMode, mode);
    Fixture f;
    // The entry exists so that modify mode would otherwise find what it changes.
    f.addEntry(u"20060101201234"_s);
    WriterWindow &writer = f.open(mode, u"20060101201234"_s);
    QSignalSpy saved(&writer, &WriterWindow::entrySaved);
    f.write(QString(), u"雨"_s, u"空的"_s);
    // A bad date and time are typed too: the empty-body message must be the only one, so the body
    // is checked before the date.
    f.typeDate(u"bad"_s, u"bad"_s);
    f.click(u"Command24"_s);
    QCOMPARE(f.prompter.messages(), QStringList({ u"正文不允许为空"_s }));
    QCOMPARE(saved.size(), 0);
    QCOMPARE(f.entries().size(), 1);
    QCOMPARE(f.entry(u"20060101201234"_s).title, u"旧标题"_s);
    // captionOf maps each mode to its save caption, which a refused save leaves as it was.
    QCOMPARE(writer.saveCaption(), captionOf(mode));
    QCOMPARE(f.child<QLineEdit>(u"Text2"_s).text(), u"空的"_s);
}

void TestWriterWindow::validateDateTime_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    // An empty key column marks a row that must be rejected; otherwise it is the fourteen-digit
    // key expected from the pair.
    QTest::addColumn<QString>("key");

    QTest::newRow("the tool tips' forms")
        << u"2007年03月05日"_s << u"08:00:00"_s << u"20070305080000"_s;
    // Blanks around either text are accepted and stripped before the key is built.
    QTest::newRow("blanks around")
        << u" 2007年03月05日 "_s << u" 20:12:34 "_s << u"20070305201234"_s;
    // Only the form is checked, not the calendar: 30 February and hour 25 still give keys.
    QTest::newRow("a day that does not exist")
        << u"2007年02月30日"_s << u"10:00:00"_s << u"20070230100000"_s;
    QTest::newRow("an hour that does not exist")
        << u"2007年03月05日"_s << u"25:00:00"_s << u"20070305250000"_s;
    // Month, day, hour, minute and second must each be two ASCII digits, so single digits, signs,
    // points, letters, full-width digits and inner blanks all fail.
    QTest::newRow("not zero-padded") << u"2007年3月5日"_s << u"08:00:00"_s << QString();
    QTest::newRow("a digit missing") << u"2007年02月3日"_s << u"08:00:00"_s << QString();
    QTest::newRow("short time") << u"2007年03月05日"_s << u"8:00:00"_s << QString();
    QTest::newRow("a letter") << u"2007年03月05日"_s << u"08:00:0a"_s << QString();
    QTest::newRow("a sign") << u"+007年03月05日"_s << u"08:00:00"_s << QString();
    QTest::newRow("a decimal point") << u"2007年03月0.日"_s << u"08:00:00"_s << QString();
    QTest::newRow("full-width digits") << u"２００７年03月05日"_s << u"08:00:00"_s << QString();
    QTest::newRow("a blank inside") << u"2007年 03月05日"_s << u"08:00:00"_s << QString();
    QTest::newRow("empty") << QString() << QString() << QString();
}

void TestWriterWindow::validateDateTime()
{
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(QString, key);
    // The global qualifier reaches the free function that the slot of the same name would
    // otherwise hide.
    const std::optional<EntryDateTime> valid = ::validateDateTime(date, time);
    QCOMPARE(valid.has_value(), !key.isEmpty());
    if (valid)
        QCOMPARE(*valid, (EntryDateTime { date.trimmed(), time.trimmed(), key }));
}

void TestWriterWindow::savesAPastEntry()
{
    Fixture f;
    WriterWindow &writer = f.open(WriterMode::Past);
    // Past mode shows Frame7, which holds the date and time fields hidden in new mode.
    QVERIFY(!f.child<QFrame>(u"Frame7"_s).isHidden());
    f.write(u"往事"_s);
    // An unpadded date is refused with 时间填写错误; nothing is stored and the caption and body stay, so
    // the user can correct and retry.
    f.typeDate(u"2007年3月5日"_s, u"08:00:00"_s);
    f.click(u"Command24"_s);
    QCOMPARE(f.prompter.messages(), QStringList({ u"时间填写错误"_s }));
    QVERIFY(f.entries().isEmpty());
    QCOMPARE(writer.saveCaption(), u"保存往事"_s);
    QCOMPARE(f.body().toPlainText(), u"往事"_s);

    // Blanks are trimmed and the nonexistent 30 February is stored as typed; the message count
    // stays at one, so no new warning is shown.
    f.typeDate(u" 2007年02月30日"_s, u"08:00:00 "_s);
    f.click(u"Command24"_s);
    QCOMPARE(f.prompter.messages().size(), 1);
    const EntryRecord stored = f.entry(u"20070230080000"_s);
    QCOMPARE(stored.date, u"2007年02月30日"_s);
    QCOMPARE(stored.time, u"08:00:00"_s);
    // The date line shown for an entry flags a date that does not exist rather than refusing it.
    QVERIFY(entryDateLine(stored.date + u' ' + stored.time)
                .endsWith(u"(历史上不存在该年月日,请修改)"_s));
    // The typed date leaves the clock alone: past entries sort among the others by their key.
    f.open(WriterMode::Past);
    f.write(u"更早"_s);
    f.typeDate(u"2007年03月05日"_s, u"08:00:00"_s);
    f.click(u"Command24"_s);
    QCOMPARE(f.entries().size(), 2);
    QCOMPARE(f.entries().constLast().key, u"20070305080000"_s);
}

void TestWriterWindow::savesChangesInPlace()
{
    Fixture f;
    f.addEntry(u"20060101201234"_s, u"生活"_s);
    f.addEntry(u"20060601120000"_s);
    f.open(WriterMode::Modify, u"20060101201234"_s);
    // fill loads the stored fields into the boxes as the reader would hand them over.
    f.writer->fill(
        { u"雨"_s, u"旧标题"_s, u"生活"_s, true, u"2006年01月01日"_s, u"20:12:34"_s, {} });
    // The weather " 雪 " is expected back trimmed.
    f.write(u"改过的"_s, u" 雪 "_s, u"新标题"_s);
    f.child<QCheckBox>(u"Check1"_s).setChecked(false);
    // Clearing the category choice saves the empty category.
    f.child<QComboBox>(u"Combo4"_s).setCurrentIndex(-1);
    // A new date and time give the entry a new key: the old key 20060101201234 is removed and
    // 20070101070000 sorts after 20060601120000.
    f.typeDate(u"2007年01月01日"_s, u"07:00:00"_s);
    f.click(u"Command24"_s);

    QVERIFY(f.prompter.messages().isEmpty());
    const QList<EntrySummary> entries = f.entries();
    QCOMPARE(entries.size(), 2);
    // Its new date moves it after the other entry.
    QCOMPARE(entries.constLast().key, u"20070101070000"_s);
    const EntryRecord changed = f.entry(u"20070101070000"_s);
    QCOMPARE(changed.date, u"2007年01月01日"_s);
    QCOMPARE(changed.weather, u"雪"_s);
    QCOMPARE(changed.title, u"新标题"_s);
    QCOMPARE(changed.category, QString());
    QCOMPARE(changed.frequent, u"0"_s);
    QVERIFY(!f.store.findEntry(u"20060101201234"_s)->has_value());
}

void TestWriterWindow::failedSavesKeepTheText()
{
    Fixture f;
    // Modify mode is given a key that no stored entry has.
    WriterWindow &writer = f.open(WriterMode::Modify, u"20060101201234"_s);
    QSignalSpy saved(&writer, &WriterWindow::entrySaved);
    f.write(u"删掉了的日记"_s);
    f.typeDate(u"2006年01月01日"_s, u"20:12:34"_s);
    f.click(u"Command24"_s);
    // Saving changes to a missing entry shows the saver's message, stores nothing and keeps the
    // text.
    QCOMPARE(f.prompter.messages(), QStringList({ EntrySaver::missingEntryMessage() }));
    QVERIFY(f.entries().isEmpty());
    QCOMPARE(f.body().toPlainText(), u"删掉了的日记"_s);

    // A diary that cannot be written: the message names the file, the text stays.
    f.folder.writeFile(f.folder.paths().database(), QByteArray(4096, 'x'));
    writer.setMode(WriterMode::New);
    f.click(u"Command24"_s);
    QCOMPARE(f.prompter.messages().size(), 2);
    // The failure message contains the database path, and the body, title and file bytes stay
    // exactly as they were.
    QVERIFY(f.prompter.messages().constLast().contains(f.folder.paths().database()));
    QCOMPARE(f.body().toPlainText(), u"删掉了的日记"_s);
    QCOMPARE(f.child<QLineEdit>(u"Text2"_s).text(), u"标题"_s);
    QCOMPARE(saved.size(), 0);
    QCOMPARE(TempAppFolder::readFile(f.folder.paths().database()), QByteArray(4096, 'x'));
}

// A program whose writer is opened as the program opens it.
class Program
{
public:
    // context is declared last, so the folder, prompter, secret store, clock and sound player
    // handed to its constructor are built before it.
    Program()
        : context(folder.paths(), prompter, secrets, clock, sound)
    {
        // The writer's tests are about the writer: a save's automatic backup, and the notice its
        // first one gives, are tested with the backups.
        context.autoBackup().setEnabled(false);
    }
    // Deletes the open windows in the order the context gives for closing; a QPointer whose window
    // is already gone yields null, and deleting null does nothing.
    ~Program()
    {
        for (const QPointer<QWidget> &window : context.windows().inClosingOrder())
            delete window.data();
    }

    // qobject_cast gives null when no reader, or no writer below, is registered.
    ReaderWindow *reader() { return qobject_cast<ReaderWindow *>(context.windows().reader); }
    WriterWindow *writer() { return qobject_cast<WriterWindow *>(context.windows().writer); }

    TempAppFolder folder;
    ScriptedPrompter prompter;
    FakeSecretStore secrets;
    SteppingClock clock { { at(2026, 12, 12, 10, 0, 0) } };
    RecordingSoundPlayer sound;
    AppContext context;
};

void TestWriterWindow::saveHandsOverToTheReader()
{
    Program program;
    // The launcher registers the writer in the context, so program.writer() finds the same window.
    WriterWindow &writer = WriterLauncher::showWriter(program.context, WriterMode::New);
    QCOMPARE(program.writer(), &writer);
    RichTextBox &body = writer.body();
    body.insertPlainText(u"今天"_s);
    // Bolding the whole text and then typing at its end checks that the added text carries the
    // bold on: position 3 of 今天下雪了 is 雪.
    body.selectAll();
    writer.findChild<QPushButton *>(u"Command4"_s)->click();
    body.moveCursor(QTextCursor::End);
    body.insertPlainText(u"下雪了"_s);
    writer.findChild<QLineEdit *>(u"Text2"_s)->setText(u"初雪"_s);
    writer.findChild<QComboBox *>(u"Combo5"_s)->setEditText(u"雪"_s);
    writer.findChild<QCheckBox *>(u"Check1"_s)->setChecked(true);
    // The QPointer turns null once the writer is deleted after handing over.
    const QPointer<WriterWindow> closing = &writer;
    writer.findChild<QPushButton *>(u"Command24"_s)->click();

    // After a save the writer is deleted, its slot in the context is cleared and the reader is
    // shown marking the new entry, keyed by the clock's 2026-12-12 10:00:00.
    QTRY_VERIFY(!closing);
    QVERIFY(!program.context.windows().writer);
    ReaderWindow *reader = program.reader();
    QVERIFY(reader && reader->isVisible());
    QCOMPARE(reader->markedEntryKey(), u"20261212100000"_s);
    // The reader's list label joins the date, twenty dots and the title.
    QCOMPARE(reader->findChild<QLabel *>(u"my(0)"_s)->text(),
        u"2026年12月12日"_s + QString(20, u'.') + u"初雪"_s);
    QCOMPARE(reader->findChild<QLabel *>(u"Label8"_s)->text(), u"雪"_s);
    QCOMPARE(reader->findChild<QLabel *>(u"Label7"_s)->text(),
        entryDateLine(u"2026年12月12日 10:00:00"_s));
    RichTextBox &page = reader->pageBody();
    QCOMPARE(page.toPlainText(), u"今天下雪了"_s);
    QCOMPARE(formatAt(page, 0).fontWeight(), int(QFont::Bold));
    QCOMPARE(formatAt(page, 3).fontWeight(), int(QFont::Bold));
    QVERIFY(program.prompter.messages().isEmpty());
}

void TestWriterWindow::launcherOpensTheModes()
{
    Program program;
    QVERIFY(program.context.store().writeCategories({ u"生活"_s }).ok());
    // Opening the writer is expected to delete the reader, which the QPointer shows.
    const QPointer<QWidget> reader = &ReaderLauncher::showReader(program.context);
    // The category 旅行 is not among the stored categories.
    const WriterFields fields { u"雨"_s, u"旧标题"_s, u"旅行"_s, true, u"2006年01月01日"_s,
        u"20:12:34"_s, {} };
    WriterWindow &writer = WriterLauncher::showWriter(
        program.context, { WriterMode::Modify, u"20060101201234"_s, fields, QString(), QString() });
    QTRY_VERIFY(!reader);
    QVERIFY(writer.isVisible());
    QCOMPARE(writer.saveCaption(), u"保存修改"_s);
    QVERIFY(!writer.findChild<QFrame *>(u"Frame7"_s)->isHidden());
    // fields() returns the filled values together with the body's current RTF.
    QCOMPARE(writer.fields(),
        (WriterFields { fields.weather, fields.title, fields.category, true, fields.date,
            fields.time, writer.body().rtf() }));
    // A category that is not in the list is offered, so that a save keeps it.
    QCOMPARE(writer.findChild<QComboBox *>(u"Combo4"_s)->count(), 2);

    // Another opening replaces the writer; a fill without category keeps the box unchosen.
    const QPointer<WriterWindow> first = &writer;
    // Past mode with no fields to fill but a given date and time; the first writer is deleted in
    // favour of the second.
    WriterWindow &second = WriterLauncher::showWriter(program.context,
        { WriterMode::Past, QString(), std::nullopt, u"2007年03月05日"_s, u"09:00:00"_s });
    QTRY_VERIFY(!first);
    QCOMPARE(second.saveCaption(), u"保存往事"_s);
    QCOMPARE(second.findChild<QComboBox *>(u"Combo4"_s)->currentIndex(), -1);
    QCOMPARE(second.fields().date, u"2007年03月05日"_s);

    // "阅读": the text is discarded, the reader comes back, nothing ended.
    second.body().setPlainText(u"没保存的"_s);
    const QPointer<WriterWindow> leaving = &second;
    // Going back to the reader discards the unsaved text and stores nothing.
    WriterLauncher::showReaderForWriter(program.context);
    QTRY_VERIFY(!leaving);
    QVERIFY(program.reader() && program.reader()->isVisible());
    QVERIFY(program.context.store().listEntries(EntryList::all(SortOrder::Ascending))->isEmpty());
}

void TestWriterWindow::styleBoxAtACaret()
{
    Fixture f;
    f.open();
    // At a caret with no selection the style word toggles: the first choice makes 甲 bold, the
    // second turns bold off again for 乙.
    f.choose(u"Combo2"_s, u"粗体"_s);
    f.body().insertPlainText(u"甲"_s);
    f.choose(u"Combo2"_s, u"粗体"_s);
    f.body().insertPlainText(u"乙"_s);
    QCOMPARE(formatAt(f.body(), 0).fontWeight(), int(QFont::Bold));
    QVERIFY(formatAt(f.body(), 1).fontWeight() != int(QFont::Bold));

    // A selection only partly bold is made bold throughout; other styles stay.
    selectAll(f.body());
    f.choose(u"Combo2"_s, u"斜体"_s);
    f.choose(u"Combo2"_s, u"粗体"_s);
    QVERIFY(f.body().hasStyle(RichTextBox::Style::Bold));
    QVERIFY(f.body().hasStyle(RichTextBox::Style::Italic));
    // Once the selection is bold throughout, the bold button toggles it off.
    f.click(u"Command4"_s);
    QVERIFY(!f.body().hasStyle(RichTextBox::Style::Bold));
    f.click(u"Command6"_s);
    f.choose(u"Combo2"_s, u"删除线"_s);
    QVERIFY(f.body().hasStyle(RichTextBox::Style::Underline));
    QVERIFY(f.body().hasStyle(RichTextBox::Style::StrikeOut));
    // 常规 clears all four styles at once.
    f.choose(u"Combo2"_s, u"常规"_s);
    for (const auto style : { RichTextBox::Style::Bold, RichTextBox::Style::Italic,
             RichTextBox::Style::Underline, RichTextBox::Style::StrikeOut })
        QVERIFY(!f.body().hasStyle(style));

    // The last installed family and 500, the largest size offered, are applied to the selection.
    f.choose(u"Combo1"_s, QFontDatabase::families().constLast());
    f.choose(u"Combo3"_s, u"500"_s);
    QCOMPARE(f.body().selectionFontName(), QFontDatabase::families().constLast());
    QCOMPARE(f.body().selectionFontSize(), 500.0);
    f.click(u"Command13"_s);
    QCOMPARE(f.body().paragraphAlignment(), RichTextBox::Alignment::Right);
    f.click(u"Command12"_s);
    QCOMPARE(f.body().paragraphAlignment(), RichTextBox::Alignment::Centre);
}

void TestWriterWindow::fontCommands()
{
    Fixture f;
    f.open();
    f.body().setPlainText(u"一二三"_s);
    selectAll(f.body());
    f.body().setStyle(RichTextBox::Style::Bold, true);
    f.body().setStyle(RichTextBox::Style::Underline, true);

    // 当前 with a style word not in the list: font, size and colour, styles as they were.
    f.child<QComboBox>(u"Combo1"_s).setEditText(u"黑体"_s);
    f.child<QComboBox>(u"Combo2"_s).setEditText(u"花体"_s);
    f.child<QComboBox>(u"Combo3"_s).setEditText(u"20"_s);
    f.click(u"Command7"_s);
    QCOMPARE(f.body().selectionFontName(), u"黑体"_s);
    QCOMPARE(f.body().selectionFontSize(), 20.0);
    // No colour has been chosen yet, so the colour applied is black.
    QCOMPARE(f.body().selectionColour(), QColor(Qt::black));
    QVERIFY(f.body().hasStyle(RichTextBox::Style::Bold));
    // A size text that is no size leaves the size alone.
    f.child<QComboBox>(u"Combo3"_s).setEditText(u"大"_s);
    f.child<QComboBox>(u"Combo2"_s).setEditText(u"斜体"_s);
    f.click(u"Command7"_s);
    QCOMPARE(f.body().selectionFontSize(), 20.0);
    QVERIFY(f.body().hasStyle(RichTextBox::Style::Italic));
    QVERIFY(!f.body().hasStyle(RichTextBox::Style::Bold));

    // The font dialog gives name, size, bold and italic; underline stays.
    f.body().setStyle(RichTextBox::Style::Underline, true);
    // The dialog's choice sets name, size, bold and italic but leaves underline as it was.
    f.prompter.queueFont(FontChoice { u"楷体"_s, 16, true, false });
    f.click(u"Command2"_s);
    QCOMPARE(f.body().selectionFontName(), u"楷体"_s);
    QCOMPARE(f.body().selectionFontSize(), 16.0);
    QVERIFY(f.body().hasStyle(RichTextBox::Style::Bold));
    QVERIFY(!f.body().hasStyle(RichTextBox::Style::Italic));
    QVERIFY(f.body().hasStyle(RichTextBox::Style::Underline));
    // With no further choice queued, a second click leaves the font as it was.
    f.click(u"Command2"_s);
    QCOMPARE(f.body().selectionFontName(), u"楷体"_s);
    QCOMPARE(f.body().selectionFontSize(), 16.0);

    // The system command sets 宋体, regular, 9 as its tool tip states, clearing bold and underline.
    f.click(u"Command22"_s);
    QCOMPARE(f.body().selectionFontName(), u"宋体"_s);
    QCOMPARE(f.body().selectionFontSize(), 9.0);
    QVERIFY(!f.body().hasStyle(RichTextBox::Style::Bold));
    QVERIFY(!f.body().hasStyle(RichTextBox::Style::Underline));
}

void TestWriterWindow::defaultFontCommands()
{
    Fixture f;
    f.open();
    f.body().setPlainText(u"一二三"_s);
    selectAll(f.body());

    // With no settings, 默认 is 系统.
    f.body().setSelectionColour(Qt::blue);
    f.body().setStyle(RichTextBox::Style::Italic, true);
    f.click(u"Command21"_s);
    QCOMPARE(f.body().selectionFontName(), u"宋体"_s);
    QCOMPARE(f.body().selectionFontSize(), 9.0);
    QCOMPARE(f.body().selectionColour(), QColor(Qt::black));
    QVERIFY(!f.body().hasStyle(RichTextBox::Style::Italic));

    // 存为默认 before any colour was chosen stores black, whatever the selection's colour.
    f.child<QComboBox>(u"Combo1"_s).setEditText(u" 黑体 "_s);
    f.child<QComboBox>(u"Combo2"_s).setEditText(u"下划线"_s);
    f.child<QComboBox>(u"Combo3"_s).setEditText(u"12 "_s);
    f.body().setSelectionColour(Qt::red);
    // The colour saved is the last one chosen in the dialog, not the selection's red, so with none
    // chosen it is "0".
    f.click(u"Command1"_s);
    QCOMPARE(f.setting(Key::face), u"黑体"_s);
    QCOMPARE(f.setting(Key::style), u"下划线"_s);
    QCOMPARE(f.setting(Key::size), u"12"_s);
    QCOMPARE(f.setting(Key::colour), u"0"_s);
    f.click(u"Command21"_s);
    QCOMPARE(f.body().selectionColour(), QColor(Qt::black));
    QCOMPARE(f.body().selectionFontName(), u"黑体"_s);
    QCOMPARE(f.body().selectionFontSize(), 12.0);
    QVERIFY(f.body().hasStyle(RichTextBox::Style::Underline));
    // The boxes are not touched by 默认.
    QCOMPARE(f.child<QComboBox>(u"Combo3"_s).currentText(), u"12 "_s);

    // Red 0, green 128, blue 255 encode as 0 + 256·128 + 65536·255 = 0 + 32768 + 16711680 =
    // 16744448.
    f.prompter.queueColour(QColor(0, 128, 255));
    f.click(u"Command3"_s);
    f.click(u"Command1"_s);
    QCOMPARE(f.setting(Key::colour), QString::number(0 + 256 * 128 + 65536 * 255));
}

void TestWriterWindow::colourButton()
{
    Fixture f;
    WriterWindow &writer = f.open();
    const QColor page = writer.pageColour(Skin::writerColourPoint);
    f.body().setPlainText(u"红字"_s);
    selectAll(f.body());
    // With no colour queued the dialog gives nothing, and the button keeps its caption and page
    // colour.
    f.click(u"Command3"_s);
    QCOMPARE(f.button(u"Command3"_s).text(), u"颜色"_s);
    QCOMPARE(f.button(u"Command3"_s).palette().color(QPalette::Button), page);

    // A chosen colour goes to the selection, and the button drops its caption and is painted in
    // that colour.
    f.prompter.queueColour(QColor(Qt::red));
    f.click(u"Command3"_s);
    QCOMPARE(f.body().selectionColour(), QColor(Qt::red));
    QCOMPARE(f.button(u"Command3"_s).text(), QString());
    QCOMPARE(f.button(u"Command3"_s).palette().color(QPalette::Button), QColor(Qt::red));
    // The background designer paints the page afresh; the chosen colour stays on its button.
    writer.applyBackground();
    QCOMPARE(f.button(u"Command3"_s).text(), QString());
    QCOMPARE(f.button(u"Command3"_s).palette().color(QPalette::Button), QColor(Qt::red));
    QCOMPARE(f.button(u"Command2"_s).palette().color(QPalette::Button), page);
    // The dialog opens on the last colour chosen, and 当前 uses it.
    f.click(u"Command3"_s);
    QCOMPARE(f.prompter.prompts().constLast().initialColour, QColor(Qt::red));
    f.body().setSelectionColour(Qt::black);
    f.click(u"Command7"_s);
    QCOMPARE(f.body().selectionColour(), QColor(Qt::red));
}

void TestWriterWindow::editCommands()
{
    Fixture f;
    f.open();
    f.body().setPlainText(u"一二三"_s);
    // Select all, cut, then paste twice gives the text twice; the commands go through the system
    // clipboard.
    f.click(u"Command17"_s);
    QCOMPARE(f.body().selectionText(), u"一二三"_s);
    f.click(u"Command8"_s);
    QVERIFY(f.body().toPlainText().isEmpty());
    f.click(u"Command10"_s);
    f.click(u"Command10"_s);
    QCOMPARE(f.body().toPlainText(), u"一二三一二三"_s);
    f.body().moveCursor(QTextCursor::Start);
    // Delete at the start removes one character forward.
    f.click(u"Command16"_s);
    QCOMPARE(f.body().toPlainText(), u"二三一二三"_s);
    // Clearing empties the body, and undo brings back the text as it was before the clear.
    f.click(u"Command18"_s);
    QVERIFY(f.body().toPlainText().isEmpty());
    f.click(u"Command19"_s);
    QCOMPARE(f.body().toPlainText(), u"二三一二三"_s);
}

void TestWriterWindow::menusAskedForBySignal()
{
    Fixture f;
    WriterWindow &writer = f.open();
    // Mouse clicks need a shown, exposed window to arrive.
    writer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&writer));
    QSignalSpy edit(&writer, &WriterWindow::editMenuRequested);
    QSignalSpy symbols(&writer, &WriterWindow::symbolMenuRequested);
    QSignalSpy numbers(&writer, &WriterWindow::numberMenuRequested);
    // A left click opens no menu; a right click asks for the edit menu by signal.
    QTest::mouseClick(f.body().viewport(), Qt::LeftButton);
    QCOMPARE(edit.size(), 0);
    QTest::mouseClick(f.body().viewport(), Qt::RightButton);
    QCOMPARE(edit.size(), 1);
    // The symbol and number buttons only emit their signals; the menus themselves are shown
    // elsewhere.
    f.click(u"Command14"_s);
    f.click(u"Command23"_s);
    QCOMPARE(symbols.size(), 1);
    QCOMPARE(numbers.size(), 1);
}

void TestWriterWindow::draftSurvivesARestart()
{
    // The folder outlives both fixtures, so the second one reads the database the first wrote.
    TempAppFolder folder;
    const WriterFields draft { u" 小雨 "_s, u" 草稿 "_s, QString(), false, u" 2007年03月05日 "_s,
        u"08:00:00"_s, {} };
    QByteArray body;
    {
        Fixture f;
        // The fixture's own store is replaced by one on the shared folder's database.
        f.store = DiaryStore(folder.paths().database(), DatabaseKey::builtIn());
        f.open();
        f.writer->fill(draft);
        f.body().setPlainText(u"第一稿"_s);
        // The first draft is overwritten by the second, stored after the text was bolded.
        f.click(u"Command25"_s);
        f.body().setPlainText(u"写到一半"_s);
        f.body().selectAll();
        f.click(u"Command4"_s);
        body = f.body().rtf();
        f.click(u"Command25"_s);
        QVERIFY(f.prompter.messages().isEmpty());
        // Saving leaves the draft alone.
        f.click(u"Command24"_s);
        QVERIFY(f.body().toPlainText().isEmpty());
    }
    Fixture again;
    again.store = DiaryStore(folder.paths().database(), DatabaseKey::builtIn());
    again.open();
    // This text must be replaced by the draft that is read back.
    again.body().setPlainText(u"会被换掉"_s);
    again.click(u"Command27"_s);
    const WriterFields loaded = again.writer->fields();
    // The draft's fields come back trimmed, and its body RTF comes back byte for byte.
    QCOMPARE(loaded.weather, u"小雨"_s);
    QCOMPARE(loaded.title, u"草稿"_s);
    QCOMPARE(loaded.date, u"2007年03月05日"_s);
    QCOMPARE(loaded.time, u"08:00:00"_s);
    QCOMPARE(again.body().toPlainText(), u"写到一半"_s);
    QCOMPARE(again.body().rtf(), body);
    QCOMPARE(formatAt(again.body(), 0).fontWeight(), int(QFont::Bold));
}

void TestWriterWindow::draftKeepsCategoryMarkAndMode()
{
    Fixture f;
    QVERIFY(f.store.writeCategories({ u"生活"_s }).ok());
    f.addEntry(u"20060101201234"_s, u"生活"_s);
    WriterWindow &writer = f.open(WriterMode::Modify, u"20060101201234"_s);
    // A draft never stored: empty boxes and body.
    f.write(u"有字"_s);
    f.click(u"Command27"_s);
    QCOMPARE(writer.fields(), pastDated(QString(), writer.body().rtf()));
    QVERIFY(f.body().toPlainText().isEmpty());

    f.writer->fill(
        { u"雨"_s, u"旧标题"_s, u"生活"_s, true, u"2006年01月01日"_s, u"20:12:34"_s, {} });
    f.write(u"草稿正文"_s, u"晴天"_s, u"草稿"_s);
    // The draft is stored while category 生活 is chosen and the mark is set.
    f.click(u"Command25"_s);
    f.write(u"别的"_s, u"雨"_s, u"别的"_s);
    // Reading the draft back leaves the category box, the mark and the mode as they are now, so
    // the later save in modify mode writes the draft's text with the empty category.
    f.child<QComboBox>(u"Combo4"_s).setCurrentIndex(-1);
    f.click(u"Command27"_s);
    QCOMPARE(f.child<QComboBox>(u"Combo4"_s).currentIndex(), -1);
    QVERIFY(f.child<QCheckBox>(u"Check1"_s).isChecked());
    QCOMPARE(writer.saveCaption(), u"保存修改"_s);
    f.click(u"Command24"_s);
    const EntryRecord changed = f.entry(u"20060101201234"_s);
    QCOMPARE(changed.title, u"草稿"_s);
    QCOMPARE(changed.category, QString());
    RichTextBox shown;
    shown.setRtf(changed.body);
    QCOMPARE(shown.toPlainText(), u"草稿正文"_s);
}

void TestWriterWindow::leavingTheWindow()
{
    Fixture f;
    WriterWindow &writer = f.open();
    QSignalSpy exit(&writer, &WriterWindow::exitRequested);

    // The program closing the writer empties it and ends nothing.
    writer.show();
    f.body().setPlainText(u"没保存"_s);
    writer.close();
    QVERIFY(f.body().toPlainText().isEmpty());
    QCOMPARE(exit.size(), 0);

    writer.show();
    f.body().setPlainText(u"没保存"_s);
    QCloseEvent byUser;
    // Marking the close event spontaneous makes it count as the user's; the window then asks to
    // exit and empties the body.
    QSpontaneKeyEvent::setSpontaneous(&byUser);
    // QWidget::event is protected, so the call goes through QObject, where it is public and still
    // dispatches to the window's override.
    static_cast<QObject &>(writer).event(&byUser);
    QCOMPARE(exit.size(), 1);
    QVERIFY(f.body().toPlainText().isEmpty());

    // The keys work whichever control has the focus.
    const QList<QWidget *> focused { &f.body(), &f.child<QLineEdit>(u"Text2"_s),
        &f.child<QComboBox>(u"Combo5"_s), &writer };
    for (QWidget *widget : focused) {
        writer.show();
        f.body().setPlainText(u"没保存"_s);
        QTest::keyClick(widget, Qt::Key_Escape);
        QVERIFY(!writer.isVisible());
        QVERIFY(f.body().toPlainText().isEmpty());
    }
    QCOMPARE(exit.size(), 5);
    writer.show();
    // Alt+F4 asks to exit; Alt+Shift+F4 does not, so the modifiers must match exactly.
    QTest::keyClick(&f.body(), Qt::Key_F4, Qt::AltModifier);
    QCOMPARE(exit.size(), 6);
    writer.show();
    QTest::keyClick(&f.body(), Qt::Key_F4, Qt::AltModifier | Qt::ShiftModifier);
    QCOMPARE(exit.size(), 6);
    QVERIFY(f.store.listEntries(EntryList::all(SortOrder::Ascending))->isEmpty());
}

void TestWriterWindow::commandsAskedForBySignal()
{
    Fixture f;
    WriterWindow &writer = f.open();
    QSignalSpy mainMenu(&writer, &WriterWindow::mainMenuRequested);
    QSignalSpy categories(&writer, &WriterWindow::categoryManagerRequested);
    QSignalSpy picture(&writer, &WriterWindow::pictureRequested);
    QSignalSpy emoticon(&writer, &WriterWindow::emoticonRequested);
    // Label5, the 菜单 label, asks for the main menu when clicked.
    QTest::mouseClick(&f.child<ClickableLabel>(u"Label5"_s), Qt::LeftButton);
    f.click(u"Command28"_s);
    f.click(u"Command20"_s);
    f.click(u"Command15"_s);
    QCOMPARE(mainMenu.size(), 1);
    QCOMPARE(categories.size(), 1);
    QCOMPARE(picture.size(), 1);
    QCOMPARE(emoticon.size(), 1);

    // The category box is refilled with nothing chosen.
    QVERIFY(f.store.writeCategories({ u"甲"_s, QString(), u"乙"_s }).ok());
    f.child<QComboBox>(u"Combo4"_s).setCurrentIndex(0);
    // cofl refills the category box from the store and leaves nothing chosen.
    writer.cofl();
    QCOMPARE(f.child<QComboBox>(u"Combo4"_s).count(), 2);
    QCOMPARE(f.child<QComboBox>(u"Combo4"_s).currentIndex(), -1);
}

void TestWriterWindow::draggingThePage_data()
{
    QTest::addColumn<QString>("pressedOn");
    QTest::addColumn<Qt::MouseButton>("button");
    // A press on the window itself with either button drags it, as does a press on a label.
    QTest::newRow("the page, left button") << u"Form2"_s << Qt::LeftButton;
    QTest::newRow("the page, right button") << u"Form2"_s << Qt::RightButton;
    QTest::newRow("a label on the page") << u"Label3"_s << Qt::LeftButton;
}

void TestWriterWindow::draggingThePage()
{
    QFETCH(QString, pressedOn);
    QFETCH(Qt::MouseButton, button);
    Fixture f;
    WriterWindow &writer = f.open();
    writer.move(100, 80);
    writer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&writer));
    // Form2 is the window's own object name, so those rows press on the window rather than a
    // child.
    QWidget &target = pressedOn == writer.objectName() ? writer : f.child<QWidget>(pressedOn);
    const QPoint start = target.mapToGlobal(QPoint(2, 2));
    sendMouse(target, QEvent::MouseButtonPress, button, start);
    sendMouse(writer, QEvent::MouseMove, button, start + QPoint(40, 25));
    sendMouse(writer, QEvent::MouseButtonRelease, button, start + QPoint(40, 25));
    // The window starts at (100, 80) and moves with the mouse by (40, 25), ending at (140, 105).
    QCOMPARE(writer.pos(), QPoint(140, 105));

    // A press on a control is the control's.
    const QPoint onButton = f.button(u"Command17"_s).mapToGlobal(QPoint(5, 5));
    sendMouse(f.button(u"Command17"_s), QEvent::MouseButtonPress, Qt::LeftButton, onButton);
    sendMouse(writer, QEvent::MouseMove, Qt::LeftButton, onButton + QPoint(30, 30));
    sendMouse(f.button(u"Command17"_s), QEvent::MouseButtonRelease, Qt::LeftButton, onButton);
    QCOMPARE(writer.pos(), QPoint(140, 105));
}

// Creates the application object and runs each test slot in turn.
QTEST_MAIN(TestWriterWindow)
#include "tst_WriterWindow.moc"
