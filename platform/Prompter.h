#pragma once

#include <QString>

// Every message box and common dialog of the program goes through a prompter, so that windows
// never block a headless test: the program uses the real dialogs, tests a scripted fake that
// answers in order and records what the user would have seen.
class Prompter
{
public:
    virtual ~Prompter() = default;

    // A message box with an OK button and the program's title "Vellumine".
    virtual void message(const QString &text) = 0;
};
