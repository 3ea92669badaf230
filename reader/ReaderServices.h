#pragma once

#include "storage/EntryRecord.h"

class AppPaths;
class DiaryStore;
class Prompter;
class SoundPlayer;

// What the reader needs of the running program, handed over each time a reader is made.
struct ReaderServices
{
    const AppPaths &paths;
    DiaryStore &store;
    Prompter &prompter;
    SoundPlayer &sound;
    SortOrder sortOrder;
};
