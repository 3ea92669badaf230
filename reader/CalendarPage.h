#pragma once

#include "reader/PaperPage.h"

#include <QDate>
#include <QList>

class CalendarDay;
class Clock;
class ClickableLabel;
class DiaryStore;
class Prompter;
class QLabel;
class SkinnedWindow;
class StoreFailureNotice;

// 日历: a month of the Chinese calendar laid over the reader's contents page, on its paper. Weeks
// start on Monday; each day shows its number, its festival, solar term or lunar day, and how many
// entries it has. 上一年, 上月, 下月 and 下一年 turn it, 今天 comes back to today's month, a click
// on the title asks for a year and month to go to, 全年 shows the year at a glance and 目录
// closes it. The days are reached with
// Tab and moved among with the arrow keys.
class CalendarPage : public PaperPage
{
    Q_OBJECT

public:
    static constexpr int firstYear = 1900;
    static constexpr int lastYear = 2100;
    static constexpr int cellCount = 42;

    CalendarPage(SkinnedWindow &window, DiaryStore &store, Prompter &prompter,
        StoreFailureNotice &failureNotice, const Clock &clock);

    // Shows the month, clamped to the years the calendar covers, with its entries counted anew.
    void showMonth(int year, int month);
    // Whether a month was shown yet.
    bool hasMonth() const { return m_first.isValid(); }
    int year() const { return m_first.year(); }
    int month() const { return m_first.month(); }

signals:
    void dayChosen(const QDate &date);
    // 全年: the year at a glance of the year shown.
    void yearChosen(int year);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setupCommands();
    void turn(int months);
    void askForMonth();
    QRect cellRect(int cell) const;

    DiaryStore &m_store;
    Prompter &m_prompter;
    StoreFailureNotice &m_failureNotice;
    const Clock &m_clock;
    QDate m_first; // the first day of the month shown
    ClickableLabel *m_title = nullptr;
    QLabel *m_lunarYear = nullptr;
    QList<CalendarDay *> m_days;
};
