/*
 * Puts 25 clickable lines on the reader window, 17 pixels apart from y 88, and a hidden notice
 * label over the first line. The labels are the window's children, while this object keeps
 * pointers to them and the entry key behind each line. fill writes captions and keys, and clear
 * empties both, removes the red mark and hides the notice. mark leaves only the line it is given
 * red, which markedLine finds again through Marking.
 */
#include "reader/ContentsPage.h"

#include "appearance/ClickableLabel.h"
#include "appearance/Contrast.h"
#include "reader/Marking.h"

#include <QLabel>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

ContentsPage::ContentsPage(QWidget &window, QString leaderText)
    : QObject(&window)
    , m_leaderText(std::move(leaderText))
    , m_tags(lineCount)
{
    for (int line = 0; line < lineCount; ++line) {
        auto *label = new ClickableLabel(QString(), &window);
        label->setObjectName(u"my(%1)"_s.arg(line));
        label->setGeometry(32, 88 + 17 * line, 353, 17);
        Marking::setMarked(*label, false);
        // A click reports the line's index, not its entry; the key comes from tag(line).
        connect(label, &ClickableLabel::clicked, this, [this, line] { emit lineClicked(line); });
        connect(
            label, &ClickableLabel::rightButtonReleased, this, &ContentsPage::lineMenuRequested);
        m_lines.append(label);
    }
    m_notice = new QLabel(&window);
    m_notice->setObjectName(u"contentsNotice"_s);
    m_notice->setTextFormat(Qt::PlainText);
    m_notice->setGeometry(m_lines.first()->geometry());
    m_notice->hide();
}

void ContentsPage::setPaper(const QColor &paper)
{
    QPalette quiet = m_notice->palette();
    quiet.setColor(QPalette::WindowText, Contrast::quietInk(paper));
    m_notice->setPalette(quiet);
}

QRect ContentsPage::noticeArea() const
{
    return m_notice->geometry();
}

QString ContentsPage::caption(const EntrySummary &entry, const QString &leaderText)
{
    // A plain join of date, leader and title, with no spacing added.
    return entry.date + leaderText + entry.title;
}

void ContentsPage::clear()
{
    for (int line = 0; line < lineCount; ++line) {
        m_lines[line]->setCaption(QString());
        m_tags[line].clear();
        Marking::setMarked(*m_lines[line], false);
    }
    m_notice->clear();
    m_notice->hide();
}

void ContentsPage::showNotice(const QString &text)
{
    m_notice->setText(text);
    // A blank notice would still be a line a screen reader finds.
    m_notice->setVisible(!text.isEmpty());
}

void ContentsPage::fill(const QList<EntrySummary> &entries)
{
    // Entries beyond 25 are dropped. Lines past the last entry keep their old captions and tags
    // unless cleared first.
    for (int line = 0; line < std::min<int>(entries.size(), lineCount); ++line) {
        m_lines[line]->setCaption(caption(entries[line], m_leaderText));
        m_tags[line] = entries[line].key;
    }
}

bool ContentsPage::holdsEntry(int line) const
{
    // A line counts as an entry by its non-empty text; an out-of-range index holds none.
    return line >= 0 && line < lineCount && !m_lines[line]->text().isEmpty();
}

QString ContentsPage::tag(int line) const
{
    return line >= 0 && line < lineCount ? m_tags[line] : QString();
}

int ContentsPage::markedLine() const
{
    for (int line = 0; line < lineCount; ++line) {
        // If several lines were red, the first one found is returned.
        if (Marking::isMarked(*m_lines[line]))
            return line;
    }
    return -1;
}

void ContentsPage::mark(int line)
{
    // An out-of-range line, such as -1, leaves no line red.
    for (int other = 0; other < lineCount; ++other)
        Marking::setMarked(*m_lines[other], other == line);
}
