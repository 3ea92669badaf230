#pragma once

#include "appearance/BookWindow.h"
#include "reader/ContentsPager.h"
#include "reader/ListLabels.h"
#include "reader/ReaderServices.h"
#include "reader/StoreFailureNotice.h"

#include <memory>
#include <optional>

class CalendarPage;
class ClickableLabel;
class ContentsPage;
class YearPage;
class EntryPage;
class QLabel;
class QLineEdit;
class RichTextBox;

// The reader `Form3`, an open book: the contents page of the chosen list on the left, one entry
// on the right, the commands that choose the list and turn the pages around them. It starts on
// the "常用" list with its first entry. The menus it asks for and the program's end are the
// program's business, so it asks for them by signal.
class ReaderWindow : public BookWindow
{
    Q_OBJECT

public:
    explicit ReaderWindow(const ReaderServices &services, QWidget *parent = nullptr);
    ~ReaderWindow() override;

    // The search result the contents page shows, 搜索's or 全文's; nothing for the other lists.
    std::optional<EntryList> searchResult() const;
    // The tag of the red contents line, the entry the entry commands act on; empty when none.
    QString markedEntryKey() const;
    // Every command that leaves or restarts the reader empties the page body first.
    void clearPageBody();
    RichTextBox &pageBody() const;
    // The leader of the contents lines filled from now on.
    void setLeaderText(const QString &leaderText);
    // The category names of the diary into the category labels.
    void loadCategoryLabels();

signals:
    // "菜单": the main menu, prepared for the reader.
    void mainMenuRequested(const QPoint &globalPosition);
    // The right button released on a contents line: the entry menu.
    void entryMenuRequested(const QPoint &globalPosition);
    // The right button released on the page body: the copy menu.
    void copyMenuRequested(const QPoint &globalPosition);
    // "分类": the category manager, modal over the reader.
    void categoryManagerRequested();

protected:
    void emptyBody() override { clearPageBody(); }

private:
    enum class Failure { Report, Quiet };

    void setupCommands();
    void setupSearch();
    void setupCalendar();
    void start();

    void chooseFilter(ListLabels::Filter filter);
    EntryList filterList(ListLabels::Filter filter) const;
    void chooseCategory(int category);
    void openCalendar();
    void chooseDay(const QDate &date);
    // The month and the year pages give the contents page back.
    void closeCalendar();
    void search();
    void searchEverywhere();
    // The list of the search box's word as a search looks for it; nothing for a box without one.
    void searchFor(EntryList (*list)(const QString &, SortOrder), Failure failure);
    void showList(const EntryList &list, Failure failure);
    static QString emptyListNotice(const EntryList &list);
    void fillContents(const QList<EntrySummary> &entries, int line, Failure failure);
    bool showEntry(const QString &key, Failure failure);
    void showLine(int line, Failure failure);

    void clickLine(int line);
    void stepEntry(int step, ClickableLabel &command);
    void turnContentsPage(int step, ClickableLabel &command);
    void pageTurnSound();

    ClickableLabel *commandLabel(const QString &name, const QString &text, const QRect &geometry);
    QLabel *numberLabel(const QString &name, const QRect &geometry);

    ReaderServices m_services;
    StoreFailureNotice m_failureNotice;
    ContentsPager m_pager;
    ContentsPage *m_contents = nullptr;
    std::unique_ptr<EntryPage> m_entryPage;
    // The word of a full-text list, marked in every entry it shows.
    QString m_markedWord;
    ListLabels *m_lists = nullptr;
    CalendarPage *m_calendar = nullptr;
    YearPage *m_yearPage = nullptr;
    QLineEdit *m_searchBox = nullptr;
    // What Enter in the search box runs: the search the user ran last, 搜索 until 全文 is used.
    bool m_searchedEverywhere = false;
    QLabel *m_contentsNumber = nullptr; // Label4
    QLabel *m_entryNumber = nullptr; // Label12
};
