#pragma once

#include <QObject>
#include <QPoint>

class QAction;
class QMenu;
class QWidget;
class RichTextBox;

// The writer's pop-up menus: the edit menu of the body (`menu3`), whose last item saves under
// the save button's caption, and the symbol (`menu4`) and numbering (`menu5`) menus, whose items
// replace the selection with their character.
class WriterMenus : public QObject
{
    Q_OBJECT

public:
    WriterMenus(QWidget &window, RichTextBox &body);

    void setSaveCaption(const QString &caption);

    void popEditMenu(const QPoint &globalPosition);
    void popSymbolMenu(const QPoint &globalPosition);
    void popNumberMenu(const QPoint &globalPosition);

signals:
    void saveRequested();

private:
    void setupEditMenu(QWidget &window);
    QMenu *characterMenu(QWidget &window, const QString &name, const QStringList &characters,
        const QStringList &itemNames);

    RichTextBox &m_body;
    QMenu *m_edit = nullptr;
    QMenu *m_symbols = nullptr;
    QMenu *m_numbers = nullptr;
    QAction *m_save = nullptr; // menu308
};
