/*
 * Creates four filter labels in a row and twenty category labels in a column, and re-emits each
 * click as a signal carrying its filter or slot index. Marking works by index: markOnly turns at
 * most one label of a list red, and -1 turns none red. The mark methods pair the two lists so that
 * a filter and a category are never red together.
 */
#include "reader/ListLabels.h"

#include "appearance/ClickableLabel.h"
#include "reader/Marking.h"

#include <QWidget>

using namespace Qt::Literals::StringLiterals;

ListLabels::ListLabels(QWidget &window)
    : QObject(&window)
{
    for (int index = 0; index < filterCount; ++index) {
        const auto filter = Filter(index);
        auto *label = new ClickableLabel(caption(filter), &window);
        label->setObjectName(u"Label9(%1)"_s.arg(index));
        // Filters sit 52 pixels apart, so index 2 starts at x 144. "那年今日" has four characters and
        // gets 64 pixels of width, the others 48.
        label->setGeometry(40 + 52 * index, 62, filter == Filter::OnThisDay ? 64 : 48, 18);
        connect(
            label, &ClickableLabel::clicked, this, [this, filter] { emit filterClicked(filter); });
        m_filters.append(label);
    }
    for (int category = 0; category < categoryCount; ++category) {
        auto *label = new ClickableLabel(QString(), &window);
        label->setObjectName(u"Label15(%1)"_s.arg(category));
        label->setGeometry(392, 88 + 21 * category, 70, 18);
        connect(label, &ClickableLabel::clicked, this,
            [this, category] { emit categoryClicked(category); });
        m_categories.append(label);
    }
    // Every label starts in the button-text colour until a list is chosen.
    unmarkAll();
}

QString ListLabels::caption(Filter filter)
{
    switch (filter) {
    case Filter::Frequent:
        return u"常用"_s;
    case Filter::All:
        return u"全部"_s;
    case Filter::Uncategorised:
        return u"未分类"_s;
    case Filter::OnThisDay:
        return u"那年今日"_s;
    }
    Q_UNREACHABLE();
}

// An index outside the list, such as -1, leaves every label unmarked.
void ListLabels::markOnly(const QList<ClickableLabel *> &labels, int marked)
{
    for (int index = 0; index < labels.size(); ++index)
        Marking::setMarked(*labels[index], index == marked);
}

void ListLabels::markFilter(Filter filter)
{
    markOnly(m_filters, int(filter));
    markOnly(m_categories, -1);
}

void ListLabels::markCategory(int category)
{
    markOnly(m_filters, -1);
    markOnly(m_categories, category);
}

void ListLabels::unmarkFilters()
{
    markOnly(m_filters, -1);
}

void ListLabels::unmarkAll()
{
    markOnly(m_filters, -1);
    markOnly(m_categories, -1);
}

QString ListLabels::categoryName(int category) const
{
    // value() gives null for a slot outside 0..19, so an out-of-range category gives the empty
    // text.
    return m_categories.value(category) ? m_categories[category]->text() : QString();
}

void ListLabels::setCategoryNames(const QStringList &names)
{
    for (int category = 0; category < categoryCount; ++category)
        m_categories[category]->setCaption(names.value(category));
}
