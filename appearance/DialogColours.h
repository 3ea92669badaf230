#pragma once

#include <QColor>

class QWidget;

// A widget and the buttons in it painted in one colour.
void setBackgroundColour(QWidget &widget, const QColor &colour);

// Small dialogs colour themselves and their buttons in the paper tone 222, 222, 197.
void applyDialogColours(QWidget &dialog);
