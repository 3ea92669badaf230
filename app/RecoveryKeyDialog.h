#pragma once

#include "app/RecoveryKeySheet.h"

#include <QDialog>

class AppContext;
class DatabaseKey;
class Prompter;

// Shows a diary's recovery key once (Dialog11, "恢复密钥"), large, with what it is for,
// and prints it on a sheet of its own.
class RecoveryKeyDialog : public QDialog
{
    Q_OBJECT

public:
    enum class Occasion {
        // From the menu, once the password was given again.
        Asked,
        // The diary has just been put under a password of the user's own.
        First,
        // A change of password has just made the key shown before useless.
        Renewed,
    };

    // The dialog for key, a key of the diary's own, modal over owner, a window that shows the
    // diary, without holding up the caller: whatever takes the diary away takes it with its
    // owner. It deletes itself when it closes.
    static RecoveryKeyDialog &showFor(
        AppContext &context, QWidget &owner, const DatabaseKey &key, Occasion occasion);

    // From the menu: the key of the open diary, once its password has been given again, since
    // whoever sits at an open diary is not necessarily its owner.
    static void askAndShow(AppContext &context, QWidget &owner);

    RecoveryKeyDialog(
        Prompter &prompter, RecoveryKeySheet::Sheet sheet, Occasion occasion, QWidget &owner);

private:
    void print();

    Prompter &m_prompter;
    RecoveryKeySheet::Sheet m_sheet;
};
