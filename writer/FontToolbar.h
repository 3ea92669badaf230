#pragma once

#include "platform/ColourChooser.h"

#include <QObject>

class Prompter;
class SettingsFile;
class QComboBox;
class QPushButton;
class QWidget;
class RichTextBox;

// The writer's font commands (`Frame2`, `Frame4`): the font, style and size boxes, the bold,
// italic and underline buttons, the font and colour dialogs, and 当前, 默认, 系统 and 存为默认 with
// the default font in the settings file.
class FontToolbar : public QObject
{
    Q_OBJECT

public:
    FontToolbar(
        QWidget &window, RichTextBox &body, Prompter &prompter, const SettingsFile &settings);

    // Every screen font the system lists, in its order, after the box's initial text.
    void listScreenFonts();
    // The saved default font on the selection; the boxes and the colour button stay as they are.
    void applyDefaultFont();
    // Once a colour is chosen, the colour button shows it, also over a page painted afresh.
    void showChosenColour();

private:
    void setupBoxes(QWidget &window);
    void setupButtons(QWidget &window);

    void chooseFont();
    void chooseColour();
    void applyBoxes();
    void saveAsDefault();
    void focusBody();

    RichTextBox &m_body;
    Prompter &m_prompter;
    const SettingsFile &m_settings;
    ColourChooser m_colours;
    QComboBox *m_face = nullptr; // Combo1
    QComboBox *m_style = nullptr; // Combo2
    QComboBox *m_size = nullptr; // Combo3
    QPushButton *m_colourButton = nullptr; // Command3
    bool m_colourChosen = false;
};
