/*
 * Turns diary files into an ImportBatch. read takes either one chosen file or every file below a
 * folder, sorted by path, and readFile sends each file by its lowercased suffix to readText
 * (Markdown, text) or readRtf, ignoring any other file. readText decodes UTF-8, or else GBK, and
 * takes a Markdown property block off the top. It dates the entry by its date property, else by a
 * date leading the file name, else skips it with a reason. readRtf keeps the bytes as they are and
 * dates them by the name, or else by the last change time. recognises applies the same naming
 * rules through isDatedFile but stops at the first match.
 */
#include "transfer/DatedFiles.h"

#include "format/Gbk.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

enum class Kind { Markdown, Text, Rtf, Other };

// suffix() is what follows the last dot, so "notes.2024.MD" gives "md" and counts as Markdown,
// while a file with no dot is Other.
Kind kindOf(const QFileInfo &file)
{
    const QString suffix = file.suffix().toLower();
    if (suffix == u"md"_s || suffix == u"markdown"_s)
        return Kind::Markdown;
    if (suffix == u"txt"_s || suffix == u"text"_s)
        return Kind::Text;
    if (suffix == u"rtf"_s)
        return Kind::Rtf;
    return Kind::Other;
}

// What dateInName found: time stays invalid when the name has no time, and rest is the title left
// after the date and time.
struct NameDate
{
    QDate date;
    QTime time;
    QString rest;
};

// "2024-03-01", "20240301", either with a time after it ("2024-03-01_093000",
// "2024-03-01 09-30") and anything after that, which is the title.
std::optional<NameDate> dateInName(const QString &name)
{
    // Groups 1-3 are the date, its hyphens optional, and groups 4-6 the time, seconds optional.
    // The lookahead lets a time count only where the name ends or a space, underscore or hyphen
    // follows; otherwise the time group is dropped and those characters fall into group 7.
    // "2024-03-01 09-30 Walk" gives 2024-03-01 and 09:30 with seconds 0, since an uncaptured group
    // reads as 0, and rest " Walk".
    static const QRegularExpression dated(
        uR"(^(\d{4})-?(\d{2})-?(\d{2})(?:[ _T](\d{2})[-:.]?(\d{2})(?:[-:.]?(\d{2}))?(?=$|[ _-]))?(.*)$)"_s);
    const QRegularExpressionMatch match = dated.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(
        match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    // A name such as "2024-13-40 x" fits the pattern but is no day, so it counts as undated.
    if (!date.isValid())
        return std::nullopt;
    QTime time;
    // An hour or minute out of range, as in "2024-03-01 25-00", leaves the time invalid while the
    // date stands.
    if (match.hasCaptured(4))
        time = QTime(
            match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
    // Separators between the time and the title are dropped, so "2024-03-01_093000 - Walk" gives
    // the title "Walk".
    static const QRegularExpression separators(uR"(^[ _\-]+)"_s);
    return NameDate { date, time, match.captured(7).remove(separators).trimmed() };
}

// Journaling tools write UTF-8; older Chinese editors GBK.
std::optional<QString> decoded(QByteArray bytes)
{
    // The UTF-8 byte order mark is cut first, so the text cannot start with U+FEFF and a Markdown
    // property block is still seen at its first character.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // Any malformed UTF-8 sends the whole file to Gbk::decodeWhole; when that gives no text,
    // readText skips the file.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return Gbk::decodeWhole(bytes);
}

// One value of a property line: a quoted text as JSON quotes it, a list in brackets, or the text
// as it stands.
QStringList propertyValues(const QString &value)
{
    // A quoted value is wrapped in brackets as a one-element JSON array, so the JSON parser undoes
    // its escapes and quotes.
    if (value.startsWith(u'"')) {
        const QJsonDocument parsed = QJsonDocument::fromJson((u'[' + value + u']').toUtf8());
        return { parsed.array().at(0).toString() };
    }
    // Each item of a bracketed list is read again by this function and empty items are dropped:
    // "[work, , home]" gives work and home.
    if (value.startsWith(u'[') && value.endsWith(u']')) {
        QStringList items;
        for (const QString &item : value.mid(1, value.size() - 2).split(u',')) {
            const QStringList inner = propertyValues(item.trimmed());
            items += inner;
        }
        items.removeAll(QString());
        return items;
    }
    return { value };
}

// The block of properties at the top of a Markdown file, between two lines of "---": one
// "name: value" a line, a list either in brackets or as "- item" lines below its name. What
// follows the block is the body.
QHash<QString, QStringList> takeProperties(QString &text)
{
    QHash<QString, QStringList> properties;
    // Only a block at the very start counts; readText has already turned CRLF into LF, which this
    // test and the search below rely on.
    if (!text.startsWith(u"---\n"_s))
        return properties;
    const qsizetype end = text.indexOf(u"\n---"_s, 3);
    if (end < 0)
        return properties;
    QString last;
    for (const QString &line : text.mid(4, end - 4).split(u'\n')) {
        const QString trimmed = line.trimmed();
        // A "- item" line adds to the property named last, which is how a list written below its
        // name is gathered.
        if (trimmed.startsWith(u"- "_s) && !last.isEmpty()) {
            properties[last] += propertyValues(trimmed.mid(2).trimmed());
            continue;
        }
        const qsizetype colon = trimmed.indexOf(u':');
        // Lines with nothing before a colon, blank lines and lines with no colon are passed over.
        if (colon <= 0)
            continue;
        // Names are lowercased, so Title and title are one property, and a name given twice keeps
        // its later value.
        last = trimmed.left(colon).trimmed().toLower();
        const QString value = trimmed.mid(colon + 1).trimmed();
        // A name with nothing after its colon starts as an empty list, for the "- item" lines that
        // follow to fill.
        properties[last] = value.isEmpty() ? QStringList() : propertyValues(value);
    }
    // The body starts on the line after the closing marker, so anything on that marker line after
    // "---" is dropped too; blank lines opening the body are removed.
    const qsizetype bodyStart = text.indexOf(u'\n', end + 1);
    text = bodyStart < 0 ? QString() : text.mid(bodyStart + 1);
    while (text.startsWith(u'\n'))
        text.remove(0, 1);
    return properties;
}

QTime timeOf(const QString &text)
{
    // Formats are tried from the longest, so "09:30:15" keeps its seconds and "9:05" is still
    // read; anything else gives an invalid time.
    for (const QString &format : { u"hh:mm:ss"_s, u"hh:mm"_s, u"h:mm"_s }) {
        if (const QTime time = QTime::fromString(text, format); time.isValid())
            return time;
    }
    return {};
}

// The pictures a Markdown body names by a path of its own, beside the file or below it.
QMap<QString, QString> picturesOf(const QString &body, const QDir &folder)
{
    // Matches ![alt](target "title"). Group 1 is the target, either in angle brackets, which may
    // hold spaces, or running up to the first space or closing parenthesis. Any title after it is
    // ignored.
    static const QRegularExpression picture(uR"(!\[[^\]]*\]\(\s*(<[^>]*>|[^)\s]+)[^)]*\))"_s);
    QMap<QString, QString> pictures;
    for (auto it = picture.globalMatch(body); it.hasNext();) {
        QString target = it.next().captured(1);
        if (target.startsWith(u'<'))
            target = target.mid(1, target.size() - 2);
        // Web addresses and inline data stay in the text; only paths on disk are collected.
        if (target.contains(u"://"_s) || target.startsWith(u"data:"_s))
            continue;
        // The key is the target as the Markdown writes it, and the value is its percent-decoded
        // path resolved against the file's folder. QDir::filePath leaves an absolute path as it
        // is, and a target named twice is kept once.
        pictures.insert(target, folder.filePath(QUrl::fromPercentEncoding(target.toUtf8())));
    }
    return pictures;
}

QString firstOf(const QHash<QString, QStringList> &properties, const QString &name)
{
    // The first value, trimmed, or an empty text when the property is missing or has no values.
    return properties.value(name).value(0).trimmed();
}

void readText(const QFileInfo &file, Kind kind, const QString &origin, ImportBatch &batch)
{
    QFile source(file.filePath());
    if (!source.open(QIODevice::ReadOnly)) {
        batch.skipped.append({ origin, u"文件无法读取"_s });
        return;
    }
    std::optional<QString> text = decoded(source.readAll());
    if (!text) {
        batch.skipped.append({ origin, u"文字既不是 UTF-8 也不是 GBK 编码"_s });
        return;
    }
    // Line ends become LF before the property block is looked for, since takeProperties searches
    // for a newline followed by "---".
    text->replace(u"\r\n"_s, u"\n"_s);
    ImportedEntry entry;
    entry.origin = origin;
    entry.format
        = kind == Kind::Markdown ? ImportedEntry::Text::Markdown : ImportedEntry::Text::Plain;
    // Only Markdown has a property block; for text files the whole text is the body.
    const QHash<QString, QStringList> properties
        = kind == Kind::Markdown ? takeProperties(*text) : QHash<QString, QStringList>();
    const std::optional<NameDate> named = dateInName(file.completeBaseName());
    const QString dateText = firstOf(properties, u"date"_s);
    // A date property wins over the name, and only its first ten characters are read as
    // yyyy-MM-dd. So "2024-03-01 09:30:00" gives the day and, when there is no time property,
    // mid(11, 8) gives "09:30:00" as the time.
    entry.date = QDate::fromString(dateText.left(10), u"yyyy-MM-dd"_s);
    if (entry.date.isValid()) {
        entry.time = timeOf(firstOf(properties, u"time"_s));
        if (!entry.time.isValid() && dateText.size() > 11)
            entry.time = timeOf(dateText.mid(11, 8));
    } else if (named) {
        entry.date = named->date;
        entry.time = named->time;
    } else {
        batch.skipped.append({ origin, u"文件名不以日期开头（如 2024-03-01），也没有写明日期"_s });
        return;
    }
    // A title property is used even when it is empty; without one, the title is what follows the
    // date in the name.
    entry.title = properties.contains(u"title"_s) ? firstOf(properties, u"title"_s)
                                                  : (named ? named->rest : QString());
    entry.weather = firstOf(properties, u"weather"_s);
    // Values of category, categories and tags are joined in that order, duplicates kept.
    for (const QString &name : { u"category"_s, u"categories"_s, u"tags"_s })
        entry.categories += properties.value(name);
    const QString frequent = firstOf(properties, u"常用"_s).toLower();
    // 常用 counts as set only for true, 1 or 是, with case ignored for the Latin ones.
    entry.frequent = frequent == u"true"_s || frequent == u"1"_s || frequent == u"是"_s;
    entry.body = *text;
    // Pictures are looked for only in Markdown, resolved beside the file it was read from.
    if (kind == Kind::Markdown)
        entry.pictures = picturesOf(entry.body, file.dir());
    batch.entries.append(entry);
}

void readRtf(const QFileInfo &file, const QString &origin, ImportBatch &batch)
{
    QFile source(file.filePath());
    if (!source.open(QIODevice::ReadOnly)) {
        batch.skipped.append({ origin, u"文件无法读取"_s });
        return;
    }
    ImportedEntry entry;
    entry.origin = origin;
    entry.format = ImportedEntry::Text::Rtf;
    // The bytes are carried unchanged, one character per byte; nothing here checks that they hold
    // RTF.
    entry.body = QString::fromLatin1(source.readAll());
    if (const std::optional<NameDate> named = dateInName(file.completeBaseName())) {
        entry.date = named->date;
        entry.time = named->time;
        entry.title = named->rest;
    } else {
        // Without a dated name, the file's last change time dates it, so an RTF file is never
        // skipped for want of a date; its title then stays empty.
        const QDateTime changed = file.lastModified();
        entry.date = changed.date();
        entry.time = changed.time();
    }
    batch.entries.append(entry);
}

void readFile(const QFileInfo &file, const QString &origin, ImportBatch &batch)
{
    switch (const Kind kind = kindOf(file)) {
    case Kind::Markdown:
    case Kind::Text:
        readText(file, kind, origin, batch);
        break;
    case Kind::Rtf:
        readRtf(file, origin, batch);
        break;
    case Kind::Other:
        // Files of other kinds are passed over without a reason in skipped.
        break;
    }
}

bool isDatedFile(const QFileInfo &file)
{
    switch (kindOf(file)) {
    case Kind::Markdown:
    case Kind::Text:
        return dateInName(file.completeBaseName()).has_value();
    // Any RTF file counts, since readRtf can always date it. Markdown and text count only with a
    // dated name, so one dated only by its property block is not counted here.
    case Kind::Rtf:
        return true;
    case Kind::Other:
        break;
    }
    return false;
}

} // namespace

namespace DatedFiles {

bool recognisesRtf(const QString &path)
{
    const QFileInfo file(path);
    // True only for an existing file, not a folder, whose suffix is rtf in any case.
    return file.isFile() && kindOf(file) == Kind::Rtf;
}

bool recognises(const QString &path)
{
    const QFileInfo chosen(path);
    // A chosen file is judged alone; anything else is searched as a folder, subfolders included,
    // until the first dated file.
    if (chosen.isFile())
        return isDatedFile(chosen);
    // A folder full of other things (a home folder chosen by mistake) is not searched to its end.
    constexpr int filesLookedAt = 10000;
    QDirIterator it(path, QDir::Files, QDirIterator::Subdirectories);
    for (int looked = 0; looked < filesLookedAt && it.hasNext(); ++looked) {
        if (isDatedFile(it.nextFileInfo()))
            return true;
    }
    return false;
}

ImportBatch read(const QString &path, const ImportProgress &progress)
{
    ImportBatch batch;
    const QFileInfo chosen(path);
    if (chosen.isFile()) {
        // A single file's origin is its bare name; files in a folder get their path relative to
        // it.
        readFile(chosen, chosen.fileName(), batch);
        return batch;
    }
    QStringList files;
    for (QDirIterator it(path, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        files.append(it.next());
    // Sorting the full paths gives a fixed order, so entries and skipped reasons come out in path
    // order.
    files.sort();
    const QDir folder(path);
    // A stop is checked before each file, and what was read so far is returned.
    for (qsizetype done = 0; done < files.size() && !progress.stopped(); ++done) {
        readFile(QFileInfo(files[done]), folder.relativeFilePath(files[done]), batch);
        progress.tell(done + 1, files.size());
    }
    return batch;
}

} // namespace DatedFiles
