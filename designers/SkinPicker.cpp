/*
 * A combo box filled from the skin folders whose text shows a name without its extension;
 * chosenFileName adds the extension back.
 */
#include "designers/SkinPicker.h"

#include "designers/SkinList.h"
#include "platform/AppPaths.h"

#include <QLineEdit>

SkinPicker::SkinPicker(QString extension, const QString &initialText, QWidget *parent)
    : QComboBox(parent)
    , m_extension(std::move(extension))
{
    setEditable(true);
    // Typing would choose nothing; the text only shows the choice.
    lineEdit()->setReadOnly(true);
    setInsertPolicy(QComboBox::NoInsert);
    setEditText(initialText);
    // activated fires only for a user's pick, not for setEditText or addItems, so chosen marks
    // real choices.
    connect(this, &QComboBox::activated, this, &SkinPicker::chosen);
}

void SkinPicker::fill(const QString &storedName, const AppPaths &paths)
{
    addItems(SkinList::names(paths.skinFolders(), m_extension));
    setEditText(SkinList::shownName(storedName, m_extension));
}

QString SkinPicker::chosenFileName() const
{
    // "blue" with extension ".skn" gives "blue.skn".
    return currentText() + m_extension;
}
