#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

class ClickableLabel;
class QWidget;

// The labels that choose the reader's list: the filters `Label9` "常用", "全部", "未分类",
// "那年今日" and the 20 category labels `Label15`. At most one of them is red, the list shown; none
// after a search.
class ListLabels : public QObject
{
    Q_OBJECT

public:
    static constexpr int categoryCount = 20;
    // The filters in the order of their labels, `Label9(0)` to `Label9(3)`.
    enum class Filter { Frequent, All, Uncategorised, OnThisDay };
    static constexpr int filterCount = 4;

    explicit ListLabels(QWidget &window);

    void markFilter(Filter filter);
    void markCategory(int category);
    void unmarkFilters();
    void unmarkAll();

    QString categoryName(int category) const;
    // Slot i shows name i; the slots beyond the list are left empty.
    void setCategoryNames(const QStringList &names);

signals:
    void filterClicked(ListLabels::Filter filter);
    void categoryClicked(int category);

private:
    static QString caption(Filter filter);
    static void markOnly(const QList<ClickableLabel *> &labels, int marked);

    QList<ClickableLabel *> m_filters;
    QList<ClickableLabel *> m_categories;
};
