#pragma once

#include "storage/PasswordKey.h"

#include <QString>

class AppContext;
class DiaryStore;
class Prompter;
class RememberedPassword;

// What the password dialogs need of the running program.
struct AccountServices
{
    QString databaseFile;
    DiaryStore &store;
    RememberedPassword &remembered;
    Prompter &prompter;
    PasswordKey::Cost passwordCost;

    static AccountServices of(AppContext &context);
};
