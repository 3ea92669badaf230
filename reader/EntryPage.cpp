/*
 * Builds the entry page's date and weather labels and its read-only rich-text body on the given
 * window, then fills them from one stored entry. The date line gets its weekday and lunar date
 * from entryDateLine, and clearBody empties only the body.
 */
#include "reader/EntryPage.h"

#include "platform/RichTextBox.h"
#include "reader/LunarCalendar.h"
#include "storage/EntryRecord.h"

#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace {

QLabel *pageLabel(QWidget &window, const QString &name, const QRect &geometry)
{
    // The window is the label's parent, so it owns the label and deletes it.
    auto *label = new QLabel(&window);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(geometry);
    return label;
}

} // namespace

EntryPage::EntryPage(QWidget &window)
    : m_dateLine(pageLabel(window, u"Label7"_s, { 536, 40, 400, 18 }))
    , m_weather(pageLabel(window, u"Label8"_s, { 536, 60, 400, 18 }))
    , m_body(new RichTextBox(&window))
{
    m_body->setObjectName(u"RichTextBox1"_s);
    m_body->setGeometry(528, 84, 418, 476);
    m_body->setReadOnly(true);
    m_body->setAsPageBody();
    m_body->setAccessibleName(u"日记正文"_s);
}

void EntryPage::show(const EntryRecord &entry)
{
    m_dateLine->setText(entryDateLine(entry.date + u' ' + entry.time));
    m_weather->setText(entry.weather);
    // A damaged body shows what could be read of it.
    m_body->setRtf(entry.body);
}

void EntryPage::clearBody()
{
    m_body->setRtf({});
}
