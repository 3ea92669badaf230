/*
 * Builds the reader: contents page, entry page, list labels, search box and calendar pages. Every
 * way of choosing a list (filter, category, search, calendar day) ends in showList, which opens
 * the list in m_pager and fills the contents. fillContents shows one line's entry, and showLine
 * marks that line only after showEntry succeeds. Stepping and turning pages go through
 * m_pager.turn. Store failures go to m_failureNotice, reported or skipped according to the Failure
 * value passed down, and each success calls succeeded().
 */
#include "reader/ReaderWindow.h"

#include "appearance/ClickableLabel.h"
#include "appearance/MenuPlace.h"
#include "appearance/Skin.h"
#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/RichTextBox.h"
#include "platform/SoundPlayer.h"
#include "reader/CalendarPage.h"
#include "reader/ContentsPage.h"
#include "reader/EntryPage.h"
#include "reader/Marking.h"
#include "reader/OnThisDay.h"
#include "reader/WordMarks.h"
#include "reader/YearPage.h"
#include "settings/SettingsCatalogue.h"
#include "storage/DiaryStore.h"

#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace Section = SettingsCatalogue::Section;
namespace Key = SettingsCatalogue::Key;

ReaderWindow::ReaderWindow(const ReaderServices &services, QWidget *parent)
    : BookWindow(parent)
    , m_services(services)
    , m_failureNotice(services.prompter)
    , m_pager(services.store)
{
    setObjectName(u"Form3"_s);
    setWindowTitle(u"Vellumine"_s);
    setAccessibleName(windowTitle());
    // Closing the window deletes it.
    setAttribute(Qt::WA_DeleteOnClose);
    const SettingsFile &settings = m_services.settings;
    // The contents page takes its leader text from the contents section of the settings.
    m_contents = new ContentsPage(
        *this, SettingsCatalogue::read(settings, Section::contents, Key::leader));
    m_entryPage = std::make_unique<EntryPage>(*this);
    m_lists = new ListLabels(*this);
    setupCommands();
    setupSearch();
    setupCalendar();
    // start runs last because it uses the contents page, the search box and the list labels built
    // above, and it fills the first list.
    start();
}

ReaderWindow::~ReaderWindow() = default;

// A command starts unmarked; Marking::PressEffect turns it red only while it acts.
ClickableLabel *ReaderWindow::commandLabel(
    const QString &name, const QString &text, const QRect &geometry)
{
    auto *label = new ClickableLabel(text, this);
    label->setObjectName(name);
    label->setGeometry(geometry);
    Marking::setMarked(*label, false);
    return label;
}

// Starts at "1", which is also the number shown after a list fails to open.
QLabel *ReaderWindow::numberLabel(const QString &name, const QRect &geometry)
{
    auto *label = new QLabel(u"1"_s, this);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(geometry);
    return label;
}

void ReaderWindow::setupCommands()
{
    auto *heading = new QLabel(u"目录"_s, this);
    heading->setObjectName(u"Label1"_s);
    heading->setGeometry(200, 34, 80, 24);
    QFont headingFont = heading->font();
    headingFont.setPointSize(14);
    heading->setFont(headingFont);

    ClickableLabel *previousPage = commandLabel(u"Label5"_s, u"上一页"_s, { 40, 520, 64, 22 });
    previousPage->setToolTip(u"进入上一页目录页"_s);
    // The contents page and the entry page each have a 上一页 and a 下一页: a screen reader tells
    // them apart by the page they turn.
    previousPage->setAccessibleName(u"目录上一页"_s);
    m_contentsNumber = numberLabel(u"Label4"_s, { 108, 520, 40, 22 });
    ClickableLabel *nextPage = commandLabel(u"Label6"_s, u"下一页"_s, { 152, 520, 64, 22 });
    nextPage->setToolTip(u"当目录页超过一页时,进入下一页目录"_s);
    nextPage->setAccessibleName(u"目录下一页"_s);

    // This pair steps one entry at a time and crosses into the neighbouring contents page at
    // either end.
    ClickableLabel *previousEntry = commandLabel(u"Label10"_s, u"上一页"_s, { 640, 570, 64, 22 });
    previousEntry->setToolTip(u"上一条日记"_s);
    previousEntry->setAccessibleName(u"日记上一页"_s);
    m_entryNumber = numberLabel(u"Label12"_s, { 708, 570, 48, 22 });
    ClickableLabel *nextEntry = commandLabel(u"Label11"_s, u"下一页"_s, { 760, 570, 64, 22 });
    nextEntry->setToolTip(u"下一条日记"_s);
    nextEntry->setAccessibleName(u"日记下一页"_s);

    ClickableLabel *menu = commandLabel(u"Label13"_s, u"菜单"_s, { 420, 556, 36, 18 });
    ClickableLabel *categories = commandLabel(u"Label14"_s, u"分类"_s, { 420, 520, 36, 18 });

    // Each lambda passes its own label, so the press effect shows on the command that was clicked.
    connect(previousPage, &ClickableLabel::clicked, this,
        [this, previousPage] { turnContentsPage(-1, *previousPage); });
    connect(nextPage, &ClickableLabel::clicked, this,
        [this, nextPage] { turnContentsPage(1, *nextPage); });
    connect(previousEntry, &ClickableLabel::clicked, this,
        [this, previousEntry] { stepEntry(-1, *previousEntry); });
    connect(
        nextEntry, &ClickableLabel::clicked, this, [this, nextEntry] { stepEntry(1, *nextEntry); });
    connect(menu, &ClickableLabel::clicked, this,
        [this, menu] { emit mainMenuRequested(menuPlaceFor(*menu)); });
    // Signal to signal: the click is forwarded unchanged to whoever manages categories.
    connect(categories, &ClickableLabel::clicked, this, &ReaderWindow::categoryManagerRequested);
    connect(m_contents, &ContentsPage::lineClicked, this, &ReaderWindow::clickLine);
    connect(m_contents, &ContentsPage::lineMenuRequested, this, &ReaderWindow::entryMenuRequested);
    connect(&m_entryPage->body(), &RichTextBox::rightButtonReleased, this,
        &ReaderWindow::copyMenuRequested);
    connect(m_lists, &ListLabels::filterClicked, this, &ReaderWindow::chooseFilter);
    connect(m_lists, &ListLabels::categoryClicked, this, &ReaderWindow::chooseCategory);
}

void ReaderWindow::setupSearch()
{
    m_searchBox = new QLineEdit(this);
    m_searchBox->setObjectName(u"Text1"_s);
    m_searchBox->setGeometry(40, 554, 150, 22);
    // The box holds no more characters than a search word can use.
    m_searchBox->setMaxLength(int(EntryList::longestWord));
    m_searchBox->setAccessibleName(u"搜索内容"_s);
    ClickableLabel *run = commandLabel(u"Label2"_s, u"搜索"_s, { 196, 556, 36, 18 });
    connect(run, &ClickableLabel::clicked, this, &ReaderWindow::search);
    ClickableLabel *everywhere = commandLabel(u"Label3"_s, u"全文"_s, { 236, 556, 36, 18 });
    everywhere->setToolTip(u"在日记的正文、标题、日期和天气里搜索"_s);
    connect(everywhere, &ClickableLabel::clicked, this, &ReaderWindow::searchEverywhere);
    // Return repeats whichever search button was used last.
    connect(m_searchBox, &QLineEdit::returnPressed, this,
        [this] { m_searchedEverywhere ? searchEverywhere() : search(); });
}

// 日历 sits beside the searches, the other way of finding an entry by what the user remembers.
void ReaderWindow::setupCalendar()
{
    // The calendar shares the window's failure notice, so its store failures are reported in the
    // same way.
    m_calendar = new CalendarPage(
        *this, m_services.store, m_services.prompter, m_failureNotice, m_services.clock);
    ClickableLabel *open = commandLabel(u"calendarOpen"_s, u"日历"_s, { 276, 556, 36, 18 });
    open->setToolTip(u"按日期查看日记：农历、节气和节日，每天写了几篇"_s);
    open->setFocusPolicy(Qt::StrongFocus);
    connect(open, &ClickableLabel::clicked, this, &ReaderWindow::openCalendar);
    m_yearPage = new YearPage(*this, m_services.store, m_failureNotice);
    connect(m_calendar, &CalendarPage::dayChosen, this, &ReaderWindow::chooseDay);
    connect(m_yearPage, &YearPage::dayChosen, this, &ReaderWindow::chooseDay);
    // Choosing a year swaps the month calendar for the year page; choosing a month there swaps
    // back.
    connect(m_calendar, &CalendarPage::yearChosen, this, [this](int year) {
        m_calendar->hide();
        m_yearPage->showYear(year);
        m_yearPage->show();
        m_yearPage->raise();
        m_yearPage->setFocus(Qt::OtherFocusReason);
    });
    connect(m_yearPage, &YearPage::monthChosen, this, [this](int year, int month) {
        m_yearPage->hide();
        m_calendar->showMonth(year, month);
        m_calendar->show();
        m_calendar->raise();
    });
}

void ReaderWindow::start()
{
    // The skin loads first because the search box and contents colours below are read from the
    // page with pageColour.
    loadSkin(m_services.paths.skin(
        SettingsCatalogue::read(m_services.settings, Section::skin, Key::background)));
    QPalette palette = m_searchBox->palette();
    palette.setColor(QPalette::Base, pageColour(Skin::readerColourPoint));
    m_searchBox->setPalette(palette);
    m_contents->setPaper(pageColour(m_contents->noticeArea().center()));
    // The reader opens on 常用. Category names load after it, so a failure to read them still leaves
    // a list shown.
    chooseFilter(ListLabels::Filter::Frequent);
    loadCategoryLabels();
}

// Only lists from the search box count. list() resets the page to 1.
std::optional<EntryList> ReaderWindow::searchResult() const
{
    const EntryList shown = m_pager.list();
    if (shown.kind == EntryList::Kind::Search || shown.kind == EntryList::Kind::FullText)
        return shown;
    return std::nullopt;
}

QString ReaderWindow::markedEntryKey() const
{
    return m_contents->tag(m_contents->markedLine());
}

void ReaderWindow::clearPageBody()
{
    WordMarks::mark(m_entryPage->body(), {});
    m_entryPage->clearBody();
}

void ReaderWindow::setLeaderText(const QString &leaderText)
{
    m_contents->setLeaderText(leaderText);
}

RichTextBox &ReaderWindow::pageBody() const
{
    return m_entryPage->body();
}

// On failure the labels keep the names they had.
void ReaderWindow::loadCategoryLabels()
{
    const StoreResult<QStringList> names = m_services.store.readCategories();
    if (!names) {
        m_failureNotice.report(names.error());
        return;
    }
    m_failureNotice.succeeded();
    m_lists->setCategoryNames(*names);
}

void ReaderWindow::chooseFilter(ListLabels::Filter filter)
{
    // The filter is marked before the list opens, so it stays red even if the store fails.
    m_lists->markFilter(filter);
    showList(filterList(filter), Failure::Report);
}

EntryList ReaderWindow::filterList(ListLabels::Filter filter) const
{
    const SortOrder order = m_services.sortOrder;
    switch (filter) {
    case ListLabels::Filter::Frequent:
        return EntryList::frequent(order);
    case ListLabels::Filter::All:
        return EntryList::all(order);
    case ListLabels::Filter::Uncategorised:
        return EntryList::uncategorised(order);
    case ListLabels::Filter::OnThisDay:
        // Today's date is read from the clock each time, so the list follows the day the filter is
        // clicked.
        return EntryList::onThisDay(OnThisDay::dayList(m_services.clock.now().date()), order);
    }
    Q_UNREACHABLE();
}

void ReaderWindow::chooseCategory(int category)
{
    // An empty slot unmarks the filters but leaves the shown list and any marked category as they
    // were.
    m_lists->unmarkFilters();
    const QString name = m_lists->categoryName(category);
    if (name.isEmpty())
        return;
    m_lists->markCategory(category);
    showList(EntryList::category(name, m_services.sortOrder), Failure::Report);
}

// The calendar opens on the month it last showed, today's the first time, counted anew.
void ReaderWindow::openCalendar()
{
    const QDate today = m_services.clock.now().date();
    const bool first = !m_calendar->hasMonth();
    // Example: the first opening in March 2024 shows 2024/3; later openings return to the month
    // last shown.
    m_calendar->showMonth(
        first ? today.year() : m_calendar->year(), first ? today.month() : m_calendar->month());
    m_yearPage->hide();
    m_calendar->show();
    m_calendar->raise();
    m_calendar->setFocus(Qt::OtherFocusReason);
}

void ReaderWindow::closeCalendar()
{
    m_calendar->hide();
    m_yearPage->hide();
}

void ReaderWindow::chooseDay(const QDate &date)
{
    m_lists->unmarkAll();
    pageTurnSound();
    // The day's key is its date as yyyyMMdd, so 5 March 2007 becomes "20070305".
    showList(EntryList::day(date.toString(u"yyyyMMdd"_s), m_services.sortOrder), Failure::Report);
}

void ReaderWindow::search()
{
    m_searchedEverywhere = false;
    // A plain search stays quiet when the store fails; the full-text search reports the failure.
    searchFor(EntryList::search, Failure::Quiet);
}

void ReaderWindow::searchEverywhere()
{
    m_searchedEverywhere = true;
    searchFor(EntryList::fullText, Failure::Report);
}

void ReaderWindow::searchFor(EntryList (*list)(const QString &, SortOrder), Failure failure)
{
    // When the normalised word is empty, nothing changes and no sound plays.
    const QString word = EntryList::searchWord(m_searchBox->text());
    if (word.isEmpty())
        return;
    m_lists->unmarkAll();
    pageTurnSound();
    showList(list(word, m_services.sortOrder), failure);
}

void ReaderWindow::showList(const EntryList &list, Failure failure)
{
    closeCalendar();
    // Only full-text lists carry a word to highlight in each shown entry; any other list clears
    // it.
    m_markedWord = list.kind == EntryList::Kind::FullText ? list.value : QString();
    const StoreResult<QList<EntrySummary>> entries = m_pager.open(list);
    // On failure the contents and both numbers reset, but the entry page keeps whatever it showed.
    if (!entries) {
        m_contents->clear();
        m_contentsNumber->setText(u"1"_s);
        m_entryNumber->setText(u"1"_s);
        if (failure == Failure::Report)
            m_failureNotice.report(entries.error());
        return;
    }
    m_failureNotice.succeeded();
    fillContents(*entries, 0, failure);
    // The notice is set after fill, so it sits on the emptied contents page.
    if (entries->isEmpty())
        m_contents->showNotice(emptyListNotice(list));
}

// Lists the user chose by a word or a day say so when they are empty; the others stay blank.
QString ReaderWindow::emptyListNotice(const EntryList &list)
{
    switch (list.kind) {
    case EntryList::Kind::FullText:
        return u"没有找到含有“%1”的日记"_s.arg(list.value);
    case EntryList::Kind::OnThisDay:
        return u"往年的今天没有写过日记"_s;
    case EntryList::Kind::Day:
        return QDate::fromString(list.value, u"yyyyMMdd"_s).toString(u"yyyy年MM月dd日"_s)
            + u"没有写日记"_s;
    default:
        return {};
    }
}

// A list that shows no entry leaves the entry page as it was.
void ReaderWindow::fillContents(const QList<EntrySummary> &entries, int line, Failure failure)
{
    closeCalendar();
    m_contents->clear();
    m_contents->fill(entries);
    m_contentsNumber->setText(QString::number(m_pager.page()));
    // Shows the first line's number until a line is shown: on page 3 this is (3 - 1) * 25 + 0 + 1
    // = 51.
    m_entryNumber->setText(QString::number(m_pager.entryNumber(0)));
    if (m_contents->holdsEntry(line))
        showLine(line, failure);
}

bool ReaderWindow::showEntry(const QString &key, Failure failure)
{
    const StoreResult<std::optional<EntryRecord>> entry = m_services.store.findEntry(key);
    if (!entry) {
        if (failure == Failure::Report)
            m_failureNotice.report(entry.error());
        // Returning false keeps the caller from marking a line whose entry is not on the page.
        return false;
    }
    m_failureNotice.succeeded();
    // An entry removed meanwhile leaves the page as it was.
    if (!entry->has_value())
        return false;
    // The marks hold cursors into the shown document, which the next entry's replaces.
    WordMarks::mark(m_entryPage->body(), {});
    m_entryPage->show(**entry);
    // Re-marking after the new document is set highlights the full-text word in this entry.
    WordMarks::mark(m_entryPage->body(), m_markedWord);
    return true;
}

// The line becomes current only once its entry is shown, so that the entry commands never act
// on an entry other than the one on the page.
void ReaderWindow::showLine(int line, Failure failure)
{
    if (!showEntry(m_contents->tag(line), failure))
        return;
    m_contents->mark(line);
    m_entryNumber->setText(QString::number(m_pager.entryNumber(line)));
}

void ReaderWindow::clickLine(int line)
{
    if (!m_contents->holdsEntry(line))
        return;
    pageTurnSound();
    showLine(line, Failure::Report);
}

void ReaderWindow::stepEntry(int step, ClickableLabel &command)
{
    const int line = m_contents->markedLine();
    // With no marked line there is nothing to step from.
    if (line < 0)
        return;
    const int target = line + step;
    if (m_contents->holdsEntry(target)) {
        pageTurnSound();
        // The effect lasts until the block ends, so the label looks pressed while the entry loads
        // and turns plain after.
        const Marking::PressEffect effect(command);
        showLine(target, Failure::Quiet);
        return;
    }
    // Past the last line or before the first, the neighbouring contents page goes on.
    if (target != -1 && target != ContentsPage::lineCount)
        return;
    const std::optional<QList<EntrySummary>> entries = m_pager.turn(step);
    if (!entries)
        return;
    pageTurnSound();
    const Marking::PressEffect effect(command);
    fillContents(*entries, step > 0 ? 0 : int(entries->size()) - 1, Failure::Quiet);
}

void ReaderWindow::turnContentsPage(int step, ClickableLabel &command)
{
    const std::optional<QList<EntrySummary>> entries = m_pager.turn(step);
    // With no neighbouring page that holds entries, or when the store fails, the click does
    // nothing and plays no sound.
    if (!entries)
        return;
    pageTurnSound();
    const Marking::PressEffect effect(command);
    fillContents(*entries, 0, Failure::Quiet);
}

void ReaderWindow::pageTurnSound()
{
    // Plays the sound file that the app paths name.
    m_services.sound.play(m_services.paths.sound());
}
