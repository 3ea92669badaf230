/*
 * Builds three pop-up menus owned by the window: an edit menu whose commands run on the body and
 * whose last item only emits saveRequested, and two character menus whose items put their
 * character in place of the body's selection. Each item is a QAction given an object name and
 * added in call order, so the order of calls is the order on screen. The menus are built once in
 * the constructor, and the pop methods and setSaveCaption then only use the stored pointers, which
 * stay valid for the window's life since the window parents every menu.
 */
#include "writer/WriterMenus.h"

#include "platform/RichTextBox.h"
#include "writer/EditCommand.h"
#include "writer/WriterLists.h"

#include <QMenu>

using namespace Qt::Literals::StringLiterals;

namespace {

QMenu *menu(QWidget &window, const QString &name)
{
    auto *menu = new QMenu(&window);
    menu->setObjectName(name);
    return menu;
}

QAction *item(QMenu &menu, const QString &name, const QString &caption)
{
    QAction *action = menu.addAction(caption);
    action->setObjectName(name);
    return action;
}

// Separator lines are ordinary items, greyed so that they cannot be chosen.
void line(QMenu &menu, const QString &name)
{
    item(menu, name, u"━━━━━━━"_s)->setEnabled(false);
}

// Builds names numbered from 1 and padded to two digits. For example, prefix menu4 and count 3
// give menu401, menu402 and menu403. A count of 0 gives an empty list, and past 99 the numbers
// just grow to three digits.
QStringList itemNames(const QString &prefix, qsizetype count)
{
    QStringList names;
    for (qsizetype number = 1; number <= count; ++number)
        names.append(prefix + u"%1"_s.arg(int(number), 2, 10, QChar(u'0')));
    return names;
}

} // namespace

WriterMenus::WriterMenus(QWidget &window, RichTextBox &body)
    : QObject(&window)
    , m_body(body)
{
    setupEditMenu(window);
    m_symbols
        = characterMenu(window, u"menu4"_s, SymbolList, itemNames(u"menu4"_s, SymbolList.size()));
    QStringList numberNames = itemNames(u"menu5"_s, NumberList.size());
    // Two of the numbering items have always been spelled so.
    numberNames[1] = u"memu502"_s;
    numberNames[5] = u"memu506"_s;
    m_numbers = characterMenu(window, u"menu5"_s, NumberList, numberNames);
}

void WriterMenus::setupEditMenu(QWidget &window)
{
    m_edit = menu(window, u"menu3"_s);
    // Each edit command is fixed in its lambda by value and runs against the body when its item is
    // triggered.
    const auto command = [this](const QString &name, const QString &caption, EditCommand edit) {
        connect(item(*m_edit, name, caption), &QAction::triggered, this,
            [this, edit] { runEditCommand(m_body, edit); });
    };
    command(u"menu301"_s, u"撤消    Ctrl+Z"_s, EditCommand::Undo);
    line(*m_edit, u"menu302"_s);
    command(u"menu303"_s, u"剪切    Ctrl+X"_s, EditCommand::Cut);
    command(u"menu304"_s, u"复制    Ctrl+C"_s, EditCommand::Copy);
    command(u"menu305"_s, u"粘贴    Ctrl+V"_s, EditCommand::Paste);
    command(u"menu306"_s, u"删除    Del"_s, EditCommand::Delete);
    line(*m_edit, u"menu307"_s);
    m_save = item(*m_edit, u"menu308"_s, u"保存"_s);
    // The save item only re-emits as saveRequested, and its caption is changed later through
    // setSaveCaption.
    connect(m_save, &QAction::triggered, this, &WriterMenus::saveRequested);
}

QMenu *WriterMenus::characterMenu(QWidget &window, const QString &name,
    const QStringList &characters, const QStringList &itemNames)
{
    QMenu *characterMenu = menu(window, name);
    // itemNames must be at least as long as characters, since both are read at the same position.
    for (qsizetype index = 0; index < characters.size(); ++index) {
        const QString character = characters[index];
        connect(item(*characterMenu, itemNames[index], character), &QAction::triggered, this,
            [this, character] {
                // Focus goes back to the body before its selection is replaced with the character,
                // which each lambda holds by value.
                m_body.setFocus();
                m_body.replaceSelection(character);
            });
    }
    return characterMenu;
}

void WriterMenus::setSaveCaption(const QString &caption)
{
    m_save->setText(caption);
}

void WriterMenus::popEditMenu(const QPoint &globalPosition)
{
    // popup does not block: the menu shows at the global position and the call returns at once.
    m_edit->popup(globalPosition);
}

void WriterMenus::popSymbolMenu(const QPoint &globalPosition)
{
    m_symbols->popup(globalPosition);
}

void WriterMenus::popNumberMenu(const QPoint &globalPosition)
{
    m_numbers->popup(globalPosition);
}
