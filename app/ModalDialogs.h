#pragma once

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

// What a question closed unanswered tells its caller.
enum class Unanswered {
    // The diary is closed: what the caller goes on to do must open nothing.
    AsSecond,
    // The program ends: the answer it proposes keeps what it asks about, which the end then keeps
    // as it keeps the rest.
    AsDefault,
};

// Takes away every one of them but the wait of work: a dialog as cancelled, a message box as
// read, a question as questions says. Their callers go on once control returns to the loops
// they ran; a command then ends as it ends when the user cancels.
void closeAll(Unanswered questions);

} // namespace ModalDialogs
