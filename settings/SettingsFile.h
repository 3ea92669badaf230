#pragma once

#include <QString>

#include <functional>

// The settings file, one key at a time, straight from and to the file: there is no cache, so
// every window sees what the last write stored. The file is GBK on disk.
class SettingsFile
{
public:
    // Settings live below the windows, so the message box that reports a failing read or write
    // is handed in by whoever owns the file; without one, failures are only returned.
    using FailureReporter = std::function<void(const QString &message)>;

    explicit SettingsFile(QString path, FailureReporter reporter = {});

    const QString &path() const { return m_path; }

    // The key's value; the default when the file, the section or the key is missing. A key
    // present with nothing after "=" gives empty text. At most 254 bytes of value are returned.
    // A file that is there but cannot be read gives the default too; the user is told once, and
    // again only after a read has succeeded in between.
    QString read(const QString &section, const QString &key, const QString &defaultValue) const;

    // Stores the key (line breaks removed from the value) and replaces the file in one step, so a
    // failed write never leaves half a file. False when it fails; the user is told once, and again
    // only after a write has succeeded in between.
    bool write(const QString &section, const QString &key, const QString &value) const;

    static QString readFailureMessage();
    static QString writeFailureMessage();

    static constexpr qsizetype maxValueBytes = 254;

private:
    // Tells message unless reported says it was told since the last success.
    void reportFailure(bool &reported, const QString &message) const;

    QString m_path;
    FailureReporter m_reporter;
    // Start-up alone reads dozens of keys, and a designer's save writes dozens, each of which
    // would otherwise repeat the message.
    mutable bool m_readFailureReported = false;
    mutable bool m_writeFailureReported = false;
};
