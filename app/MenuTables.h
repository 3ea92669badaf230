#pragma once

#include <QList>
#include <QString>

// One line of a pop-up menu: a command, a line that types its caption into the writer's body, a
// greyed separator line, or a submenu whose lines name it as their parent.
struct MenuRow
{
    enum class Kind { Command, Character, Separator, Submenu };

    QString name;
    QString caption;
    Kind kind = Kind::Command;
    QString parent {};
};

// The menus the menu host owns, each as its lines in menu order.
namespace MenuTables {

QList<MenuRow> mainMenu(); // menu1
QList<MenuRow> entryMenu(); // menu2
QList<MenuRow> editMenu(); // menu3
QList<MenuRow> symbolMenu(); // menu4
QList<MenuRow> numberMenu(); // menu5
QList<MenuRow> copyMenu(); // menu6

} // namespace MenuTables
