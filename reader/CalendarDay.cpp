/*
 * Keeps one day's date, note, festive flag, entry count and today flag, and makes its caption the
 * spoken form of them. setDay stores the fields and asks for a repaint. paintEvent draws from
 * those fields alone, so the caption's text is never painted.
 */
#include "reader/CalendarDay.h"

#include "reader/LunarCalendar.h"
#include "reader/Marking.h"

#include <QStyleOptionFocusRect>
#include <QStylePainter>

using namespace Qt::Literals::StringLiterals;

CalendarDay::CalendarDay(QWidget *parent)
    : ClickableLabel(QString(), parent)
{
    // StrongFocus lets Tab and clicks give the day focus, which the calendar page's arrow keys
    // then read and move.
    setFocusPolicy(Qt::StrongFocus);
}

void CalendarDay::setDay(
    const QDate &date, const QString &note, bool festive, int entries, bool today)
{
    m_date = date;
    m_note = note;
    m_festive = festive;
    m_entries = entries;
    m_today = today;
    QString spoken = u"%1月%2日"_s.arg(date.month()).arg(date.day());
    // Sunday's dayOfWeek is 7, so `% 7` gives it index 0; Monday, 1, keeps index 1.
    spoken += weekdayNames[date.dayOfWeek() % 7];
    if (!note.isEmpty())
        spoken += u' ' + note;
    if (today)
        spoken += u" 今天"_s;
    if (entries > 0)
        spoken += u" %1篇日记"_s.arg(entries);
    setCaption(spoken);
    // The picture comes from the fields, not the caption, so it has to be painted again.
    update();
}

void CalendarDay::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = palette().color(QPalette::WindowText);
    // Every size follows the widget's own font: 1.6 times for the number, 0.9 for the note, 0.8
    // for the count.
    const auto scaledFont = [this](qreal factor) {
        QFont scaled = font();
        scaled.setPointSizeF(font().pointSizeF() * factor);
        return scaled;
    };

    painter.setFont(scaledFont(1.6));
    painter.setPen(m_festive ? Marking::red : ink);
    // The number takes the top 11/20 of the cell below a 4-pixel margin. On a 62-pixel cell that
    // is 34 high, from y 4 to 37, with the digits sitting on its bottom.
    const QRect numberBox(0, 4, width(), height() * 11 / 20);
    painter.drawText(numberBox, Qt::AlignHCenter | Qt::AlignBottom, QString::number(m_date.day()));

    painter.setFont(scaledFont(0.9));
    QColor noteInk = m_festive ? Marking::red : ink;
    // An ordinary note is softened to 70% ink; a festival keeps its full red.
    if (!m_festive)
        noteInk.setAlphaF(0.7f);
    painter.setPen(noteInk);
    // The note starts 2 pixels under the number's box and takes the rest. On a 62-pixel cell that
    // is y 39, 23 high.
    const QRect noteBox(0, numberBox.bottom() + 2, width(), height() - numberBox.bottom() - 2);
    painter.drawText(noteBox, Qt::AlignHCenter | Qt::AlignTop, m_note);

    if (m_entries > 0) {
        // A dot of ink with the count beside it, in the corner, as a pencil mark on the page.
        const QFont countFont = scaledFont(0.8);
        painter.setFont(countFont);
        painter.setPen(ink);
        painter.setBrush(ink);
        const QString count = QString::number(m_entries);
        const int countWidth = QFontMetrics(countFont).horizontalAdvance(count);
        // The count is right-aligned 4 pixels from the right edge in a 14-pixel strip at the top.
        // The dot, of radius 2.5, sits 4.5 pixels to the left of the count.
        const QRect countBox(width() - countWidth - 4, 2, countWidth, 14);
        painter.drawEllipse(QPointF(countBox.left() - 4.5, countBox.center().y() + 1), 2.5, 2.5);
        painter.drawText(countBox, Qt::AlignRight | Qt::AlignVCenter, count);
    }
    if (m_today) {
        painter.setPen(QPen(Marking::red, 1.5));
        painter.setBrush(Qt::NoBrush);
        // The ring is inset 2 pixels so that the 1.5-pixel pen is not cut off at the widget's
        // edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 6, 6);
    }
    // The base paint is not called, so the focus frame has to be drawn here.
    if (hasFocus()) {
        QStyleOptionFocusRect frame;
        frame.initFrom(this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, frame);
    }
}
