#pragma once

#include "Action.h"
#include "DiaryModel.h"
#include "ProgramCheck.h"
#include "ProgramDriver.h"

#include "support/FakeSecretStore.h"
#include "support/TempAppFolder.h"

// A person's use of the program from an empty folder on, step by step beside the model; each step
// is compared with it.
class UseSession
{
public:
    UseSession();

    const DiaryModel &model() const { return m_model; }
    // The action done to both when the model allows it; nothing when it does not apply here.
    bool applicable(const Action &action) const { return m_model.applicable(action); }
    std::optional<Difference> step(const Action &action);

private:
    TempAppFolder m_folder;
    FakeSecretStore m_secrets;
    DiaryModel m_model;
    ProgramDriver m_driver;
};

struct Failure
{
    int step; // counted from 1 among the actions done
    Difference difference;
};

// The actions done and the first difference, if any.
struct UseResult
{
    Actions actions;
    std::optional<Failure> failure;
};

// steps actions picked at random from the seed, as far as the first difference.
UseResult explore(unsigned seed, int steps, const std::vector<Action::Kind> &leftOut = {});
// The actions again from an empty folder; those that do not apply where they come are passed by.
UseResult replay(const Actions &actions);
