/*
 * Reads and writes single keys by loading the whole file on each call, parsing it with IniDocument
 * and converting values to and from GBK. A write changes one key and replaces the file through
 * QSaveFile. Failures go to the optional reporter, and a flag for each direction keeps a run of
 * failing calls to one message until a call in that direction succeeds.
 */
#include "settings/SettingsFile.h"

#include "format/Gbk.h"
#include "settings/IniDocument.h"

#include <QFile>
#include <QSaveFile>

#include <optional>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// The file's bytes; empty for a missing file, nothing when it exists but cannot be read.
std::optional<QByteArray> fileBytes(const QString &path)
{
    QFile file(path);
    // A missing file is not a failure: it parses as empty, so a read gives the default and a write
    // starts a new file.
    if (!file.exists())
        return QByteArray();
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

} // namespace

QString SettingsFile::readFailureMessage()
{
    return u"从ini文件读取数据时出现异常，请检查是否删除或移动了该文件！"_s;
}

QString SettingsFile::writeFailureMessage()
{
    return u"向INI文件写入数据时出现异常，请检查是否删除或移动了该文件！"_s;
}

SettingsFile::SettingsFile(QString path, FailureReporter reporter)
    : m_path(std::move(path))
    , m_reporter(std::move(reporter))
{ }

void SettingsFile::reportFailure(bool &reported, const QString &message) const
{
    // std::exchange sets the flag and returns its old value, so only the first failure since the
    // last success reaches the reporter; with no reporter the flag is left as it was.
    if (m_reporter && !std::exchange(reported, true))
        m_reporter(message);
}

QString SettingsFile::read(
    const QString &section, const QString &key, const QString &defaultValue) const
{
    const std::optional<QByteArray> bytes = fileBytes(m_path);
    if (!bytes) {
        reportFailure(m_readFailureReported, readFailureMessage());
        return defaultValue;
    }
    // Clearing the flag here lets the next read failure be told again.
    m_readFailureReported = false;
    const std::optional<QByteArray> value = IniDocument::parse(*bytes).value(section, key);
    if (!value)
        return defaultValue;
    // Truncation works on the raw bytes before decoding, so at most maxValueBytes (254) bytes of
    // the stored value are decoded.
    return Gbk::decode(Gbk::truncated(*value, maxValueBytes));
}

bool SettingsFile::write(const QString &section, const QString &key, const QString &value) const
{
    QString oneLine = value;
    // Without line breaks the value stays on the one line of its key.
    oneLine.remove(u'\r').remove(u'\n');

    const std::optional<QByteArray> bytes = fileBytes(m_path);
    if (!bytes) {
        reportFailure(m_writeFailureReported, writeFailureMessage());
        return false;
    }
    IniDocument document = IniDocument::parse(*bytes);
    document.setValue(section, key, Gbk::encode(oneLine));

    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(document.toBytes()) < 0 || !file.commit()) {
        reportFailure(m_writeFailureReported, writeFailureMessage());
        return false;
    }
    m_writeFailureReported = false;
    return true;
}
