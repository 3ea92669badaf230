#pragma once

class QString;
class QWidget;

// Names a control for a screen reader. The text field of an editable box is named with it, as a
// screen reader lands in the field and reads that name, not the box's.
void setAccessibleNameOf(QWidget &control, const QString &name);
