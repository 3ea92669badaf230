#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The text of a private-profile file, kept line by line as the bytes on disk so that a write
// changes exactly one line and leaves every other line as it was. Section and key names are
// compared as text, regardless of letter case; values stay GBK bytes.
class IniDocument
{
public:
    static IniDocument parse(const QByteArray &bytes);

    // The value with the blanks around it and one matching pair of quotes removed.
    std::optional<QByteArray> value(const QString &section, const QString &key) const;

    // Replaces the key's value in place, or appends the key to its section, or appends the
    // section at the end.
    void setValue(const QString &section, const QString &key, const QByteArray &value);

    QByteArray toBytes() const;

private:
    struct KeyLine
    {
        qsizetype sectionEnd = -1; // the line after the section's last key, or -1 without section
        qsizetype keyLine = -1;
    };
    KeyLine locate(const QString &section, const QString &key) const;

    QList<QByteArray> m_lines;
    QByteArray m_lineEnd = "\r\n";
};
