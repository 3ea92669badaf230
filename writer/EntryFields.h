#pragma once

#include "writer/WriterFields.h"

#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QWidget;

// The entry's descriptive boxes on the writer's page: weather, title, category, the 常用 mark
// (`Frame1`), and the date and time of a modified or past-dated entry (`Frame7`).
class EntryFields
{
public:
    explicit EntryFields(QWidget &window);

    // The body is not one of the boxes: the fields come back without it.
    WriterFields read() const;
    // A category is chosen only when there is one, so that filling never takes a choice away.
    void fill(const WriterFields &fields);
    void setDateTime(const QString &date, const QString &time);
    void setCategories(const QStringList &names);
    void setDateFrameVisible(bool visible);

    QPushButton &categoryButton() const { return *m_categoryButton; }
    // Called for every change the user makes to a box, not for filling them.
    void onEdited(const std::function<void()> &edited);

private:
    void setupEntryFrame(QWidget &window);
    void setupDateFrame(QWidget &window);

    QComboBox *m_weather = nullptr; // Combo5
    QLineEdit *m_title = nullptr; // Text2
    QComboBox *m_category = nullptr; // Combo4
    QPushButton *m_categoryButton = nullptr; // Command28
    QCheckBox *m_frequent = nullptr; // Check1
    QFrame *m_dateFrame = nullptr; // Frame7
    QLineEdit *m_date = nullptr; // Text4
    QLineEdit *m_time = nullptr; // Text5
};
