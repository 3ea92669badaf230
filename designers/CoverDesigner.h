#pragma once

#include "designers/CoverItem.h"
#include "platform/AppPaths.h"

#include <QColor>
#include <QWidget>

class Prompter;
class QButtonGroup;
class QGridLayout;
class QLineEdit;
class QRadioButton;
class SettingsFile;
class SkinPicker;
class SkinnedWindow;

// The cover designer `Dialog6`, above the cover it belongs to: every change shows at once on the
// live cover; the picture is stored when chosen, the texts only by "保存修改".
class CoverDesigner : public QWidget
{
    Q_OBJECT

public:
    // The items in the order 名著, 日记, 出版, 打开, 退出.
    CoverDesigner(const AppPaths &paths, const SettingsFile &settings, Prompter &prompter,
        SkinnedWindow &cover, QList<CoverItem> items);

    static constexpr int standardStep = 20;
    static constexpr int fineStep = 1;

private:
    void setupPicture(QGridLayout &layout);
    void setupItems(QGridLayout &layout);
    void setupCommands(QGridLayout &layout);

    CoverItem &selected();
    void moveSelected(int dx, int dy);
    void choosePicture();
    void chooseFont();
    void chooseColour();

    AppPaths m_paths;
    const SettingsFile &m_settings;
    Prompter &m_prompter;
    SkinnedWindow &m_cover;
    QList<CoverItem> m_items;
    SkinPicker *m_pictures = nullptr;
    QButtonGroup *m_itemButtons = nullptr;
    QRadioButton *m_standard = nullptr;
    QLineEdit *m_newText = nullptr;
    // The colour dialog keeps the last colour chosen in it.
    QColor m_lastColour = Qt::black;
};
