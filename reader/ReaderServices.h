#pragma once

#include "storage/EntryRecord.h"

class AppPaths;
class Clock;
class DiaryStore;
class Prompter;
class SettingsFile;
class SoundPlayer;

// What the reader needs of the running program, handed over each time a reader is made.
struct ReaderServices
{
    const AppPaths &paths;
    const SettingsFile &settings;
    DiaryStore &store;
    Prompter &prompter;
    SoundPlayer &sound;
    const Clock &clock;
    SortOrder sortOrder;
};
