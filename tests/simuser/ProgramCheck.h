#pragma once

#include "Action.h"

#include "writer/WriterMode.h"

#include <QString>

#include <optional>

class DiaryModel;
class ProgramDriver;

// Where the program and the model part: what is compared, and the two sides.
struct Difference
{
    QString what;
    QString model;
    QString program;

    QString text() const;
};

// What the model said before an action that the check needs after it.
struct Expectation
{
    bool asksRecovery = false;
    QString keptTitle;
    WriterMode keptMode = WriterMode::New;
    QString loginBox;

    static Expectation before(const DiaryModel &model, const Action &action);
};

// Compares after an action what the program shows and holds with what the model says: the
// windows on screen, every entry of the diary with its plain text, the recovery record, the
// writer's boxes and captions, the list a search shows, the questions asked and the keeper of
// secrets. The first difference found.
std::optional<Difference> checkProgram(const DiaryModel &model, ProgramDriver &driver,
    const Action &action, const Expectation &expected);
