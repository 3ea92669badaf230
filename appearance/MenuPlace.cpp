/*
 * Tests the pointer against the command's rectangle, in the command's own coordinates, to choose
 * where its menu opens.
 */
#include "appearance/MenuPlace.h"

#include <QCursor>
#include <QWidget>

QPoint menuPlaceFor(const QWidget &command)
{
    const QPoint pointer = QCursor::pos();
    if (command.rect().contains(command.mapFromGlobal(pointer)))
        return pointer;
    return command.mapToGlobal(command.rect().bottomLeft());
}
