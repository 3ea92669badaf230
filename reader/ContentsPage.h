#pragma once

#include "storage/EntryRecord.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QRect>
#include <QString>

class ClickableLabel;
class QLabel;
class QPoint;
class QWidget;

// The left page of the reader: 25 contents lines `my`, each the caption of one entry (date,
// leader, title) with the entry's key as its tag, the current entry's line drawn red.
class ContentsPage : public QObject
{
    Q_OBJECT

public:
    static constexpr int lineCount = 25;

    ContentsPage(QWidget &window, QString leaderText);

    static QString caption(const EntrySummary &entry, const QString &leaderText);
    // Lines filled from now on take the new leader; the lines on the page stay as they are.
    void setLeaderText(const QString &leaderText) { m_leaderText = leaderText; }

    // Empty captions and tags, no red line, no notice.
    void clear();
    // A greyed line in place of the first one that says why the page is empty; it is no entry.
    // An empty text shows none.
    void showNotice(const QString &text);
    // The notice's grey, quiet but readable on the paper under it.
    void setPaper(const QColor &paper);
    QRect noticeArea() const;
    // The entries from line 0 on; the lines below keep what they held.
    void fill(const QList<EntrySummary> &entries);

    bool holdsEntry(int line) const;
    QString tag(int line) const;
    // The red line, or -1.
    int markedLine() const;
    // Makes the line the only red one.
    void mark(int line);

signals:
    void lineClicked(int line);
    // The right button released on a line, entry or not.
    void lineMenuRequested(const QPoint &globalPosition);

private:
    QString m_leaderText;
    QList<ClickableLabel *> m_lines;
    QLabel *m_notice;
    QStringList m_tags;
};
