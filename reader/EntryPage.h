#pragma once

class QLabel;
class QWidget;
class RichTextBox;
struct EntryRecord;

// The right page of the reader: the date line `Label7`, the weather `Label8` and the body
// `RichTextBox1` of one entry, the body read-only and showing the page through it.
class EntryPage
{
public:
    explicit EntryPage(QWidget &window);

    void show(const EntryRecord &entry);
    void clearBody();
    RichTextBox &body() const { return *m_body; }

private:
    QLabel *m_dateLine;
    QLabel *m_weather;
    RichTextBox *m_body;
};
