#pragma once

#include "app/AppContext.h"
#include "support/FakeSecretStore.h"
#include "support/FixedClock.h"
#include "support/RecordingSoundPlayer.h"
#include "support/ScriptedPrompter.h"
#include "support/TempAppFolder.h"

// The program's shared state on a fresh application folder, with scripted seams; every window it
// opened is deleted with it. For tests that link the app library.
class TestProgram
{
public:
    TestProgram()
        : TestProgram(sound)
    { }

    // A program that plays its sounds on player, which outlives it, instead of recording them.
    explicit TestProgram(SoundPlayer &player)
        : context(folder.paths(), prompter, secrets, clock, player)
    { }

    // A program whose dialogs are dialogs', which outlives it, instead of scripted ones.
    explicit TestProgram(Prompter &dialogs)
        : context(folder.paths(), dialogs, secrets, clock, sound)
    { }

    ~TestProgram()
    {
        for (const QPointer<QWidget> &window : context.windows().inClosingOrder())
            delete window.data();
    }

    TempAppFolder folder;
    ScriptedPrompter prompter;
    FakeSecretStore secrets;
    FixedClock clock { QDateTime(QDate(2026, 12, 12), QTime(10, 0)) };
    RecordingSoundPlayer sound;
    AppContext context;
};
