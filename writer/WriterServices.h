#pragma once

#include <QStringList>

class AppPaths;
class Clock;
class DiaryStore;
class Prompter;
class RecoveryWriter;
class SettingsFile;

// What the writer needs of the running program, handed over each time a writer is made.
struct WriterServices
{
    const AppPaths &paths;
    const SettingsFile &settings;
    DiaryStore &store;
    Prompter &prompter;
    const Clock &clock;
    RecoveryWriter &recovery;
    // The picture formats found unreadable at start-up, which inserting a picture names.
    QStringList missingImageFormats = {};
};
