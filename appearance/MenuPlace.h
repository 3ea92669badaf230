#pragma once

#include <QPoint>

class QWidget;

// Where the menu a command opens pops up: at the pointer when the pointer pressed the command,
// under the command when the keyboard did, so that it never opens away from what was pressed.
QPoint menuPlaceFor(const QWidget &command);
