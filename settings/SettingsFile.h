#pragma once

#include <QString>

#include <functional>

// One key of the settings file at a time, straight from and to the file: there is no cache, so
// every window sees what the last write stored. The file is GBK on disk.
class SettingsFile
{
public:
    // The key's value; the default when the file, the section or the key is missing. A key
    // present with nothing after "=" gives empty text. At most 254 bytes of value are returned.
    static QString read(const QString &path, const QString &section, const QString &key,
        const QString &defaultValue);

    // Stores the key (line breaks removed from the value) and replaces the file in one step, so a
    // failed write never leaves half a file. False, after telling the user, when it fails.
    static bool write(
        const QString &path, const QString &section, const QString &key, const QString &value);

    static QString readFailureMessage();
    static QString writeFailureMessage();

    // Settings live below the windows, so the message box that reports a failing read or write
    // is handed in by the program once at start-up; without one, failures are only returned.
    using FailureReporter = std::function<void(const QString &message)>;
    static void setFailureReporter(FailureReporter reporter);

    static constexpr qsizetype maxValueBytes = 254;
};
