#pragma once

#include <QDialog>

class AppContext;

// The delete confirmation `Dialog9`, modal over the reader. It only asks: the command that opened
// it deletes on 确定 and decides when it closes; 取消 closes it.
class DeleteConfirmationDialog : public QDialog
{
    Q_OBJECT

public:
    explicit DeleteConfirmationDialog(QWidget &owner);

    // Opens the dialog over its owner without blocking; it deletes itself when it closes.
    static DeleteConfirmationDialog &showFor(AppContext &context, QWidget &owner);

signals:
    void confirmed();
};
