#pragma once

#include "support/FakeSecretStore.h"
#include "support/ProgramRun.h"
#include "support/TempAppFolder.h"

// What a run of the program keeps outside itself: its application folder and the desktop's keeper
// of secrets. A base of TestProgram, so that both exist before the run that uses them.
struct TestProgramSurroundings
{
    TempAppFolder folder;
    FakeSecretStore secrets;
};

// The program's shared state on a fresh application folder, with scripted seams; every window it
// opened is deleted with it.
class TestProgram : public TestProgramSurroundings, public ProgramRun
{
public:
    TestProgram()
        : ProgramRun(folder.paths(), secrets)
    { }

    // A program that plays its sounds on player, which outlives it, instead of recording them.
    explicit TestProgram(SoundPlayer &player)
        : ProgramRun(folder.paths(), secrets, player)
    { }

    // A program whose dialogs are dialogs', which outlives it, instead of scripted ones.
    explicit TestProgram(Prompter &dialogs)
        : ProgramRun(folder.paths(), secrets, dialogs)
    { }
};
