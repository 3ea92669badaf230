#pragma once

#include <QComboBox>

class AppPaths;

// The drop-down list of one kind of skin. Its text is the stored choice, even one the list does
// not hold; choosing from the list is what counts as a choice.
class SkinPicker : public QComboBox
{
    Q_OBJECT

public:
    SkinPicker(QString extension, const QString &initialText, QWidget *parent = nullptr);

    // Shows the stored file name without the extension and lists the skins of every skin folder.
    void fill(const QString &storedName, const AppPaths &paths);
    // The chosen name with the extension: the file name that is stored and loaded.
    QString chosenFileName() const;

signals:
    void chosen();

private:
    QString m_extension;
};
