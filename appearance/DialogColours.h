#pragma once

class QWidget;

// Small dialogs colour themselves and their buttons in the paper tone 222, 222, 197.
void applyDialogColours(QWidget &dialog);
