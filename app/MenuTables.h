#pragma once

#include <QList>
#include <QString>

#include <functional>

class MenuHost;

// One line of a pop-up menu with what choosing it does: a command, a line that types its caption
// into the writer's body, a greyed separator line, or a submenu whose lines name it as their
// parent. Separators and submenus run nothing.
struct MenuRow
{
    enum class Kind { Command, Character, Separator, Submenu };

    QString name;
    QString caption;
    std::function<void()> run {};
    Kind kind = Kind::Command;
    QString parent {};
};

// The menus the menu host owns, each as its lines in menu order, their commands working through
// the host.
namespace MenuTables {

QList<MenuRow> mainMenu(MenuHost &host); // menu1
QList<MenuRow> entryMenu(MenuHost &host); // menu2
QList<MenuRow> editMenu(MenuHost &host); // menu3
QList<MenuRow> symbolMenu(MenuHost &host); // menu4
QList<MenuRow> numberMenu(MenuHost &host); // menu5
QList<MenuRow> copyMenu(MenuHost &host); // menu6

} // namespace MenuTables
