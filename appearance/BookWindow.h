#pragma once

#include "appearance/SkinnedWindow.h"

// The writer and the reader: an open book on the built-in book picture and outline, whose body
// is emptied whenever it closes. Esc, Alt+F4 (whichever control has the focus) and the user's own
// close command ask for the end of the program.
class BookWindow : public SkinnedWindow
{
    Q_OBJECT

public:
    static constexpr QSize bookSize { 980, 635 };

    explicit BookWindow(QWidget *parent = nullptr);

signals:
    void exitRequested();

protected:
    virtual void emptyBody() = 0;

    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
};
