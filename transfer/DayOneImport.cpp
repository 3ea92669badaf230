/*
 * Reads Day One exports into an ImportBatch. read unpacks a zip through ArchiveUnpacker and reads
 * each JSON file at its top level, or reads a given path straight as JSON. readJournal checks that
 * the text is UTF-8 JSON of a major version 1 export and hands each entry object to readEntry.
 * readEntry dates the entry by creationDate in the entry's own time zone and keeps its Markdown
 * text, tags, weather and star. It also pairs each dayone-moment picture reference with its file
 * in the photos folder beside the JSON. recognises only sniffs a JSON file's first 4096 bytes or a
 * zip's first names.
 */
#include "transfer/DayOneImport.h"

#include "transfer/ArchiveUnpacker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTimeZone>

namespace DayOneImport {
namespace {

bool isZip(const QString &path)
{
    QFile file(path);
    // Every zip starts with a local file header whose signature is these four bytes; a file that
    // cannot be opened is not taken for a zip.
    return file.open(QIODevice::ReadOnly) && file.read(4) == QByteArrayLiteral("PK\x03\x04");
}

bool isJournalName(const QString &name)
{
    // Only JSON files at the archive's top are journals, not those in a subfolder such as photos/.
    return !name.contains(QLatin1Char('/'))
        && name.endsWith(QLatin1String(".json"), Qt::CaseInsensitive);
}

// The photo's file: named by its MD5 and its type, or by its MD5 with whatever ending it was given.
QString photoFile(const QDir &photos, const QJsonObject &photo)
{
    const QString md5 = photo.value(QLatin1String("md5")).toString();
    // An empty MD5, or one holding a slash, gives no file, so the name cannot leave the photos
    // folder.
    if (md5.isEmpty() || md5.contains(QLatin1Char('/')))
        return {};
    const QString named
        = photos.filePath(md5 + QLatin1Char('.') + photo.value(QLatin1String("type")).toString());
    if (QFileInfo(named).isFile())
        return named;
    // When no file has the stated type as its ending, the first file named by the MD5 with any
    // ending is taken, in entryList's name order; if there is none, the path is empty.
    const QStringList others = photos.entryList({ md5 + QLatin1String(".*") }, QDir::Files);
    return others.isEmpty() ? QString() : photos.filePath(others.first());
}

QMap<QString, QString> pictures(const QJsonObject &entry, const QString &body, const QDir &photos)
{
    static const QRegularExpression reference(
        QStringLiteral(R"(!\[[^\]]*\]\((dayone-moment:[^)\s]*?/([^/)\s]+))\))"));
    QMap<QString, QString> files;
    const QJsonArray list = entry.value(QLatin1String("photos")).toArray();
    for (const QJsonValue &value : list) {
        const QJsonObject photo = value.toObject();
        // A photo with no file found still gets an entry here, with an empty path.
        files.insert(photo.value(QLatin1String("identifier")).toString(), photoFile(photos, photo));
    }
    QMap<QString, QString> named;
    auto references = reference.globalMatch(body);
    while (references.hasNext()) {
        const QRegularExpressionMatch match = references.next();
        // Only references whose identifier maps to an existing file are kept, keyed by the address
        // exactly as the text writes it.
        const QString file = files.value(match.captured(2));
        if (!file.isEmpty())
            named.insert(match.captured(1), file);
    }
    return named;
}

QString weather(const QJsonObject &entry)
{
    const QJsonObject weather = entry.value(QLatin1String("weather")).toObject();
    QStringList parts;
    const QString conditions = weather.value(QLatin1String("conditionsDescription")).toString();
    if (!conditions.isEmpty())
        parts.append(conditions);
    const QJsonValue celsius = weather.value(QLatin1String("temperatureCelsius"));
    // Only a numeric temperature is used, rounded to whole degrees: conditions "Sunny" and 20.6
    // give "Sunny 21℃", and neither gives an empty text.
    if (celsius.isDouble())
        parts.append(QString::number(qRound(celsius.toDouble())) + QStringLiteral("℃"));
    return parts.join(QLatin1Char(' '));
}

// The moment the entry was begun, as the clock where it was written showed it.
QDateTime writtenAt(const QJsonObject &entry)
{
    const QDateTime utc = QDateTime::fromString(
        entry.value(QLatin1String("creationDate")).toString(), Qt::ISODateWithMs);
    // A missing or unknown zone name gives an invalid zone, and the moment is then shown in this
    // machine's local zone.
    const QTimeZone zone(entry.value(QLatin1String("timeZone")).toString().toUtf8());
    // An unparsable creationDate gives an invalid moment, which readEntry skips with a reason.
    if (!utc.isValid())
        return {};
    return zone.isValid() ? utc.toTimeZone(zone) : utc.toLocalTime();
}

void readEntry(
    const QJsonObject &entry, const QString &journal, const QDir &photos, ImportBatch &batch)
{
    const QDateTime at = writtenAt(entry);
    // The origin names the journal and the local minute, or the entry's uuid when there is no
    // date, so a skipped entry can still be found.
    const QString origin = journal + QLatin1String(": ")
        + (at.isValid() ? at.toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                        : entry.value(QLatin1String("uuid")).toString());
    if (!at.isValid()) {
        batch.skipped.append({ origin, QStringLiteral("这篇日记没有可用的日期，已跳过。") });
        return;
    }
    ImportedEntry imported;
    imported.date = at.date();
    imported.time = at.time();
    imported.body = entry.value(QLatin1String("text")).toString();
    imported.format = ImportedEntry::Text::Markdown;
    imported.pictures = pictures(entry, imported.body, photos);
    const QJsonArray tags = entry.value(QLatin1String("tags")).toArray();
    // Empty tags are dropped and a tag given twice is kept once, in first-seen order.
    for (const QJsonValue &tag : tags) {
        if (!tag.toString().isEmpty() && !imported.categories.contains(tag.toString()))
            imported.categories.append(tag.toString());
    }
    imported.weather = weather(entry);
    // A missing starred value reads as false.
    imported.frequent = entry.value(QLatin1String("starred")).toBool();
    imported.origin = origin;
    batch.entries.append(imported);
}

void readJournal(const QString &path, const ImportProgress &progress, ImportBatch &batch)
{
    const QString journal = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        batch.skipped.append({ journal, QStringLiteral("文件无法读取。") });
        return;
    }
    const QByteArray bytes = file.readAll();
    // The text is decoded only to learn whether it is valid UTF-8; the result is discarded and the
    // JSON parser reads the raw bytes.
    QStringDecoder utf8(QStringDecoder::Utf8);
    (void)utf8.decode(bytes);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (utf8.hasError() || error.error != QJsonParseError::NoError || !document.isObject()) {
        batch.skipped.append(
            { journal, QStringLiteral("文件已损坏或不是 UTF-8 编码的 JSON，已跳过。") });
        return;
    }
    const QString version
        = document[QLatin1String("metadata")][QLatin1String("version")].toString();
    // A missing version is accepted; otherwise only a version whose part before the first dot is 1
    // is read, so "1.0" passes and "2.0" is skipped.
    if (!version.isEmpty() && version.section(QLatin1Char('.'), 0, 0) != QLatin1String("1")) {
        batch.skipped.append(
            { journal, QStringLiteral("导出文件的版本 %1 无法识别，已跳过。").arg(version) });
        return;
    }
    const QJsonArray entries = document[QLatin1String("entries")].toArray();
    // Photos are looked for in a photos folder beside this JSON file.
    const QDir photos(QFileInfo(path).dir().filePath(QStringLiteral("photos")));
    // A stop is checked before each entry, and entries that are not objects are reported by their
    // 1-based number.
    for (qsizetype i = 0; i < entries.size() && !progress.stopped(); ++i) {
        if (entries.at(i).isObject())
            readEntry(entries.at(i).toObject(), journal, photos, batch);
        else
            batch.skipped.append(
                { journal, QStringLiteral("第 %1 篇日记格式不对，已跳过。").arg(i + 1) });
    }
}

} // namespace

bool recognises(const QString &path)
{
    // A JSON file counts when its first 4096 bytes hold the key "entries"; the file is not parsed
    // here.
    if (path.endsWith(QLatin1String(".json"), Qt::CaseInsensitive)) {
        QFile journal(path);
        return journal.open(QIODevice::ReadOnly) && journal.read(4096).contains("\"entries\"");
    }
    if (!isZip(path))
        return false;
    // Only the names firstNames returns for a limit of 64 are looked at, so recognising does not
    // unpack anything.
    const QStringList names = ArchiveUnpacker::firstNames(path, 64);
    return std::any_of(names.begin(), names.end(), isJournalName);
}

ImportBatch read(const QString &path, const ImportProgress &progress)
{
    ImportBatch batch;
    QStringList journals;
    if (isZip(path)) {
        ArchiveUnpacker::Unpacked unpacked = ArchiveUnpacker::unpack(path, progress);
        // Problems met while unpacking come first among the skipped, and the unpacked folder is
        // passed on in the batch.
        batch.skipped = unpacked.skipped;
        batch.unpacked = unpacked.folder;
        for (const QString &name : std::as_const(unpacked.files)) {
            if (isJournalName(name))
                journals.append(unpacked.folder->filePath(name));
        }
        // The missing-JSON reason is given only when unpacking produced a folder and was not
        // cancelled.
        if (unpacked.folder && journals.isEmpty() && !unpacked.cancelled)
            batch.skipped.append({ QFileInfo(path).fileName(),
                QStringLiteral("压缩包里没有 Day One 导出的 JSON 文件。") });
    } else {
        // A path that is not a zip is read as JSON whatever its ending.
        journals.append(path);
    }
    for (const QString &journal : std::as_const(journals))
        readJournal(journal, progress, batch);
    return batch;
}

} // namespace DayOneImport
