#include "reader/ListLabels.h"

#include "appearance/ClickableLabel.h"
#include "reader/Marking.h"

#include <QWidget>

using namespace Qt::Literals::StringLiterals;

ListLabels::ListLabels(QWidget &window)
    : QObject(&window)
{
    const QStringList filters { u"常用"_s, u"全部"_s, u"未分类"_s, u"那年今日"_s };
    for (int filter = 0; filter < filters.size(); ++filter) {
        auto *label = new ClickableLabel(filters[filter], &window);
        label->setObjectName(u"Label9(%1)"_s.arg(filter));
        label->setGeometry(40 + 52 * filter, 62, filter == onThisDayFilter ? 64 : 48, 18);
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
    unmarkAll();
}

void ListLabels::markOnly(const QList<ClickableLabel *> &labels, int marked)
{
    for (int index = 0; index < labels.size(); ++index)
        Marking::setMarked(*labels[index], index == marked);
}

void ListLabels::markFilter(int filter)
{
    markOnly(m_filters, filter);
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
    return m_categories.value(category) ? m_categories[category]->text() : QString();
}

void ListLabels::setCategoryNames(const QStringList &names)
{
    for (int category = 0; category < categoryCount; ++category)
        m_categories[category]->setCaption(names.value(category));
}
