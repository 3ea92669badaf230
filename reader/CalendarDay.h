#pragma once

#include "appearance/ClickableLabel.h"

#include <QDate>

// One day of the calendar's month: its number, under it smaller its festival, solar term or lunar
// day, in a corner how many entries it has, today ringed in red. Its text is what a screen reader
// says of it, as "3月5日 星期四 惊蛰 2篇日记"; the picture is drawn apart from it.
class CalendarDay : public ClickableLabel
{
    Q_OBJECT

public:
    explicit CalendarDay(QWidget *parent = nullptr);

    // A festival's day is printed in red, as wall calendars do.
    void setDay(const QDate &date, const QString &note, bool festive, int entries, bool today);
    QDate date() const { return m_date; }
    int entries() const { return m_entries; }
    QString note() const { return m_note; }
    bool isToday() const { return m_today; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QDate m_date;
    QString m_note;
    bool m_festive = false;
    int m_entries = 0;
    bool m_today = false;
};
