#pragma once

#include "app/AppContext.h"
#include "support/FixedClock.h"
#include "support/RecordingSoundPlayer.h"
#include "support/ScriptedPrompter.h"

#include <QCoreApplication>

// One run of the program on an application folder and a keeper of secrets that outlive it, with
// scripted seams. Every window it opened is deleted with it, without the program's normal end: a
// run dropped while it works is a killed program, and the next run on the same folder finds what
// that one left. For tests that link the app library.
class ProgramRun
{
public:
    ProgramRun(const AppPaths &paths, SecretStore &secrets)
        : ProgramRun(paths, secrets, sound)
    { }

    // A run that plays its sounds on player, which outlives it, instead of recording them.
    ProgramRun(const AppPaths &paths, SecretStore &secrets, SoundPlayer &player)
        : context(paths, prompter, secrets, clock, player)
    {
        // Most tests are about other things: the backups a save starts run where a test turns
        // them on.
        context.autoBackup().setEnabled(false);
    }

    // A run whose dialogs are dialogs', which outlives it, instead of scripted ones.
    ProgramRun(const AppPaths &paths, SecretStore &secrets, Prompter &dialogs)
        : context(paths, dialogs, secrets, clock, sound)
    {
        context.autoBackup().setEnabled(false);
    }

    ~ProgramRun()
    {
        // Windows the program closed and left to the event loop go first: they still use the run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QPointer<QWidget> &window : context.windows().inClosingOrder())
            delete window.data();
    }

    ProgramRun(const ProgramRun &) = delete;
    ProgramRun &operator=(const ProgramRun &) = delete;

    ScriptedPrompter prompter;
    FixedClock clock { QDateTime(QDate(2026, 12, 12), QTime(10, 0)) };
    RecordingSoundPlayer sound;
    AppContext context;
};
