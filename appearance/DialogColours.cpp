/*
 * Paints a widget's window and button roles in one colour and fills its background with it;
 * dialogs get one fixed pale colour.
 */
#include "appearance/DialogColours.h"

#include <QPalette>
#include <QWidget>

void setBackgroundColour(QWidget &widget, const QColor &colour)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Button, colour);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

void applyDialogColours(QWidget &dialog)
{
    setBackgroundColour(dialog, QColor(222, 222, 197));
}
