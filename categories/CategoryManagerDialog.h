#pragma once

#include "categories/CategoryManager.h"

#include <QDialog>

class QLineEdit;
class QListWidget;

// The category manager (Dialog10, "分类"), modal over the window that opened it.
class CategoryManagerDialog : public QDialog
{
    Q_OBJECT

public:
    // Opens over its owner without blocking and deletes itself on close; null, with the store's
    // message, when the list cannot be read.
    static CategoryManagerDialog *showFor(CategoryServices services, QWidget &owner);

    CategoryManagerDialog(CategoryManager manager, QWidget &owner);

private:
    void fillFromList(int row);
    void showNames(std::optional<int> selected);
    void add();
    void afterCommand(bool ran);
    void move(std::optional<int> (CategoryManager::*direction)(int));

    CategoryManager m_manager;
    QListWidget *m_list;
    QList<QLineEdit *> m_boxes; // Text1 to Text7
    // Which merge box the next click in the list fills: the first, then the second, in turn.
    bool m_fillFirstMergeBox = true;
};
