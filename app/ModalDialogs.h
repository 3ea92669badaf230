#pragma once

#include <functional>

class QObject;

// The application-modal dialogs, each of which runs an event loop of its own and holds up the
// code that opened it until it is answered: the message boxes and questions, the common dialogs
// (files, fonts, colours, printing), the password question, and the wait of work on the diary
// file. Whatever takes the diary away from under them (the idle lock, the end of the program)
// must first see to them.
namespace ModalDialogs {

// The wait of work on the diary file (a backup, restore, compaction, password change, search
// index or book) is on screen: its worker holds the key until the work ends.
bool workWaits();

// A message box or question waits for its answer.
bool messageWaits();

// Takes away every one of them but the wait of work: a dialog as cancelled, a message box as
// read, a question with the answer it proposes. Once the code that opened them has gone on, with
// the diary still open, runs then from receiver's event loop (at once when none was open): what
// that code opened or changed meanwhile is on screen by then, for then to close with the rest.
void closeAllThen(QObject &receiver, std::function<void()> then);

} // namespace ModalDialogs
