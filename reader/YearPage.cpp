/*
 * Draws a year at a glance on paper. showYear loads the year's per-day entry counts and monthly
 * character counts from the diary store, derives YearFigures and the busiest day's count, and
 * fills the title and summary. paintEvent then draws one square per day shaded by its count, a bar
 * per month for entries and, when counted, a red line for characters. A cursor day moves with the
 * arrow keys or a click and feeds the accessible name; choosing it emits dayChosen, and the month
 * command emits monthChosen with the cursor's month. Entry-count failures go to the shared failure
 * notice.
 */
#include "reader/YearPage.h"

#include "appearance/ClickableLabel.h"
#include "reader/Marking.h"
#include "reader/StoreFailureNotice.h"
#include "storage/DiaryStore.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int mapLeft = 34;
constexpr int mapTop = 40;
constexpr int square = 10; // a day's square with its gap
// One row per month; with 9-pixel squares the rows stand 4 pixels apart. The twelve rows end at
// 196, above the chart.
constexpr int rowHeight = 13;
constexpr int chartTop = 236;
constexpr int chartHeight = 90;
// Written days take shades 1 to 4, drawn with ink alpha 0.2 × level + 0.1, so from 0.3 to 0.9.
constexpr int shades = 4;
constexpr qreal barAlpha = 0.55;

} // namespace

YearPage::YearPage(SkinnedWindow &window, DiaryStore &store, StoreFailureNotice &failureNotice)
    : PaperPage(window)
    , m_store(store)
    , m_failureNotice(failureNotice)
{
    setObjectName(u"yearPage"_s);
    // The page must take focus for the arrow keys to reach keyPressEvent, and the cursor's frame
    // is drawn only while it has focus.
    setFocusPolicy(Qt::StrongFocus);
    setupCommands();
}

void YearPage::setupCommands()
{
    ClickableLabel *previous = command(u"yearPrevious"_s, u"上一年"_s, { 4, 4, 44, 20 });
    ClickableLabel *next = command(u"yearNext"_s, u"下一年"_s, { 310, 4, 44, 20 });
    m_title = new QLabel(this);
    m_title->setObjectName(u"yearTitle"_s);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setGeometry(90, 0, 178, 28);
    QFont titleFont = m_title->font();
    titleFont.setPointSize(14);
    m_title->setFont(titleFont);
    m_summary = new QLabel(this);
    m_summary->setObjectName(u"yearSummary"_s);
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setGeometry(8, 372, 346, 50);
    m_summary->setWordWrap(true);
    ClickableLabel *month = command(u"yearMonth"_s, u"月历"_s, { 4, 432, 36, 20 });
    ClickableLabel *close = command(u"yearClose"_s, u"目录"_s, { 318, 432, 36, 20 });
    close->setToolTip(u"回到目录"_s);

    // The buttons keep the year within 1900 to 2100; a click at either bound does nothing.
    connect(previous, &ClickableLabel::clicked, this, [this] {
        if (m_year > 1900)
            showYear(m_year - 1);
    });
    connect(next, &ClickableLabel::clicked, this, [this] {
        if (m_year < 2100)
            showYear(m_year + 1);
    });
    // Before any cursor day exists, the month view opens on January.
    connect(month, &ClickableLabel::clicked, this,
        [this] { emit monthChosen(m_year, m_cursor.isValid() ? m_cursor.month() : 1); });
    connect(close, &ClickableLabel::clicked, this, &QWidget::hide);
}

void YearPage::showYear(int year)
{
    m_year = year;
    const StoreResult<QMap<QDate, int>> counts
        = m_store.entriesPerDay(QDate(year, 1, 1), QDate(year, 12, 31));
    // On failure the counts are emptied, so the page shows a blank year rather than the previous
    // year's days.
    if (counts) {
        m_failureNotice.succeeded();
        m_counts = *counts;
    } else {
        m_failureNotice.report(counts.error());
        m_counts.clear();
    }
    // A failure here is not reported; it is treated like a diary whose characters are not counted,
    // and the summary and chart leave them out.
    const StoreResult<std::optional<std::array<qint64, 12>>> characters
        = m_store.charactersPerMonth(year);
    m_figures = YearFigures::of(year, m_counts, characters ? *characters : std::nullopt);
    // The busiest day scales the shades; 0 for an empty year, which shade treats as no shading at
    // all.
    m_busiest = m_counts.isEmpty() ? 0 : *std::max_element(m_counts.cbegin(), m_counts.cend());
    m_title->setText(u"%1年"_s.arg(year));
    QString summary
        = u"全年写了%1天，共%2篇日记"_s.arg(m_figures.daysWritten).arg(m_figures.entries);
    if (m_figures.charactersPerMonth)
        summary += u"，%1字"_s.arg(m_figures.characters);
    summary += u"。"_s;
    // A longest run of a single day is not mentioned.
    if (m_figures.longestRun > 1)
        summary += u"最长一连写了%1天，从%2月%3日起。"_s.arg(m_figures.longestRun)
                       .arg(m_figures.longestRunStart.month())
                       .arg(m_figures.longestRunStart.day());
    m_summary->setText(summary);
    // The cursor keeps its month and day across years, the day clamped to the month: 29 February
    // 2024 becomes 28 February 2023. The first year shown starts on 1 January.
    m_cursor = QDate(year, m_cursor.isValid() ? m_cursor.month() : 1,
        m_cursor.isValid()
            ? std::min(m_cursor.day(), QDate(year, m_cursor.month(), 1).daysInMonth())
            : 1);
    // m_year is already set, so moveCursor accepts the date and refreshes the accessible name.
    moveCursor(m_cursor);
    update();
}

QRect YearPage::dayRect(const QDate &date) const
{
    // Column by day, row by month, a 9-pixel square in a 10-pixel cell: 15 March lies at x 174, y
    // 66.
    return { mapLeft + (date.day() - 1) * square, mapTop + (date.month() - 1) * rowHeight,
        square - 1, square - 1 };
}

// Shade 0 for a day without entries, up to the darkest for the year's busiest day, so that a
// year of few entries shows its pattern as well as a year of many.
int YearPage::shade(int entries) const
{
    if (entries <= 0 || m_busiest <= 0)
        return 0;
    // A rounded-up share of the busiest day, at least 1: with busiest 7, one entry gives (4 + 6) /
    // 7 = 1, two give 2, seven give 4.
    return std::max(1, (entries * shades + m_busiest - 1) / m_busiest);
}

void YearPage::paintEvent(QPaintEvent *event)
{
    PaperPage::paintEvent(event);
    QPainter painter(this);
    QFont small = font();
    small.setPointSizeF(font().pointSizeF() * 0.8);
    painter.setFont(small);
    for (int month = 1; month <= 12; ++month) {
        const int top = mapTop + (month - 1) * rowHeight;
        painter.setPen(ink());
        painter.drawText(QRect(0, top - 2, mapLeft - 4, rowHeight),
            Qt::AlignRight | Qt::AlignVCenter, u"%1月"_s.arg(month));
        for (int day = 1; day <= QDate(m_year, month, 1).daysInMonth(); ++day) {
            const QDate date(m_year, month, day);
            const int level = shade(m_counts.value(date));
            // Days without entries get a faint outline only; written days a filled square without
            // outline.
            painter.setPen(level == 0 ? ink(0.25) : Qt::NoPen);
            painter.setBrush(level == 0 ? QBrush(Qt::NoBrush) : QBrush(ink(0.2 * level + 0.1)));
            // The half-pixel inset keeps the 1-pixel outline inside the square's pixels.
            painter.drawRect(QRectF(dayRect(date)).adjusted(0.5, 0.5, -0.5, -0.5));
        }
    }
    // The cursor frame sits one pixel outside the day's square, in the gap around it.
    if (hasFocus() && m_cursor.isValid()) {
        painter.setPen(QPen(Marking::red, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(dayRect(m_cursor).adjusted(-1, -1, 1, 1));
    }

    // Each month's entries as a bar, its number above it.
    const int most
        = *std::max_element(m_figures.entriesPerMonth.cbegin(), m_figures.entriesPerMonth.cend());
    for (int month = 0; month < 12; ++month) {
        const int entries = m_figures.entriesPerMonth[month];
        // Month columns stand 26 pixels apart, so the twelve span 312 pixels from the grid's left
        // edge.
        const int left = mapLeft + month * 26;
        // Bars scale to the fullest month: with 20 entries most, a month of 5 is 22 pixels high; a
        // year without entries draws no bars and avoids dividing by zero.
        const int height = most > 0 ? entries * chartHeight / most : 0;
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink(barAlpha));
        painter.drawRect(left + 3, chartTop + chartHeight - height, 16, height);
        painter.setPen(ink());
        if (entries > 0)
            painter.drawText(QRect(left - 4, chartTop + chartHeight - height - 14, 30, 12),
                Qt::AlignCenter, QString::number(entries));
        painter.drawText(QRect(left - 4, chartTop + chartHeight + 4, 30, 12), Qt::AlignCenter,
            u"%1月"_s.arg(month + 1));
    }
    painter.setPen(ink(0.35));
    painter.drawLine(mapLeft, chartTop + chartHeight, mapLeft + 12 * 26, chartTop + chartHeight);
    // The characters line comes last, so it lies over the bars.
    paintCharacters(painter);
}

// Each month's characters as a line in red ink over the bars, scaled to the year's fullest
// month, with its legend above the chart.
void YearPage::paintCharacters(QPainter &painter) const
{
    if (!m_figures.charactersPerMonth)
        return;
    const std::array<qint64, 12> &characters = *m_figures.charactersPerMonth;
    // Dots sit at each bar's centre, left + 3 + 8; with no characters in the whole year the line
    // lies flat on the baseline.
    const qint64 most = *std::max_element(characters.cbegin(), characters.cend());
    QPolygonF line;
    for (int month = 0; month < 12; ++month) {
        const qreal height = most > 0 ? qreal(characters[month]) * chartHeight / qreal(most) : 0;
        line.append(QPointF(mapLeft + month * 26 + 11, chartTop + chartHeight - height));
    }
    // Antialiasing is switched on only after the squares and bars are drawn, so just the line,
    // dots and legend are smoothed.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Marking::red, 1.2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(line);
    painter.setBrush(Marking::red);
    for (const QPointF &point : line)
        painter.drawEllipse(point, 1.8, 1.8);

    // The legend names both series, so it is drawn only when characters are counted.
    const int legendTop = chartTop - 34;
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink(barAlpha));
    painter.drawRect(QRectF(230, legendTop + 3, 8, 8));
    painter.setPen(QPen(Marking::red, 1.2));
    painter.drawLine(QPointF(286, legendTop + 7), QPointF(300, legendTop + 7));
    painter.setPen(ink());
    painter.drawText(QRect(241, legendTop, 40, 14), Qt::AlignLeft | Qt::AlignVCenter, u"篇数"_s);
    painter.drawText(QRect(303, legendTop, 40, 14), Qt::AlignLeft | Qt::AlignVCenter, u"字数"_s);
}

QColor YearPage::ink(qreal alpha) const
{
    // Drawing in the palette's text colour makes the page follow the skin.
    QColor colour = palette().color(QPalette::WindowText);
    colour.setAlphaF(float(alpha));
    return colour;
}

void YearPage::moveCursor(const QDate &date)
{
    // Dates outside the shown year are ignored, so Right on 31 December or Up in January leaves
    // the cursor where it is.
    if (date.year() != m_year)
        return;
    m_cursor = date;
    const int entries = m_counts.value(date);
    setAccessibleName(u"%1月%2日 %3"_s.arg(date.month())
                          .arg(date.day())
                          .arg(entries > 0 ? u"%1篇日记"_s.arg(entries) : u"没有日记"_s));
    update();
}

// Left and Right move a day, Up and Down a month (to the same day, or the month's last); Enter
// and the space bar choose the day.
void YearPage::keyPressEvent(QKeyEvent *event)
{
    // The same day in another month, clamped to its length: 31 January down gives 29 February
    // 2024.
    const auto sameDayOf = [this](int months) {
        const QDate first = QDate(m_cursor.year(), m_cursor.month(), 1).addMonths(months);
        return QDate(first.year(), first.month(), std::min(m_cursor.day(), first.daysInMonth()));
    };
    switch (event->key()) {
    case Qt::Key_Left:
        moveCursor(m_cursor.addDays(-1));
        return;
    case Qt::Key_Right:
        moveCursor(m_cursor.addDays(1));
        return;
    case Qt::Key_Up:
        moveCursor(sameDayOf(-1));
        return;
    case Qt::Key_Down:
        moveCursor(sameDayOf(1));
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        emit dayChosen(m_cursor);
        return;
    default:
        PaperPage::keyPressEvent(event);
    }
}

QDate YearPage::dayAt(const QPoint &at) const
{
    // Points left of or above the grid are refused first, since integer division would truncate
    // their negative offsets to day or month 1.
    if (at.x() < mapLeft || at.y() < mapTop)
        return {};
    // Day 31 of a 30-day month, or a point below December, gives an invalid date.
    const QDate date(m_year, (at.y() - mapTop) / rowHeight + 1, (at.x() - mapLeft) / square + 1);
    // The contains test rejects the gap pixels: x 43 divides to day 1, whose square spans x 34 to
    // 42.
    return date.isValid() && dayRect(date).contains(at) ? date : QDate();
}

// A press on a day's square is the page's; elsewhere it is a press on the paper, which moves the
// window.
void YearPage::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press keeps the release for this page; an ignored press passes on to the
    // paper.
    if (event->button() == Qt::LeftButton && dayAt(event->position().toPoint()).isValid())
        event->accept();
    else
        event->ignore();
}

void YearPage::mouseReleaseEvent(QMouseEvent *event)
{
    const QDate date = dayAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !date.isValid()) {
        event->ignore();
        return;
    }
    // The cursor moves before dayChosen, so the page shows the chosen day when it comes back.
    moveCursor(date);
    emit dayChosen(date);
}
