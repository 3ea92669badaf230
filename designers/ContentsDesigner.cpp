/*
 * Edits the leader text used on the contents page. The text box starts on the stored value. OK
 * trims the text, stores it, announces it through leaderTextChanged, asks for the book to reload
 * on the reader and closes the window. The 默认 label puts the catalogue default into the box and
 * stores and announces it at once, but it requests no reload and leaves the window open.
 */
#include "designers/ContentsDesigner.h"

#include "appearance/ClickableLabel.h"
#include "appearance/DialogColours.h"
#include "settings/SettingsCatalogue.h"
#include "settings/SettingsFile.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

using namespace Qt::Literals::StringLiterals;

namespace {

namespace Section = SettingsCatalogue::Section;
namespace Key = SettingsCatalogue::Key;

} // namespace

ContentsDesigner::ContentsDesigner(const SettingsFile &settings, QWidget *parent)
    : QWidget(parent, Qt::Dialog)
    , m_settings(settings)
{
    setObjectName(u"Dialog7"_s);
    setWindowTitle(u"目录设计"_s);
    setAccessibleName(windowTitle());
    setAttribute(Qt::WA_DeleteOnClose);
    new QShortcut(QKeySequence::Cancel, this, this, &QWidget::close);
    applyDialogColours(*this);

    auto *caption = new QLabel(u"目录连线"_s, this);
    m_leader
        = new QLineEdit(SettingsCatalogue::read(m_settings, Section::contents, Key::leader), this);
    m_leader->setObjectName(u"Text1"_s);
    caption->setBuddy(m_leader);
    auto *standard = new ClickableLabel(u"默认"_s, this);
    standard->setObjectName(u"Label2"_s);
    auto *ok = new QPushButton(u"确定"_s, this);
    ok->setObjectName(u"Command1"_s);

    auto *layout = new QGridLayout(this);
    layout->addWidget(caption, 0, 0);
    layout->addWidget(m_leader, 0, 1, 1, 2);
    layout->addWidget(standard, 1, 1, Qt::AlignRight);
    layout->addWidget(ok, 1, 2);
    // The box is made wide enough for thirty dots in its own font, so a leader of that length fits
    // without scrolling.
    m_leader->setMinimumWidth(m_leader->fontMetrics().horizontalAdvance(QString(30, u'.')));

    connect(ok, &QPushButton::clicked, this, &ContentsDesigner::confirm);
    connect(standard, &ClickableLabel::clicked, this, &ContentsDesigner::restoreDefault);
}

void ContentsDesigner::confirm()
{
    // Leading and trailing spaces are dropped before storing, so the stored leader can differ from
    // what the box shows.
    const QString leader = m_leader->text().trimmed();
    m_settings.write(Section::contents, Key::leader, leader);
    emit leaderTextChanged(leader);
    emit readerReloadRequested();
    close();
}

void ContentsDesigner::restoreDefault()
{
    // The default comes from the settings catalogue entry, not from the stored file.
    const QString leader = SettingsCatalogue::entry(Section::contents, Key::leader).defaultValue;
    m_leader->setText(leader);
    m_settings.write(Section::contents, Key::leader, leader);
    emit leaderTextChanged(leader);
}
