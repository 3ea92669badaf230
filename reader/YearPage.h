#pragma once

#include "reader/PaperPage.h"
#include "reader/YearFigures.h"

#include <QDate>
#include <QMap>

class DiaryStore;
class QLabel;
class QPainter;
class StoreFailureNotice;

// The year at a glance, beside the calendar's month: a row of small squares for each month's
// days, darker the more entries a day has; the entries of each month as a bar; the days written,
// the entries and the longest run of days written. The counts come from the key index, never
// from the bodies. A click on a day, or Enter on the day the arrow keys moved to, chooses it.
class YearPage : public PaperPage
{
    Q_OBJECT

public:
    YearPage(SkinnedWindow &window, DiaryStore &store, StoreFailureNotice &failureNotice);

    void showYear(int year);
    int year() const { return m_year; }
    const YearFigures &figures() const { return m_figures; }
    // The number of entries the heat map shows on a day of the year.
    int entriesOn(const QDate &date) const { return m_counts.value(date); }
    // The square of a day of the year shown.
    QRect dayRect(const QDate &date) const;

signals:
    void dayChosen(const QDate &date);
    // 月历: the calendar's month of the year shown.
    void monthChosen(int year, int month);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setupCommands();
    void moveCursor(const QDate &date);
    int shade(int entries) const;
    void paintCharacters(QPainter &painter) const;
    // The page's ink, as faint as alpha makes it.
    QColor ink(qreal alpha = 1) const;
    // The day whose square is at the point; no date between the squares.
    QDate dayAt(const QPoint &at) const;

    DiaryStore &m_store;
    StoreFailureNotice &m_failureNotice;
    int m_year = 0;
    QMap<QDate, int> m_counts;
    YearFigures m_figures;
    int m_busiest = 0; // the most entries of a day of the year, the darkest square
    QDate m_cursor; // the day the keyboard is on
    QLabel *m_title = nullptr;
    QLabel *m_summary = nullptr;
};
