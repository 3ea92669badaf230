/*
 * Builds the writer's descriptive boxes in two frames and moves their values in and out as one
 * WriterFields. read gathers the boxes' texts, fill and setDateTime put values back, and
 * setCategories refills the category list. The constructor must run first, since every other
 * member uses the box pointers it sets. onEdited connects only signals that user actions raise, so
 * filling the boxes never calls the callback. The date frame is kept in a member so it can be
 * shown or hidden on its own.
 */
#include "writer/EntryFields.h"

#include "appearance/AccessibleName.h"
#include "writer/WriterControls.h"
#include "writer/WriterLists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

QLabel *caption(QWidget &parent, const QString &name, const QString &text, const QRect &geometry)
{
    // Each helper parents its widget to the frame, which then owns and deletes it, so plain
    // pointers are returned.
    auto *label = new QLabel(text, &parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    return label;
}

QLineEdit *textBox(QWidget &parent, const QString &name, const QRect &geometry)
{
    auto *box = new QLineEdit(&parent);
    box->setObjectName(name);
    box->setGeometry(geometry);
    return box;
}

QComboBox *comboBox(QWidget &parent, const QString &name, bool editable, const QRect &geometry)
{
    auto *box = new QComboBox(&parent);
    box->setObjectName(name);
    box->setEditable(editable);
    box->setGeometry(geometry);
    // A choice is a choice; typed text that matches no item must stay as typed.
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

} // namespace

EntryFields::EntryFields(QWidget &window)
{
    setupEntryFrame(window);
    setupDateFrame(window);
}

void EntryFields::setupEntryFrame(QWidget &window)
{
    QFrame *frame = WriterControls::frame(window, u"Frame1"_s, { 40, 66, 404, 72 });
    caption(*frame, u"Label3"_s, u"天气"_s, { 6, 8, 32, 24 });
    m_weather = comboBox(*frame, u"Combo5"_s, true, { 40, 8, 120, 24 });
    m_weather->addItems(WeatherList);
    // The weather box starts with its list but no text, so no weather is set until one is typed or
    // picked.
    m_weather->setEditText(QString());
    setAccessibleNameOf(*m_weather, u"天气"_s);
    caption(*frame, u"Label4"_s, u"目录"_s, { 172, 8, 32, 24 });
    m_title = textBox(*frame, u"Text2"_s, { 206, 8, 190, 24 });
    m_title->setAccessibleName(u"标题"_s);
    // Not editable: only a listed name, or one added by fill, can be chosen.
    m_category = comboBox(*frame, u"Combo4"_s, false, { 40, 40, 150, 24 });
    m_category->setAccessibleName(u"分类"_s);
    m_categoryButton
        = WriterControls::button(*frame, u"Command28"_s, u"分类"_s, { 198, 40, 56, 24 });
    m_frequent = new QCheckBox(u"常用"_s, frame);
    m_frequent->setObjectName(u"Check1"_s);
    m_frequent->setGeometry(268, 40, 70, 24);
}

void EntryFields::setupDateFrame(QWidget &window)
{
    m_dateFrame = WriterControls::frame(window, u"Frame7"_s, { 40, 370, 404, 68 });
    caption(*m_dateFrame, u"Label7"_s, u"公历"_s, { 6, 8, 32, 24 });
    m_date = textBox(*m_dateFrame, u"Text4"_s, { 40, 8, 160, 24 });
    m_date->setToolTip(u"格式一定要填写正确,如:  2006年01月01日"_s);
    m_date->setAccessibleName(u"公历日期"_s);
    m_time = textBox(*m_dateFrame, u"Text5"_s, { 206, 8, 100, 24 });
    m_time->setToolTip(u"格式一定要填写正确,如  20:12:34"_s);
    m_time->setAccessibleName(u"时间"_s);
    caption(*m_dateFrame, u"Label6"_s, u"农历与星期自动填写"_s, { 40, 40, 250, 24 });
}

WriterFields EntryFields::read() const
{
    // The category's currentText is empty when nothing is chosen; the body field is left empty.
    return { m_weather->currentText(), m_title->text(), m_category->currentText(),
        m_frequent->isChecked(), m_date->text(), m_time->text(), QByteArray() };
}

void EntryFields::fill(const WriterFields &fields)
{
    m_weather->setEditText(fields.weather);
    m_title->setText(fields.title);
    // An empty category leaves the current choice as it is.
    if (!fields.category.isEmpty()) {
        // A name no longer in the list is offered all the same, so a save keeps it.
        if (m_category->findText(fields.category) < 0)
            m_category->addItem(fields.category);
        m_category->setCurrentText(fields.category);
    }
    m_frequent->setChecked(fields.frequent);
    setDateTime(fields.date, fields.time);
}

void EntryFields::setDateTime(const QString &date, const QString &time)
{
    m_date->setText(date);
    m_time->setText(time);
}

void EntryFields::setCategories(const QStringList &names)
{
    m_category->clear();
    for (const QString &name : names) {
        // Empty names are skipped so the list never offers a blank item.
        if (!name.isEmpty())
            m_category->addItem(name);
    }
    // After the refill no item is chosen, so the box shows empty until a choice is made.
    m_category->setCurrentIndex(-1);
}

void EntryFields::onEdited(const std::function<void()> &edited)
{
    // textEdited and activated fire on user action but not on setText, setEditText or
    // setCurrentText. The weather box is watched twice: typed text through its line edit and
    // picked items through activated.
    for (QLineEdit *box : { m_weather->lineEdit(), m_title, m_date, m_time })
        QObject::connect(box, &QLineEdit::textEdited, box, edited);
    for (QComboBox *box : { m_weather, m_category })
        QObject::connect(box, &QComboBox::activated, box, edited);
    // clicked, unlike toggled, is not emitted by setChecked, so fill does not trigger the
    // callback.
    QObject::connect(m_frequent, &QCheckBox::clicked, m_frequent, edited);
}

void EntryFields::setDateFrameVisible(bool visible)
{
    m_dateFrame->setVisible(visible);
}
