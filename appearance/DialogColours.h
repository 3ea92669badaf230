#pragma once

#include <QColor>

class QWidget;

// Small dialogs colour themselves and their buttons in a tone of their own, by default the paper
// tone 222, 222, 197.
void applyDialogColours(QWidget &dialog);
void applyDialogColours(QWidget &dialog, const QColor &colour);
