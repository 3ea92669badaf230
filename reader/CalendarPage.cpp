/*
 * Lays out a 7-by-6 grid of day cells under a row of turning commands, and fills it one month at a
 * time through showMonth. showMonth takes entry counts from the store and notes from
 * LunarCalendar. Every way of changing the month ends in showMonth: the commands, a typed month,
 * Page Up and Page Down, and arrows past the month's ends. m_first, the first day of the month
 * shown, is where all of them start from. A store failure goes to the shared failure notice, and
 * the days then show no entries.
 */
#include "reader/CalendarPage.h"

#include "appearance/ClickableLabel.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "reader/CalendarDay.h"
#include "reader/LunarCalendar.h"
#include "reader/Marking.h"
#include "reader/StoreFailureNotice.h"
#include "storage/DiaryStore.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>

#include <array>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Grid metrics in pixels: 7 columns 50 wide from x 4, and 6 rows 62 high from y 52, below the
// weekday headings.
constexpr int cellWidth = 50;
constexpr int cellHeight = 62;
constexpr int gridLeft = 4;
constexpr int gridTop = 52;
// The headings run Monday first, matching the cells; paintEvent reds the last two.
constexpr std::array<QStringView, 7> weekdayHeadings
    = { u"一", u"二", u"三", u"四", u"五", u"六", u"日" };

// The month a typed text names: "2024年3月", "2024-3", "2024 03" or "202403".
std::optional<QDate> typedMonth(const QString &text)
{
    // The pattern is anchored, so the whole text must match. Spaces may stand around each part and
    // the separator is optional, so "202403" splits into 2024 and 03.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        u"\\s*([0-9]{4})\\s*(?:年|[-./ ])?\\s*([0-9]{1,2})\\s*月?\\s*"_s));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // A month of 0 or above 12 makes an invalid date and is refused, so "2024年13月" gives nothing;
    // so is a year outside 1900–2100.
    const QDate first(match.capturedView(1).toInt(), match.capturedView(2).toInt(), 1);
    if (!first.isValid() || first.year() < CalendarPage::firstYear
        || first.year() > CalendarPage::lastYear)
        return std::nullopt;
    return first;
}

} // namespace

CalendarPage::CalendarPage(SkinnedWindow &window, DiaryStore &store, Prompter &prompter,
    StoreFailureNotice &failureNotice, const Clock &clock)
    : PaperPage(window)
    , m_store(store)
    , m_prompter(prompter)
    , m_failureNotice(failureNotice)
    , m_clock(clock)
{
    setObjectName(u"calendarPage"_s);
    setAccessibleName(u"日历"_s);
    // All 42 cells are made once and reused for every month; showMonth hides those outside it.
    for (int cell = 0; cell < cellCount; ++cell) {
        auto *day = new CalendarDay(this);
        day->setObjectName(u"calendarDay(%1)"_s.arg(cell));
        day->setGeometry(cellRect(cell));
        // The date is read when the click comes, so it follows whichever month is shown then.
        connect(day, &ClickableLabel::clicked, this, [this, day] { emit dayChosen(day->date()); });
        m_days.append(day);
    }
    setupCommands();
}

QRect CalendarPage::cellRect(int cell) const
{
    // Cell 9 is column 2, row 1: x 4 + 100 = 104, y 52 + 62 = 114.
    return { gridLeft + cell % 7 * cellWidth, gridTop + cell / 7 * cellHeight, cellWidth,
        cellHeight };
}

void CalendarPage::setupCommands()
{
    ClickableLabel *previousYear
        = command(u"calendarPreviousYear"_s, u"上一年"_s, { 4, 4, 44, 20 });
    ClickableLabel *previousMonth
        = command(u"calendarPreviousMonth"_s, u"上月"_s, { 52, 4, 32, 20 });
    m_title = command(u"calendarTitle"_s, QString(), { 90, 0, 178, 28 });
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setToolTip(u"转到某年某月"_s);
    QFont titleFont = m_title->font();
    titleFont.setPointSize(14);
    m_title->setFont(titleFont);
    ClickableLabel *nextMonth = command(u"calendarNextMonth"_s, u"下月"_s, { 274, 4, 32, 20 });
    ClickableLabel *nextYear = command(u"calendarNextYear"_s, u"下一年"_s, { 310, 4, 44, 20 });
    ClickableLabel *today = command(u"calendarToday"_s, u"今天"_s, { 4, 432, 36, 20 });
    ClickableLabel *wholeYear = command(u"calendarYear"_s, u"全年"_s, { 44, 432, 36, 20 });
    wholeYear->setToolTip(u"一年的日记一览"_s);
    m_lunarYear = new QLabel(this);
    m_lunarYear->setObjectName(u"calendarLunarYear"_s);
    m_lunarYear->setTextFormat(Qt::PlainText);
    m_lunarYear->setAlignment(Qt::AlignCenter);
    m_lunarYear->setGeometry(90, 432, 178, 20);
    ClickableLabel *close = command(u"calendarClose"_s, u"目录"_s, { 318, 432, 36, 20 });
    close->setToolTip(u"回到目录"_s);

    connect(previousYear, &ClickableLabel::clicked, this, [this] { turn(-12); });
    connect(previousMonth, &ClickableLabel::clicked, this, [this] { turn(-1); });
    connect(nextMonth, &ClickableLabel::clicked, this, [this] { turn(1); });
    connect(nextYear, &ClickableLabel::clicked, this, [this] { turn(12); });
    connect(m_title, &ClickableLabel::clicked, this, &CalendarPage::askForMonth);
    connect(today, &ClickableLabel::clicked, this, [this] {
        const QDate now = m_clock.now().date();
        showMonth(now.year(), now.month());
    });
    connect(wholeYear, &ClickableLabel::clicked, this, [this] { emit yearChosen(year()); });
    // 目录 only hides the calendar, which lies over the contents page.
    connect(close, &ClickableLabel::clicked, this, &QWidget::hide);
}

void CalendarPage::showMonth(int year, int month)
{
    QDate first(year, month, 1);
    // Only the year is clamped, to January 1900 or December 2100: showMonth(1899, 5) shows
    // 1900年1月.
    if (year < firstYear)
        first = QDate(firstYear, 1, 1);
    else if (year > lastYear)
        first = QDate(lastYear, 12, 1);
    m_first = first;
    // Chinese calendars start the week on Monday.
    const QDate start = first.addDays(1 - first.dayOfWeek());
    // start is the Monday on or before the 1st; a month starting on a Thursday starts three cells
    // back. At most 6 + 31 = 37 cells are needed, so 42 always reach the month's end. last bounds
    // the count query.
    const QDate last = first.addMonths(1).addDays(-1);
    const StoreResult<QMap<QDate, int>> counts = m_store.entriesPerDay(first, last);
    // The notice hears of a success as well as a failure; on failure every day shows 0 entries.
    if (counts)
        m_failureNotice.succeeded();
    else
        m_failureNotice.report(counts.error());
    const QDate today = m_clock.now().date();
    for (int cell = 0; cell < cellCount; ++cell) {
        const QDate date = start.addDays(cell);
        CalendarDay *day = m_days[cell];
        // Only the month's own days are shown: a day of the next month is found by turning to it.
        day->setVisible(date.month() == first.month());
        if (date.month() != first.month())
            continue;
        // A day missing from the counts gets 0 from value(). A day is festive exactly when
        // LunarCalendar names a festival for it.
        day->setDay(date, LunarCalendar::calendarNote(date),
            !LunarCalendar::festival(date).isEmpty(), counts ? counts->value(date) : 0,
            date == today);
    }
    m_title->setText(u"%1年%2月"_s.arg(first.year()).arg(first.month()));
    // A month of January or February spans two lunar years: it is named by the one most of it has.
    const std::optional<LunarCalendar::Day> lunar = LunarCalendar::lunarDay(first.addDays(15));
    // Where lunarDay gives nothing, the lunar line is left empty.
    m_lunarYear->setText(lunar ? u"农历"_s + LunarCalendar::yearName(lunar->year) : QString());
    update();
}

void CalendarPage::turn(int months)
{
    // The turn counts from m_first. Turning by 12 from 2100年5月 reaches 2101, so nothing happens
    // and the page stays.
    const QDate target = m_first.addMonths(months);
    if (target.year() < firstYear || target.year() > lastYear)
        return;
    showMonth(target.year(), target.month());
}

void CalendarPage::askForMonth()
{
    const std::optional<QString> typed
        = m_prompter.askText(u"转到"_s, u"请输入年月,例如“2024年3月”："_s);
    // Cancelling leaves the month shown. Unreadable or out-of-range text gets a message naming the
    // years covered.
    if (!typed)
        return;
    const std::optional<QDate> first = typedMonth(*typed);
    if (!first) {
        m_prompter.message(
            u"请输入%1年到%2年之间的年月,例如“2024年3月”"_s.arg(firstYear).arg(lastYear));
        return;
    }
    showMonth(first->year(), first->month());
}

void CalendarPage::paintEvent(QPaintEvent *event)
{
    PaperPage::paintEvent(event);
    QPainter painter(this);
    const QColor ink = palette().color(QPalette::WindowText);
    for (int column = 0; column < 7; ++column) {
        // Columns 5 and 6 are Saturday and Sunday, headed in red.
        painter.setPen(column >= 5 ? Marking::red : ink);
        painter.drawText(QRect(gridLeft + column * cellWidth, 30, cellWidth, 18), Qt::AlignCenter,
            weekdayHeadings[column].toString());
    }
    QColor rule = ink;
    rule.setAlphaF(0.35f);
    painter.setPen(QPen(rule, 1));
    // Rules 2 pixels above the grid and 2 below its sixth row, at y 50 and y 426, clear of the
    // commands at y 432.
    painter.drawLine(gridLeft, gridTop - 2, gridLeft + 7 * cellWidth, gridTop - 2);
    painter.drawLine(gridLeft, gridTop + 6 * cellHeight + 2, gridLeft + 7 * cellWidth,
        gridTop + 6 * cellHeight + 2);
}

// The arrow keys move among the month's days, a day or a week at a time, and turn the month at
// its ends; Page Up and Page Down turn it.
void CalendarPage::keyPressEvent(QKeyEvent *event)
{
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        step = -1;
        break;
    case Qt::Key_Right:
        step = 1;
        break;
    case Qt::Key_Up:
        step = -7;
        break;
    case Qt::Key_Down:
        step = 7;
        break;
    case Qt::Key_PageUp:
        turn(-1);
        return;
    case Qt::Key_PageDown:
        turn(1);
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    const auto *focused = qobject_cast<CalendarDay *>(focusWidget());
    // A day of this page with focus is the starting point; otherwise the month's 1st is, so a
    // first press moves from it.
    const QDate from = focused && focused->parent() == this ? focused->date() : m_first;
    const QDate target = from.addDays(step);
    // Steps that would leave 1900–2100 do nothing.
    if (target.year() < firstYear || target.year() > lastYear)
        return;
    // Stepping off the month shows the neighbouring month first: Right on 31 March shows April,
    // then focuses 1 April.
    if (target.month() != m_first.month() || target.year() != m_first.year())
        showMonth(target.year(), target.month());
    for (CalendarDay *day : std::as_const(m_days)) {
        // Only visible cells are matched, since hidden ones may hold a stale date equal to the
        // target.
        if (!day->isHidden() && day->date() == target)
            day->setFocus(Qt::OtherFocusReason);
    }
}
