/*
 * Builds the cover designer window over a live cover. It has a picker for the cover picture, radio
 * buttons that choose one of the cover texts, a step size, a rename box and a grid of command
 * buttons. Each command acts on the CoverItem whose radio button is checked. The picture choice is
 * written to the settings as soon as it is made, while the texts reach the settings only through
 * saveAll.
 */
#include "designers/CoverDesigner.h"

#include "appearance/AccessibleName.h"
#include "appearance/DialogColours.h"
#include "appearance/Skin.h"
#include "appearance/SkinnedWindow.h"
#include "designers/CoverDesign.h"
#include "designers/SkinPicker.h"
#include "platform/Prompter.h"
#include "settings/SettingsCatalogue.h"
#include "settings/SettingsFile.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

namespace Section = SettingsCatalogue::Section;
namespace Key = SettingsCatalogue::Key;

// Expects a frame whose layout already exists, as frame() creates it; the button is appended to
// that layout.
QRadioButton *optionButton(const QString &name, const QString &caption, QWidget &frame)
{
    auto *button = new QRadioButton(caption, &frame);
    button->setObjectName(name);
    frame.layout()->addWidget(button);
    return button;
}

QGroupBox *frame(QWidget &parent)
{
    auto *box = new QGroupBox(&parent);
    new QVBoxLayout(box);
    return box;
}

} // namespace

// Parented to the cover window, so the designer is destroyed with the cover.
CoverDesigner::CoverDesigner(const AppPaths &paths, const SettingsFile &settings,
    Prompter &prompter, SkinnedWindow &cover, QList<CoverItem> items)
    : QWidget(&cover, Qt::Dialog | Qt::WindowStaysOnTopHint)
    , m_paths(paths)
    , m_settings(settings)
    , m_prompter(prompter)
    , m_cover(cover)
    , m_items(std::move(items))
{
    setObjectName(u"Dialog6"_s);
    setWindowTitle(u"封面设计"_s);
    setAccessibleName(windowTitle());
    setAttribute(Qt::WA_DeleteOnClose);
    new QShortcut(QKeySequence::Cancel, this, this, &QWidget::close);
    setBackgroundColour(*this, QColor(255, 192, 255));
    auto *layout = new QGridLayout(this);
    setupPicture(*layout);
    setupItems(*layout);
    setupCommands(*layout);
}

void CoverDesigner::setupPicture(QGridLayout &layout)
{
    auto *label = new QLabel(u"封面"_s, this);
    m_pictures = new SkinPicker(Skin::coverExtension, u"神马出海"_s, this);
    m_pictures->setObjectName(u"Combo1"_s);
    label->setBuddy(m_pictures);
    setAccessibleNameOf(*m_pictures, label->text());
    layout.addWidget(label, 0, 0);
    layout.addWidget(m_pictures, 0, 1, 1, 3);
    m_pictures->fill(SettingsCatalogue::read(m_settings, Section::skin, Key::cover), m_paths);
    connect(m_pictures, &SkinPicker::chosen, this, &CoverDesigner::choosePicture);
}

void CoverDesigner::setupItems(QGridLayout &layout)
{
    QGroupBox *itemFrame = frame(*this);
    m_itemButtons = new QButtonGroup(this);
    // Button ids 0 to 4 follow this order and are used directly as indexes into m_items, so the
    // items must come in the same order and number at least five.
    const std::pair<QString, QString> itemButtons[] = { { u"Option1"_s, u"Quorlan名著"_s },
        { u"Option2"_s, u"Vellumine"_s }, { u"Option3"_s, u"rurozudazu"_s },
        { u"Option5"_s, u"打开"_s }, { u"Option6"_s, u"退出"_s } };
    int id = 0;
    for (const auto &[name, caption] : itemButtons)
        m_itemButtons->addButton(optionButton(name, caption, *itemFrame), id++);
    // Checking the first button before any command can run means checkedId is never -1 when
    // selected() indexes m_items.
    m_itemButtons->button(0)->setChecked(true);

    QGroupBox *stepFrame = frame(*this);
    m_standard = optionButton(u"Option7"_s, u"标准"_s, *stepFrame);
    optionButton(u"Option8"_s, u"微调"_s, *stepFrame);
    // 微调 needs no pointer kept, because moveSelected only asks whether 标准 is checked.
    m_standard->setChecked(true);
    // The stretch keeps the two step buttons at the top of their frame instead of spreading them
    // over its height.
    qobject_cast<QVBoxLayout *>(stepFrame->layout())->addStretch();

    layout.addWidget(itemFrame, 1, 0, 1, 2);
    layout.addWidget(stepFrame, 1, 2, 1, 2);

    auto *label = new QLabel(u"重命名"_s, this);
    m_newText = new QLineEdit(this);
    m_newText->setObjectName(u"Text1"_s);
    label->setBuddy(m_newText);
    layout.addWidget(label, 2, 0);
    layout.addWidget(m_newText, 2, 1, 1, 2);
}

void CoverDesigner::setupCommands(QGridLayout &layout)
{
    // Each button is named, placed in its grid cell and wired to its action in one place.
    // autoDefault is off so that Enter in the rename box does not trigger a button.
    const auto command = [this, &layout](const QString &name, const QString &caption, int row,
                             int column, auto action) {
        auto *button = new QPushButton(caption, this);
        button->setObjectName(name);
        button->setAutoDefault(false);
        layout.addWidget(button, row, column);
        connect(button, &QPushButton::clicked, this, action);
    };
    command(u"Command1"_s, u"确定"_s, 2, 3, [this] { selected().rename(m_newText->text()); });
    command(u"Command2"_s, u"字体"_s, 3, 0, [this] { chooseFont(); });
    command(u"Command3"_s, u"颜色"_s, 3, 1, [this] { chooseColour(); });
    command(u"Command12"_s, u"显示"_s, 3, 2, [this] { selected().setShown(true); });
    command(u"Command13"_s, u"隐藏"_s, 3, 3, [this] { selected().setShown(false); });
    command(u"Command4"_s, u"左移"_s, 4, 0, [this] { moveSelected(-1, 0); });
    command(u"Command5"_s, u"右移"_s, 4, 1, [this] { moveSelected(1, 0); });
    command(u"Command6"_s, u"向上"_s, 4, 2, [this] { moveSelected(0, -1); });
    command(u"Command7"_s, u"向下"_s, 4, 3, [this] { moveSelected(0, 1); });
    command(u"Command8"_s, u"选择项还原"_s, 5, 0, [this] { CoverDesign::restore(selected()); });
    command(u"Command9"_s, u"全部还原"_s, 5, 1, [this] { CoverDesign::restoreAll(m_items); });
    command(
        u"Command10"_s, u"保存修改"_s, 5, 2, [this] { CoverDesign::saveAll(m_items, m_settings); });
    command(u"Command11"_s, u"退出"_s, 5, 3, [this] { close(); });
}

CoverItem &CoverDesigner::selected()
{
    // Relies on the exclusive button group always having one checked button whose id lies within
    // m_items.
    return m_items[m_itemButtons->checkedId()];
}

void CoverDesigner::moveSelected(int dx, int dy)
{
    const int step = m_standard->isChecked() ? standardStep : fineStep;
    // The direction is scaled by the chosen step: 右移 with 标准 checked moves by (20, 0), and with 微调
    // checked by (1, 0).
    selected().moveBy(dx * step, dy * step);
}

void CoverDesigner::choosePicture()
{
    const QString fileName = m_pictures->chosenFileName();
    // The file name is stored before the picture is read.
    m_settings.write(Section::skin, Key::cover, fileName);
    // A file that is no picture leaves the cover as it is; the choice stays stored.
    const QImage picture = Skin::readSharpest(m_paths.skin(fileName), qGuiApp->devicePixelRatio());
    if (!picture.isNull())
        m_cover.setPicture(picture);
}

void CoverDesigner::chooseFont()
{
    // The dialog starts on its own defaults, not on the item's font.
    if (const std::optional<FontChoice> font = m_prompter.chooseFont(FontChoice()))
        selected().takeFont(*font);
}

void CoverDesigner::chooseColour()
{
    // The dialog opens on the last colour accepted in this window, black at first; a cancelled
    // dialog changes neither that colour nor the item.
    if (const std::optional<QColor> colour = m_prompter.chooseColour(m_lastColour)) {
        m_lastColour = *colour;
        selected().setColour(*colour);
    }
}
