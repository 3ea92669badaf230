#pragma once

#include "app/AutoBackup.h"
#include "app/ProgramWindows.h"
#include "app/RememberedPassword.h"
#include "appearance/BookPlacement.h"
#include "platform/AppPaths.h"
#include "settings/SettingsFile.h"
#include "storage/DatabaseKey.h"
#include "storage/DiaryStore.h"
#include "storage/EntryRecord.h"
#include "storage/PasswordKey.h"
#include "storage/RecoveryWriter.h"

#include <optional>

class Clock;
class Prompter;
class SecretStore;
class SoundPlayer;

// What the windows of one run share: the application folder, the diary, the seams to the user,
// the sound and the clock, the reader's order and the windows that exist. Created once at
// start-up and handed to every window.
class AppContext
{
public:
    AppContext(
        AppPaths paths, Prompter &prompter, SecretStore &secrets, Clock &clock, SoundPlayer &sound);

    const AppPaths &paths() const { return m_paths; }
    // The key the diary file is encrypted with, which the store and the maintenance work use:
    // the built-in key until a login has opened the diary with the key of its password.
    const DatabaseKey &databaseKey() const { return m_databaseKey; }
    // Whether a login has opened the diary, until the book is closed again.
    bool isDiaryOpen() const { return m_diaryOpen; }
    // From now on the store and everything else use key, which opens the diary.
    void openDiary(const DatabaseKey &key);
    // The key is forgotten, with every connection that holds it: the next login needs the
    // password again. What the recovery writer was asked to keep is written first.
    void closeDiary();
    // The settings file, whose failures are told through the prompter.
    const SettingsFile &settings() const { return m_settings; }
    DiaryStore &store() { return m_store; }
    // Writes the writer's recovery record off the interface thread.
    RecoveryWriter &recovery() { return m_recovery; }
    Prompter &prompter() { return m_prompter; }
    // The login box's password for a diary with a key of its own.
    RememberedPassword &rememberedPassword() { return m_rememberedPassword; }
    const Clock &clock() const { return m_clock; }
    // What making a key from a password costs: always the shipped cost in the program; tests
    // whose diaries stay their own may make it cheap.
    const PasswordKey::Cost &passwordCost() const { return m_passwordCost; }
    void setPasswordCost(const PasswordKey::Cost &cost) { m_passwordCost = cost; }
    SoundPlayer &sound() { return m_sound; }
    AutoBackup &autoBackup() { return m_autoBackup; }

    SortOrder sortOrder() const { return m_sortOrder; }
    void setSortOrder(SortOrder order) { m_sortOrder = order; }

    ProgramWindows &windows() { return m_windows; }
    BookPlacement &bookPlacement() { return m_bookPlacement; }
    void exitProgram() const { ::exitProgram(m_windows); }

    // Picture formats this installation cannot read, which the writer goes without. Found out
    // when first asked: asking loads every picture plugin, which the cover has no need of.
    const QStringList &missingImageFormats();
    void setMissingImageFormats(const QStringList &formats) { m_missingImageFormats = formats; }

private:
    void useKey(const DatabaseKey &key);

    AppPaths m_paths;
    DatabaseKey m_databaseKey = DatabaseKey::builtIn();
    bool m_diaryOpen = false;
    DiaryStore m_store;
    SettingsFile m_settings;
    RecoveryWriter m_recovery;
    Prompter &m_prompter;
    RememberedPassword m_rememberedPassword;
    Clock &m_clock;
    PasswordKey::Cost m_passwordCost = PasswordKey::Cost::shipped();
    SoundPlayer &m_sound;
    SortOrder m_sortOrder = SortOrder::Descending;
    ProgramWindows m_windows;
    BookPlacement m_bookPlacement;
    std::optional<QStringList> m_missingImageFormats;
    // Last, so that it goes first and waits for a backup it runs, which uses none of the rest.
    AutoBackup m_autoBackup { *this };
};
