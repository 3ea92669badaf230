/*
 * Qt Test cases for the cover, contents and background designer windows, each run against its own
 * temporary program context. CoverProgram starts a cover window with the cover designer beside it.
 * It finds designer controls and cover labels by object name, reads values back from the settings
 * file on disk and writes skin files into the skin folder. Tests drive the designers by clicking
 * buttons and radio options or by emitting a combo box's activation, then check label positions
 * and fonts, stored keys, and which windows context.windows() still holds. Closed windows
 * disappear only once events run, so tests wait with QTRY_VERIFY before they rely on a window
 * being gone.
 */
#include "app/CoverWindow.h"
#include "app/DesignerLauncher.h"
#include "app/MenuHost.h"
#include "app/ReaderLauncher.h"
#include "app/WriterLauncher.h"
#include "appearance/ClickableLabel.h"
#include "designers/CoverItem.h"
#include "designers/SkinList.h"
#include "format/Gbk.h"
#include "platform/RichTextBox.h"
#include "platform/Toolkit.h"
#include "reader/ReaderWindow.h"
#include "settings/SettingsFile.h"
#include "support/TestPictures.h"
#include "support/TestProgram.h"
#include "writer/WriterWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// A program started on its cover with the cover designer open beside it.
class CoverProgram : public TestProgram
{
public:
    // Every CoverProgram starts with both the cover and its designer shown, so tests can use
    // control() at once.
    CoverProgram() { openCover(); }

    void openCover()
    {
        // The new window replaces the `cover` pointer, and the designer is tied to this new cover;
        // reopenCover relies on both.
        cover = new CoverWindow(context);
        cover->show();
        DesignerLauncher::showCoverDesigner(context, *cover);
    }

    // Closed windows go only once the events run, so each is waited for before its successor.
    void reopenDesigner()
    {
        context.windows().coverDesigner->close();
        QTRY_VERIFY(!context.windows().coverDesigner);
        DesignerLauncher::showCoverDesigner(context, *cover);
    }
    // Opening a fresh cover makes its labels rebuild from the settings file, which is how tests
    // check what was actually stored.
    void reopenCover()
    {
        cover->close();
        QTRY_VERIFY(!context.windows().cover);
        openCover();
    }

    // There is no null check: callers need the cover designer to be open.
    QWidget &designer() { return *context.windows().coverDesigner; }
    // Looks the control up among the designer's descendants by object name, as a push button
    // unless another type is given. A missing name fails the assertion in debug builds.
    template <typename T = QPushButton> T &control(const QString &name)
    {
        T *found = designer().findChild<T *>(name);
        Q_ASSERT(found);
        return *found;
    }
    // Each press is a separate click, so `times` of 4 with a 20-pixel step moves an item 80
    // pixels; zero clicks nothing.
    void click(const QString &name, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            control(name).click();
    }
    // Labels are looked up on the cover, not on the designer.
    QLabel &text(const QString &name) const { return *cover->findChild<QLabel *>(name); }
    // Opens the settings file afresh on every call and passes "(none)" as the fallback, so an
    // absent key can be told apart from an empty value.
    QString stored(const QString &section, const QString &key) const
    {
        return SettingsFile(context.paths().settings()).read(section, key, u"(none)"_s);
    }
    void addSkin(const QString &fileName, const QByteArray &bytes) const
    {
        // The skin folder is created first so the file can be written into it.
        QDir().mkpath(context.paths().skinFolder());
        folder.writeFile(context.paths().skin(fileName), bytes);
    }

    CoverWindow *cover = nullptr;
};

// A single-colour PNG, so a test can tell which skin was loaded by reading one pixel.
QByteArray picture(QSize size, QColor colour)
{
    return TestPictures::encoded("PNG", size, colour);
}

// The keys of one section of the settings file, in the order they are written there.
QStringList keysOf(const QString &settingsPath, const QString &section)
{
    // The settings file is decoded as GBK before it is searched for the section header.
    const QString text = Gbk::decode(TempAppFolder::readFile(settingsPath));
    const qsizetype start = text.indexOf(u'[' + section + u']');
    // The section ends at the next '['. For the last section this is -1, and mid(start, -1) then
    // takes the rest of the text.
    const qsizetype end = text.indexOf(u'[', start + 1);
    QStringList keys;
    for (const QString &line : text.mid(start, end < 0 ? -1 : end - start).split(u'\n')) {
        // The header line has no '=', so only key lines count; each key is the trimmed text before
        // its first '='.
        if (line.contains(u'='))
            keys.append(line.section(u'=', 0, 0).trimmed());
    }
    return keys;
}

// One entry of 5 March 2026 titled 春天, on the 常用 list.
void addEntry(DiaryStore &store)
{
    const EntryRecord entry { "{\\rtf1 x}", u"2026年03月05日"_s, u"12:00:00"_s, u"晴"_s, u"春天"_s,
        u"20260305120000"_s, QString(), u"1"_s };
    // A failing QVERIFY here returns only from this helper, not from the calling test.
    QVERIFY(store.insertEntry(entry).ok());
}

void chooseListed(QComboBox &list, const QString &name)
{
    // A missing name fails the check and returns before the index is used.
    const int index = list.findText(name);
    QVERIFY(index >= 0);
    list.setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, which Qt emits only for user choices, so it
    // is emitted by hand to make the designer react.
    emit list.activated(index);
}

} // namespace

// Each private slot is a test; a slot ending in _data supplies the rows for the test of the same
// name.
class TestDesigners : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void opening();
    void moves_data();
    void moves();
    void renameFontColourAndVisibility();
    void skinNames_data();
    void skinNames();
    void choosingCoverPicture();
    void restore_data();
    void restore();
    void restoreAllWithoutSaveLeavesStoredState();
    void saveWritesElevenKeysInOrder();
    void shrunkTitleKeepsItsChosenSize();

    void leaderConfirmedReloadsReader_data();
    void leaderConfirmedReloadsReader();
    void leaderDefaultStoresAtOnce();
    void backgroundReloadsShownBook_data();
    void backgroundReloadsShownBook();
    void escapeCloses_data();
    void escapeCloses();
};

void TestDesigners::init()
{
    // QTest calls init before every test function and data row, so each row starts from the
    // substitutions installed here, including after restore removes one.
    Toolkit::installFontSubstitutions();
}

void TestDesigners::opening()
{
    CoverProgram program;
    program.addSkin(u"山水.Askin"_s, picture({ 8, 8 }, Qt::red));
    // The skin is chosen after the designer has already opened, so the designer is reopened to
    // read it.
    SettingsFile(program.context.paths().settings()).write(u"skin"_s, u"封面"_s, u"山水.Askin"_s);
    program.reopenDesigner();

    QWidget &designer = program.designer();
    QCOMPARE(designer.windowTitle(), u"封面设计"_s);
    QCOMPARE(designer.parentWidget(), program.cover);
    QVERIFY(designer.windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(designer.palette().color(QPalette::Window), QColor(255, 192, 255));
    // The list shows the skin without its ".Askin" extension.
    QCOMPARE(program.control<QComboBox>(u"Combo1"_s).currentText(), u"山水"_s);
    // By default the first item and the step radio Option7 are selected.
    QVERIFY(program.control<QRadioButton>(u"Option1"_s).isChecked());
    QVERIFY(program.control<QRadioButton>(u"Option7"_s).isChecked());
    QVERIFY(program.control<QLineEdit>(u"Text1"_s).text().isEmpty());

    // While the designer is open, "打开" leads nowhere.
    program.cover->findChild<ClickableLabel *>(u"Label5"_s)->click();
    QVERIFY(!program.context.windows().login);
}

void TestDesigners::moves_data()
{
    // Columns: the radio that selects an item, the item's label on the cover, the step radio
    // (Option7 moves 20 pixels, Option8 moves 1), the move button, how many presses, and the
    // expected offset.
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("presses");
    QTest::addColumn<QPoint>("moved");
    QTest::newRow("右移 once") << u"Option1"_s << u"Label1"_s << u"Option7"_s << u"Command5"_s << 1
                               << QPoint(20, 0);
    // Four presses at 20 pixels each give (80, 0).
    QTest::newRow("右移 four times")
        << u"Option1"_s << u"Label1"_s << u"Option7"_s << u"Command5"_s << 4 << QPoint(80, 0);
    QTest::newRow("微调 向上") << u"Option1"_s << u"Label1"_s << u"Option8"_s << u"Command6"_s << 1
                               << QPoint(0, -1);
    QTest::newRow("title 左移") << u"Option2"_s << u"Label2"_s << u"Option7"_s << u"Command4"_s << 1
                                << QPoint(-20, 0);
    // No bound: 退出 leaves the cover below.
    QTest::newRow("退出 向下 off the cover")
        << u"Option6"_s << u"Label6"_s << u"Option7"_s << u"Command7"_s << 5 << QPoint(0, 100);
}

void TestDesigners::moves()
{
    QFETCH(QString, item);
    QFETCH(QString, label);
    QFETCH(QString, step);
    QFETCH(QString, command);
    QFETCH(int, presses);
    QFETCH(QPoint, moved);
    CoverProgram program;
    // The start position is taken before any click, so only the presses account for the offset.
    const QPoint start = program.text(label).pos();
    program.control<QRadioButton>(item).click();
    program.control<QRadioButton>(step).click();
    program.click(command, presses);
    QCOMPARE(program.text(label).pos(), start + moved);
}

void TestDesigners::renameFontColourAndVisibility()
{
    CoverProgram program;
    program.control<QRadioButton>(u"Option3"_s).click();
    QLabel &publisher = program.text(u"Label3"_s);
    program.control<QLineEdit>(u"Text1"_s).setText(u"  山水  "_s);
    // Command1 gives the selected item the trimmed text of Text1: "  山水  " becomes "山水".
    program.click(u"Command1"_s);
    QCOMPARE(publisher.text(), u"山水"_s);

    QFont underlined = publisher.font();
    underlined.setUnderline(true);
    // The underline is set directly on the label, so the checks below show whether the font and
    // colour buttons keep it.
    publisher.setFont(underlined);
    const CoverItemValues before = CoverItem(publisher, u"出版"_s).values();
    // No answer is queued for the prompter, so the font and colour choices change nothing.
    program.click(u"Command2"_s);
    program.click(u"Command3"_s);
    QCOMPARE(CoverItem(publisher, u"出版"_s).values(), before);

    program.prompter.queueFont(FontChoice { u"黑体"_s, 30, true, true });
    program.prompter.queueColour(QColor(0, 128, 255));
    program.click(u"Command2"_s);
    program.click(u"Command3"_s);
    const CoverItemValues after = CoverItem(publisher, u"出版"_s).values();
    QCOMPARE(after.face, u"黑体"_s);
    QCOMPARE(after.size, 30.0);
    // The queued font sets bold and italic, and the underline set earlier is still there.
    QVERIFY(after.bold && after.italic && after.underline && !after.strikeOut);
    QCOMPARE(after.colour, QColor(0, 128, 255));

    // Command13 hides the selected item and Command12 shows it again.
    program.click(u"Command13"_s);
    QVERIFY(publisher.isHidden());
    program.click(u"Command12"_s);
    QVERIFY(!publisher.isHidden());
}

void TestDesigners::skinNames_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QStringList>("listed");
    // Only the exact, case-matching extension counts. "@2x" copies, "湖.askin", "雪.Askin.bak" and
    // the folder "目录.Askin" are left out, and "x.Bskin.Askin" loses only its last extension.
    QTest::newRow("covers") << u".Askin"_s << QStringList({ u"山水"_s, u"x.Bskin"_s });
    QTest::newRow("backgrounds") << u".Bskin"_s << QStringList({ u"海"_s });
}

void TestDesigners::skinNames()
{
    QFETCH(QString, extension);
    QFETCH(QStringList, listed);
    TempAppFolder folder;
    const QString skins = folder.paths().skinFolder();
    QDir().mkpath(skins);
    // A copy drawn for dense screens goes with its skin.
    for (const QString &file :
        { u"山水.Askin"_s, u"山水@2x.Askin"_s, u"湖.askin"_s, u"x.Bskin.Askin"_s, u"海.Bskin"_s,
            u"海@2x.Bskin"_s, u"云.bskin"_s, u"雪.Askin.bak"_s })
        folder.writeFile(skins + u'/' + file, "x");
    QDir().mkpath(skins + u"/目录.Askin"_s);
    // The missing second folder adds no names.
    QStringList found = SkinList::names({ skins, skins + u"/missing"_s }, extension);
    // Both lists are sorted, so only their contents are compared, not their order.
    found.sort();
    listed.sort();
    QCOMPARE(found, listed);
    // The name is trimmed and the extension is stripped even when it repeats; the second call
    // shows the match is case-sensitive.
    QCOMPARE(SkinList::shownName(u" 山水.Askin.Askin "_s, u".Askin"_s), u"山水"_s);
    QCOMPARE(SkinList::shownName(u"山水.askin"_s, u".Askin"_s), u"山水.askin"_s);
}

void TestDesigners::choosingCoverPicture()
{
    CoverProgram program;
    program.addSkin(u"山水.Askin"_s, picture(CoverWindow::coverSize, QColor(10, 200, 30)));
    program.addSkin(u"坏.Askin"_s, "no picture");
    // The skins are added after the designer has opened, so it is reopened to list them.
    program.reopenDesigner();
    auto &pictures = program.control<QComboBox>(u"Combo1"_s);

    chooseListed(pictures, u"山水"_s);
    QCOMPARE(program.stored(u"skin"_s, u"封面"_s), u"山水.Askin"_s);
    QCOMPARE(program.cover->picture().pixelColor(100, 100), QColor(10, 200, 30));

    // A file that is not a picture is still stored, but the cover keeps the picture it already
    // had.
    chooseListed(pictures, u"坏"_s);
    QCOMPARE(program.stored(u"skin"_s, u"封面"_s), u"坏.Askin"_s);
    QCOMPARE(program.cover->picture().pixelColor(100, 100), QColor(10, 200, 30));
}

void TestDesigners::restore_data()
{
    // `all` picks Command9 (restore all) over Command8 (restore the selected item).
    // `titleFaceMissing` removes the 华文行楷 substitution so the fallback values apply.
    QTest::addColumn<bool>("all");
    QTest::addColumn<bool>("titleFaceMissing");
    QTest::newRow("selected") << false << false;
    QTest::newRow("all") << true << false;
    QTest::newRow("all, the title's face missing") << true << true;
}

void TestDesigners::restore()
{
    QFETCH(bool, all);
    QFETCH(bool, titleFaceMissing);
    CoverProgram program;
    const QStringList sections { u"名著"_s, u"日记"_s, u"出版"_s, u"打开"_s, u"退出"_s };
    const QStringList labels { u"Label1"_s, u"Label2"_s, u"Label3"_s, u"Label5"_s, u"Label6"_s };
    // Both items are renamed, moved three 20-pixel steps to the right and hidden. The loop leaves
    // Option2, 日记, selected.
    for (const QString &option : { u"Option1"_s, u"Option2"_s }) {
        program.control<QRadioButton>(option).click();
        program.control<QLineEdit>(u"Text1"_s).setText(u"改过"_s);
        program.click(u"Command1"_s);
        program.click(u"Command5"_s, 3);
        program.click(u"Command13"_s);
    }
    if (titleFaceMissing)
        QFont::removeSubstitutions(u"华文行楷"_s);
    program.click(all ? u"Command9"_s : u"Command8"_s);

    for (int item = 0; item < sections.size(); ++item) {
        CoverItemValues expected = titleFaceMissing ? CoverItemValues::fallbacks(sections[item])
                                                    : CoverItemValues::defaults(sections[item]);
        // Only the selected item, the title, is restored by "选择项还原".
        if (!all && item == 0)
            expected = { false, u"改过"_s, u"隶书"_s, 21.75, true, false, false, false, Qt::black,
                380, 32 };
        QCOMPARE(CoverItem(program.text(labels[item]), sections[item]).values(), expected);
    }
    if (titleFaceMissing) {
        // With the title's face missing, 日记 falls back to 宋体 and stays bold.
        QCOMPARE(CoverItem(program.text(u"Label2"_s), u"日记"_s).values().face, u"宋体"_s);
        QVERIFY(CoverItem(program.text(u"Label2"_s), u"日记"_s).values().bold);
    }
}

void TestDesigners::restoreAllWithoutSaveLeavesStoredState()
{
    CoverProgram program;
    const SettingsFile &settings = program.context.settings();
    settings.write(u"日记"_s, u"名字"_s, u"我的日记"_s);
    settings.write(u"名著"_s, u"left"_s, u"100"_s);
    // The cover is reopened so it shows the values written here.
    program.reopenCover();
    QCOMPARE(program.text(u"Label2"_s).text(), u"我的日记"_s);

    // Restoring all changes only what is on screen: the default name and an x position of 320.
    program.click(u"Command9"_s);
    QCOMPARE(program.text(u"Label2"_s).text(), u"Vellumine"_s);
    QCOMPARE(program.text(u"Label1"_s).x(), 320);
    // Command11 closes the designer without saving, so the stored values stay as they were.
    program.click(u"Command11"_s);
    QTRY_VERIFY(!program.context.windows().coverDesigner);

    program.reopenCover();
    QCOMPARE(program.text(u"Label2"_s).text(), u"我的日记"_s);
    QCOMPARE(program.text(u"Label1"_s).x(), 100);
}

void TestDesigners::saveWritesElevenKeysInOrder()
{
    CoverProgram program;
    const QString settings = program.context.paths().settings();
    // 日记 is hidden and 名著 is moved one 20-pixel step to the right, from 320 to 340, before
    // Command10 saves.
    program.control<QRadioButton>(u"Option2"_s).click();
    program.click(u"Command13"_s);
    program.control<QRadioButton>(u"Option1"_s).click();
    program.click(u"Command5"_s);
    program.click(u"Command10"_s);
    // A save that succeeds shows no message.
    QVERIFY(program.prompter.messages().isEmpty());

    QCOMPARE(program.stored(u"日记"_s, u"可见"_s), u"False"_s);
    QCOMPARE(program.stored(u"名著"_s, u"left"_s), u"340"_s);
    // Each of the five sections holds these eleven keys, in this order.
    const QStringList order { u"可见"_s, u"名字"_s, u"字体"_s, u"粗体"_s, u"斜体"_s, u"下划线"_s,
        u"删除线"_s, u"大小"_s, u"颜色"_s, u"left"_s, u"top"_s };
    for (const QString &section : { u"名著"_s, u"日记"_s, u"出版"_s, u"打开"_s, u"退出"_s })
        QCOMPARE(keysOf(settings, section), order);
    // The colour is stored as a decimal integer and the size as decimal text.
    QCOMPARE(program.stored(u"日记"_s, u"颜色"_s), u"16711935"_s);
    QCOMPARE(program.stored(u"名著"_s, u"大小"_s), u"21.75"_s);

    // The reopened cover reads back the saved visibility and position.
    program.reopenCover();
    QVERIFY(program.text(u"Label2"_s).isHidden());
    QCOMPARE(program.text(u"Label1"_s).x(), 340);
}

// The cover shows a long title smaller; the designer shows and saves the size the user chose.
void TestDesigners::shrunkTitleKeepsItsChosenSize()
{
    CoverProgram program;
    QVERIFY(SettingsFile(program.context.paths().settings())
                .write(u"日记"_s, u"名字"_s, u"二〇二六年的日记：每一天"_s));
    program.reopenCover();
    // The label is shown below 42 points while the designer keeps 42 as the chosen size.
    QVERIFY(program.text(u"Label2"_s).font().pointSizeF() < 42);
    program.click(u"Command10"_s);
    QCOMPARE(program.stored(u"日记"_s, u"大小"_s), u"42"_s);
}

void TestDesigners::leaderConfirmedReloadsReader_data()
{
    QTest::addColumn<bool>("writerOpen");
    QTest::newRow("from the writer") << true;
    // At the cover the diary is behind the login: the leader is only stored.
    QTest::newRow("at the cover") << false;
}

void TestDesigners::leaderConfirmedReloadsReader()
{
    QFETCH(bool, writerOpen);
    TestProgram program;
    addEntry(program.context.store());
    // The writer is held through a QPointer, so the check below can see it being destroyed. In the
    // cover row the pointer is null from the start.
    const QPointer<QWidget> before
        = writerOpen ? &WriterLauncher::showWriter(program.context, WriterMode::New) : nullptr;
    DesignerLauncher::showContentsDesigner(program.context);
    QWidget *designer = program.context.windows().contentsDesigner;
    QCOMPARE(designer->windowTitle(), u"目录设计"_s);
    // The default leader is twenty dots.
    QCOMPARE(designer->findChild<QLineEdit *>(u"Text1"_s)->text(), QString(20, u'.'));

    designer->findChild<QLineEdit *>(u"Text1"_s)->setText(u"  --  "_s);
    // Command1 stores the trimmed leader and closes the designer; an open writer is replaced by a
    // reader.
    designer->findChild<QPushButton *>(u"Command1"_s)->click();
    QCOMPARE(
        SettingsFile(program.context.paths().settings()).read(u"目录"_s, u"连线"_s, {}), u"--"_s);
    QTRY_VERIFY(!program.context.windows().contentsDesigner);
    QTRY_VERIFY(!before);
    QVERIFY(!program.context.windows().writer);
    QWidget *reader = program.context.windows().reader;
    if (!writerOpen) {
        QVERIFY(!reader);
        return;
    }
    QVERIFY(reader && reader->isVisible());
    // The reader's first line joins the entry's date and title with the new leader.
    QCOMPARE(reader->findChild<QLabel *>(u"my(0)"_s)->text(), u"2026年03月05日--春天"_s);
}

void TestDesigners::leaderDefaultStoresAtOnce()
{
    TestProgram program;
    const SettingsFile &settings = program.context.settings();
    settings.write(u"目录"_s, u"连线"_s, u"~~"_s);
    addEntry(program.context.store());
    ReaderWindow &reader = ReaderLauncher::showReader(program.context);
    auto *firstLine = reader.findChild<QLabel *>(u"my(0)"_s);
    QCOMPARE(firstLine->text(), u"2026年03月05日~~春天"_s);
    DesignerLauncher::showContentsDesigner(program.context);
    QWidget *designer = program.context.windows().contentsDesigner;
    auto *leader = designer->findChild<QLineEdit *>(u"Text1"_s);
    QCOMPARE(leader->text(), u"~~"_s);

    // Label2 puts back the default leader and stores it at once; the designer stays open.
    designer->findChild<ClickableLabel *>(u"Label2"_s)->click();
    QCOMPARE(leader->text(), QString(20, u'.'));
    QCOMPARE(settings.read(u"目录"_s, u"连线"_s, {}), QString(20, u'.'));
    QVERIFY(designer->isVisible());
    QCOMPARE(program.context.windows().reader.data(), &reader);
    // The open reader is neither replaced nor redrawn, so its line still shows the old leader.
    QCOMPARE(firstLine->text(), u"2026年03月05日~~春天"_s);
    // The reader builds its next list with the leader now in use.
    reader.findChild<ClickableLabel *>(u"Label9(1)"_s)->click();
    QCOMPARE(firstLine->text(), u"2026年03月05日"_s + QString(20, u'.') + u"春天"_s);
    designer->close();
    // Closing the designer leaves the stored default as it was.
    QCOMPARE(settings.read(u"目录"_s, u"连线"_s, {}), QString(20, u'.'));
}

void TestDesigners::backgroundReloadsShownBook_data()
{
    QTest::addColumn<QString>("book");
    QTest::newRow("reader") << u"reader"_s;
    QTest::newRow("writer") << u"writer"_s;
    // At the cover the diary is behind the login: the choice is only stored.
    QTest::newRow("cover only") << u"cover"_s;
}

void TestDesigners::backgroundReloadsShownBook()
{
    QFETCH(QString, book);
    CoverProgram program;
    // Only the background designer is wanted, so the cover designer is closed.
    program.context.windows().coverDesigner->close();
    // The picture is 980 by 635 so that the pixel at (500, 300) checked below falls inside it.
    program.addSkin(u"淡青.Bskin"_s, picture({ 980, 635 }, QColor(40, 90, 160)));
    // The lower-case ".bskin" is not listed, as the check of "旧" below shows.
    program.addSkin(u"旧.bskin"_s, picture({ 8, 8 }, Qt::red));
    QPointer<QWidget> before;
    if (book == u"reader"_s)
        before = &ReaderLauncher::showReader(program.context);
    else if (book == u"writer"_s) {
        WriterWindow &open = WriterLauncher::showWriter(program.context, WriterMode::Modify);
        // The writer holds unsaved text, so the test can see whether the reload keeps it.
        open.body().setPlainText(u"还没有保存的话"_s);
        before = &open;
    }
    (new MenuHost(program.context))->trigger(u"menu108"_s);
    QWidget *designer = program.context.windows().backgroundDesigner;
    QCOMPARE(designer->windowTitle(), u"底色设计"_s);
    QVERIFY(designer->windowFlags() & Qt::WindowStaysOnTopHint);
    auto &pictures = *designer->findChild<QComboBox *>(u"Combo2"_s);
    // With no background skin stored, the list starts on 海豚.
    QCOMPARE(pictures.currentText(), u"海豚"_s);
    QCOMPARE(pictures.findText(u"旧"_s), -1);

    chooseListed(pictures, u"淡青"_s);
    QCOMPARE(program.stored(u"skin"_s, u"底色"_s), u"淡青.Bskin"_s);
    QVERIFY(designer->isVisible());
    const QPointer<QWidget> reader = program.context.windows().reader;
    const QPointer<QWidget> writer = program.context.windows().writer;
    if (book == u"cover"_s) {
        QVERIFY(!reader && !writer);
        return;
    }
    const QPointer<QWidget> reloaded = book == u"reader"_s ? reader : writer;
    if (book == u"reader"_s) {
        // The reader is replaced by a new window, so the old pointer clears.
        QTRY_VERIFY(!before);
    } else {
        // The writer takes the new page in place and keeps what was written and its mode.
        QCOMPARE(reloaded, before);
        auto *open = qobject_cast<WriterWindow *>(writer.data());
        QCOMPARE(open->body().toPlainText(), u"还没有保存的话"_s);
        QCOMPARE(open->saveCaption(), u"保存修改"_s);
    }
    QVERIFY(reloaded && reloaded->isVisible());
    // Only the kind of window that was open before is open after the reload.
    QVERIFY(!(book == u"reader"_s ? writer : reader));
    QCOMPARE(qobject_cast<SkinnedWindow *>(reloaded.data())->picture().pixelColor(500, 300),
        QColor(40, 90, 160));
    // Command1 closes the background designer.
    designer->findChild<QPushButton *>(u"Command1"_s)->click();
    QTRY_VERIFY(!program.context.windows().backgroundDesigner);
}

void TestDesigners::escapeCloses_data()
{
    // Each row names the menu item to trigger and the object name of the designer it opens.
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("designer");
    QTest::newRow("cover") << u"menu120"_s << u"Dialog6"_s;
    QTest::newRow("contents") << u"memu130"_s << u"Dialog7"_s;
    QTest::newRow("background") << u"menu108"_s << u"Dialog8"_s;
}

void TestDesigners::escapeCloses()
{
    QFETCH(QString, item);
    QFETCH(QString, designer);
    TestProgram program;
    ReaderLauncher::showReader(program.context);
    (new MenuHost(program.context))->trigger(item);
    QPointer<QWidget> open;
    // The designer is found among top-level widgets by object name; the QPointer clears when the
    // window is destroyed.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName() == designer)
            open = window;
    }
    QVERIFY(open);
    // Key events reach only the active window, so the test waits for it to become active before
    // pressing Escape.
    open->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(open));
    // Escape goes to the focused control when there is one, otherwise to the window itself.
    QTest::keyClick(open->focusWidget() ? open->focusWidget() : open.data(), Qt::Key_Escape);
    QTRY_VERIFY(!open);
}

QTEST_MAIN(TestDesigners)
#include "tst_Designers.moc"
