/*
 * Edits an INI-style file without disturbing it: parse splits the bytes into lines and notes the
 * line ending, locate scans those lines for a section and key, value and setValue build on locate,
 * and toBytes joins the lines again. Names are decoded from GBK only to compare them; the stored
 * lines stay raw bytes.
 */
#include "settings/IniDocument.h"

#include "format/Gbk.h"

namespace {

// Takes a line starting with '[' after blanks and returns the text up to the first ']', trimmed: "
// [ Main ] ; x" gives "Main".
std::optional<QString> sectionName(const QByteArray &line)
{
    const QByteArray trimmed = line.trimmed();
    if (!trimmed.startsWith('['))
        return std::nullopt;
    const qsizetype close = trimmed.indexOf(']');
    if (close < 0)
        return std::nullopt;
    return Gbk::decode(trimmed.mid(1, close - 1).trimmed());
}

bool isComment(const QByteArray &trimmed)
{
    return trimmed.startsWith(';');
}

// Any line with '=' that is not a ';' comment counts as a key, named by what precedes the first
// '='.
std::optional<QString> keyName(const QByteArray &line)
{
    const qsizetype equals = line.indexOf('=');
    if (equals < 0 || isComment(line.trimmed()))
        return std::nullopt;
    return Gbk::decode(line.left(equals).trimmed());
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QByteArray unquoted(const QByteArray &value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')
        && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

} // namespace

IniDocument IniDocument::parse(const QByteArray &bytes)
{
    IniDocument document;
    // LF is kept only when the file has LF but no CRLF anywhere; otherwise, an empty file
    // included, writes use CRLF.
    if (!bytes.contains("\r\n") && bytes.contains('\n'))
        document.m_lineEnd = "\n";
    document.m_lines = bytes.split('\n');
    // split leaves an empty last element after a final newline, and one for empty input; dropping
    // it turns "a\r\nb\r\n" into the lines "a" and "b".
    if (bytes.endsWith('\n') || bytes.isEmpty())
        document.m_lines.removeLast();
    for (QByteArray &line : document.m_lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return document;
}

IniDocument::KeyLine IniDocument::locate(const QString &section, const QString &key) const
{
    KeyLine found;
    bool inSection = false;
    bool inFirstSection = false;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QByteArray &line = m_lines[i];
        if (const auto name = sectionName(line)) {
            inSection = sameName(*name, section);
            // With a repeated section a key is found in any copy of it, but new keys go only into
            // the first copy.
            inFirstSection = inSection && found.sectionEnd < 0;
            if (inFirstSection)
                found.sectionEnd = i + 1;
            continue;
        }
        if (!inSection)
            continue;
        if (const auto name = keyName(line); name && sameName(*name, key)) {
            found.keyLine = i;
            return found;
        }
        // New keys go after the section's last line with content, before any blank lines.
        if (inFirstSection && !line.trimmed().isEmpty())
            found.sectionEnd = i + 1;
    }
    return found;
}

std::optional<QByteArray> IniDocument::value(const QString &section, const QString &key) const
{
    const KeyLine found = locate(section, key);
    if (found.keyLine < 0)
        return std::nullopt;
    const QByteArray &line = m_lines[found.keyLine];
    return unquoted(line.mid(line.indexOf('=') + 1).trimmed());
}

void IniDocument::setValue(const QString &section, const QString &key, const QByteArray &value)
{
    // The rebuilt line has no blanks around '=', so replacing a line in place drops its old
    // spacing.
    const QByteArray keyLine = Gbk::encode(key) + '=' + value;
    const KeyLine found = locate(section, key);
    if (found.keyLine >= 0) {
        m_lines[found.keyLine] = keyLine;
    } else if (found.sectionEnd >= 0) {
        m_lines.insert(found.sectionEnd, keyLine);
    } else {
        m_lines.append('[' + Gbk::encode(section) + ']');
        m_lines.append(keyLine);
    }
}

QByteArray IniDocument::toBytes() const
{
    QByteArray bytes;
    for (const QByteArray &line : m_lines)
        bytes += line + m_lineEnd;
    return bytes;
}
