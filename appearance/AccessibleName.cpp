/*
 * Sets the name on the control, and on an editable combo box's line edit too.
 */
#include "appearance/AccessibleName.h"

#include <QComboBox>
#include <QLineEdit>

void setAccessibleNameOf(QWidget &control, const QString &name)
{
    control.setAccessibleName(name);
    if (auto *box = qobject_cast<QComboBox *>(&control); box && box->lineEdit())
        box->lineEdit()->setAccessibleName(name);
}
