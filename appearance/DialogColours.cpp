#include "appearance/DialogColours.h"

#include <QPalette>
#include <QWidget>

void applyDialogColours(QWidget &dialog)
{
    applyDialogColours(dialog, QColor(222, 222, 197));
}

void applyDialogColours(QWidget &dialog, const QColor &colour)
{
    QPalette palette = dialog.palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Button, colour);
    dialog.setPalette(palette);
    dialog.setAutoFillBackground(true);
}
