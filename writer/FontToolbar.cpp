/*
 * Builds the writer's two frames of font controls and ties them to the body's selection. The face,
 * style and size boxes act when an entry is activated, and the bold, italic and underline buttons
 * toggle their style. The font and colour buttons open dialogs through the Prompter and the
 * ColourChooser. The second frame applies the boxes, the saved default or the system font, or
 * saves the boxes to the settings file. Each command that changes formatting hands the focus back
 * to the body, and once a colour has been chosen the colour button shows it.
 */
#include "writer/FontToolbar.h"

#include "appearance/AccessibleName.h"
#include "appearance/DialogColours.h"
#include "platform/Prompter.h"
#include "platform/RichTextBox.h"
#include "writer/DefaultFont.h"
#include "writer/TextFormatting.h"
#include "writer/ToolbarIcons.h"
#include "writer/WriterControls.h"
#include "writer/WriterLists.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// Editable with NoInsert, so typed text is never added to the list; it reaches the body only
// through textActivated.
QComboBox *fontBox(
    QWidget &parent, const QString &name, const QString &initial, const QRect &geometry)
{
    auto *box = new QComboBox(&parent);
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setGeometry(geometry);
    box->setEditText(initial);
    return box;
}

} // namespace

FontToolbar::FontToolbar(
    QWidget &window, RichTextBox &body, Prompter &prompter, const SettingsFile &settings)
    : QObject(&window)
    , m_body(body)
    , m_prompter(prompter)
    , m_settings(settings)
    , m_colours(prompter)
{
    setupBoxes(window);
    setupButtons(window);
}

void FontToolbar::setupBoxes(QWidget &window)
{
    QFrame *frame = WriterControls::frame(window, u"Frame2"_s, { 40, 146, 404, 68 });
    // Starts with no items; listScreenFonts fills it later.
    m_face = fontBox(*frame, u"Combo1"_s, u"宋体"_s, { 6, 6, 170, 24 });
    m_style = fontBox(*frame, u"Combo2"_s, StyleWords.constFirst(), { 182, 6, 90, 24 });
    m_style->insertItems(0, StyleWords);
    // Set again after the items go in, so the box reads the first word, 常规.
    m_style->setEditText(StyleWords.constFirst());
    m_size = fontBox(*frame, u"Combo3"_s, u"9"_s, { 278, 6, 60, 24 });
    for (const int points : FontSizeList)
        m_size->addItem(QString::number(points));
    m_size->setEditText(u"9"_s);
    // Named by what they choose; their texts change with every choice.
    setAccessibleNameOf(*m_face, u"字体名称"_s);
    setAccessibleNameOf(*m_style, u"字形"_s);
    setAccessibleNameOf(*m_size, u"字号"_s);

    connect(m_face, &QComboBox::textActivated, this,
        [this](const QString &face) { m_body.setSelectionFontName(face); });
    connect(m_size, &QComboBox::textActivated, this, [this](const QString &size) {
        // A size text that fontSize rejects, such as "0", "abc" or "2000", leaves the selection's
        // size unchanged.
        if (const std::optional<qreal> points = TextFormatting::fontSize(size))
            m_body.setSelectionFontSize(*points);
    });
    // Goes through chooseStyleWord: 常规 clears every style, and any other listed word toggles its
    // own style.
    connect(m_style, &QComboBox::textActivated, this,
        [this](const QString &style) { TextFormatting::chooseStyleWord(m_body, style); });

    struct Toggle
    {
        QString name;
        ToolbarIcons::Kind icon;
        QString toolTip;
        RichTextBox::Style style;
    };
    const Toggle toggles[] = {
        { u"Command4"_s, ToolbarIcons::Kind::Bold, u"粗体"_s, RichTextBox::Style::Bold },
        { u"Command5"_s, ToolbarIcons::Kind::Italic, u"斜体"_s, RichTextBox::Style::Italic },
        { u"Command6"_s, ToolbarIcons::Kind::Underline, u"下划线"_s,
            RichTextBox::Style::Underline },
    };
    // Buttons go at x = 6, 38 and 70, each 28 wide with a 4-pixel gap, which ends before the font
    // button at 110.
    int left = 6;
    for (const Toggle &toggle : toggles) {
        QPushButton *button = WriterControls::pictureButton(*frame, toggle.name,
            ToolbarIcons::icon(toggle.icon), toggle.toolTip, { left, 38, 28, 24 });
        left += 32;
        // Copied out of the array, which dies with this function, so the lambda holds its own
        // value after setup returns.
        const RichTextBox::Style style = toggle.style;
        connect(button, &QPushButton::clicked, this, [this, style] {
            TextFormatting::toggleStyle(m_body, style);
            focusBody();
        });
    }
    QPushButton *font
        = WriterControls::button(*frame, u"Command2"_s, u"字体"_s, { 110, 38, 56, 24 });
    // Kept as a member because chooseColour and showChosenColour change its caption and background
    // later.
    m_colourButton = WriterControls::button(*frame, u"Command3"_s, u"颜色"_s, { 170, 38, 56, 24 });
    connect(font, &QPushButton::clicked, this, &FontToolbar::chooseFont);
    connect(m_colourButton, &QPushButton::clicked, this, &FontToolbar::chooseColour);
}

void FontToolbar::setupButtons(QWidget &window)
{
    QFrame *frame = WriterControls::frame(window, u"Frame4"_s, { 40, 218, 404, 36 });
    QPushButton *current = WriterControls::button(
        *frame, u"Command7"_s, u"当前"_s, { 6, 6, 56, 24 }, u"当前列表框中所显示的字体样式"_s);
    QPushButton *saved = WriterControls::button(
        *frame, u"Command21"_s, u"默认"_s, { 66, 6, 56, 24 }, u"调出默认字体样式"_s);
    QPushButton *system = WriterControls::button(
        *frame, u"Command22"_s, u"系统"_s, { 126, 6, 56, 24 }, u"宋体,常规,9"_s);
    QPushButton *saveDefault = WriterControls::button(*frame, u"Command1"_s, u"存为默认"_s,
        { 186, 6, 80, 24 }, u"保存列表框中的字体样式为默认的字体样式"_s);
    connect(current, &QPushButton::clicked, this, &FontToolbar::applyBoxes);
    connect(saved, &QPushButton::clicked, this, &FontToolbar::applyDefaultFont);
    connect(system, &QPushButton::clicked, this, [this] {
        TextFormatting::applySystemFont(m_body);
        focusBody();
    });
    connect(saveDefault, &QPushButton::clicked, this, &FontToolbar::saveAsDefault);
}

void FontToolbar::listScreenFonts()
{
    m_face->addItems(QFontDatabase::families());
    // Adding families to the empty box makes the first family current and replaces the edit text,
    // so the initial text is put back.
    m_face->setEditText(u"宋体"_s);
}

void FontToolbar::applyDefaultFont()
{
    // Read afresh on each call, so a default saved since start-up takes effect.
    const DefaultFont font = DefaultFont::read(m_settings);
    TextFormatting::applyFont(m_body, font.face, font.size, font.colour, font.style);
    focusBody();
}

void FontToolbar::chooseFont()
{
    // The dialog starts from the selection's face, size, bold and italic; underline is not passed
    // and is left alone afterwards.
    const std::optional<FontChoice> chosen = m_prompter.chooseFont({ m_body.selectionFontName(),
        m_body.selectionFontSize(), m_body.hasStyle(RichTextBox::Style::Bold),
        m_body.hasStyle(RichTextBox::Style::Italic) });
    // A cancelled dialog leaves the body untouched and does not move the focus.
    if (!chosen)
        return;
    m_body.setSelectionFontName(chosen->name);
    m_body.setSelectionFontSize(chosen->pointSize);
    m_body.setStyle(RichTextBox::Style::Bold, chosen->bold);
    m_body.setStyle(RichTextBox::Style::Italic, chosen->italic);
    focusBody();
}

void FontToolbar::chooseColour()
{
    const std::optional<QColor> chosen = m_colours.choose();
    if (!chosen)
        return;
    m_body.setSelectionColour(*chosen);
    focusBody();
    // The caption is cleared so the painted background shows the colour on its own.
    m_colourButton->setText(QString());
    // Once set, the flag is never cleared, so showChosenColour repaints the button on every later
    // call.
    m_colourChosen = true;
    showChosenColour();
}

void FontToolbar::showChosenColour()
{
    // Before the first choice the button keeps its caption and default look.
    if (m_colourChosen)
        setBackgroundColour(*m_colourButton, m_colours.colour());
}

void FontToolbar::applyBoxes()
{
    // The size text goes through raw; applyFont drops a size it cannot read, and the colour is the
    // last one the chooser holds.
    TextFormatting::applyFont(m_body, m_face->currentText(), m_size->currentText(),
        m_colours.colour(), m_style->currentText());
    focusBody();
}

void FontToolbar::saveAsDefault()
{
    // Only writes the settings; the body and the focus stay as they are.
    DefaultFont { m_face->currentText(), m_style->currentText(), m_size->currentText(),
        m_colours.colour() }
        .write(m_settings);
}

void FontToolbar::focusBody()
{
    m_body.setFocus();
}
