#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

// The windows of the program that exist at the moment; a window that has closed and been
// deleted reads as null.
struct ProgramWindows
{
    QPointer<QWidget> cover; // Form1
    QPointer<QWidget> writer; // Form2
    QPointer<QWidget> reader; // Form3
    QPointer<QWidget> login; // Dialog
    QPointer<QWidget> changePassword; // Dialog1
    QPointer<QWidget> about; // Dialog2
    QPointer<QWidget> compact; // Dialog4
    QPointer<QWidget> menuHost; // Dialog5
    QPointer<QWidget> coverDesigner; // Dialog6
    QPointer<QWidget> contentsDesigner; // Dialog7
    QPointer<QWidget> backgroundDesigner; // Dialog8
    QPointer<QWidget> deleteConfirmation; // Dialog9
    QPointer<QWidget> categoryManager; // Dialog10

    // Every window in the order the program closes them when it ends.
    QList<QPointer<QWidget>> inClosingOrder() const;
};

// Closes every window of the program in the fixed order; the program ends with its last window.
void exitProgram(const ProgramWindows &windows);

// Restores, raises and activates the window the user works in: the writer or the reader if one
// is open, else the cover, else any window of the program on screen; a modal dialog waiting for
// an answer comes on top of it.
void bringToFront(const ProgramWindows &windows);
