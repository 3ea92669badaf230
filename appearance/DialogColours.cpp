#include "appearance/DialogColours.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

void applyDialogColours(QWidget &dialog)
{
    const QColor paper(222, 222, 197);
    QPalette palette = dialog.palette();
    palette.setColor(QPalette::Window, paper);
    palette.setColor(QPalette::Button, paper);
    dialog.setPalette(palette);
    dialog.setAutoFillBackground(true);
}
