#pragma once

class DiaryStore;
class Prompter;

// What the password dialogs need of the running program.
struct AccountServices
{
    DiaryStore &store;
    Prompter &prompter;
};
