#pragma once

#include "book/BookRequest.h"

#include <QDialog>

#include <optional>

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QGroupBox;

// "导出成书": which entries go into the book, in which order, and whether it becomes a PDF file,
// goes to the printer or becomes a folder of web pages. It only asks; the caller makes the book.
class BookDialog : public QDialog
{
    Q_OBJECT

public:
    struct Choices
    {
        QStringList categories; // the diary's categories, unused slots left out
        SortOrder order; // the reader's
        std::optional<EntryList> currentList; // the list the reader shows, when it is open
        QDate today;
    };

    BookDialog(const Choices &choices, QWidget &owner);

    BookRequest request() const;

private:
    QGroupBox *setupScope(const Choices &choices);
    QGroupBox *setupOrder(SortOrder order);
    QGroupBox *setupForm();

    std::optional<EntryList> m_currentList;
    QButtonGroup *m_scope;
    QButtonGroup *m_order;
    QButtonGroup *m_form;
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    QComboBox *m_category = nullptr;
    QComboBox *m_paper = nullptr;
};
