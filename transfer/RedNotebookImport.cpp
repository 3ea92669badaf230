/*
 * Reads a RedNotebook data folder into an ImportBatch. read lists the month files in name order,
 * and readMonth decodes each one as UTF-8 and parses it as YAML. It then hands every day pair to
 * readDay, which builds one ImportedEntry from the day's text, its categories and its hashtags. A
 * problem never stops the import: an unreadable month or a malformed day is appended to
 * batch.skipped with its origin, and the rest carries on. Progress is reported before each month
 * and once after the loop.
 */
#include "transfer/RedNotebookImport.h"

#include "transfer/RedNotebookMarkup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <yaml-cpp/yaml.h>

namespace RedNotebookImport {
namespace {

// The month files RedNotebook reads; the .old and .new files it leaves while saving are not.
QStringList monthFiles(const QString &folder)
{
    // Captures the month digits so that names which fit the shape but not the calendar, such as
    // 2024-13.txt or 2024-00.txt, are refused by the range check below.
    static const QRegularExpression name(QStringLiteral("^\\d{4}-(\\d{2})\\.txt$"));
    QStringList months;
    const QStringList files
        = QDir(folder).entryList({ QStringLiteral("*.txt") }, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        const auto match = name.match(file);
        if (match.hasMatch() && match.captured(1).toInt() >= 1 && match.captured(1).toInt() <= 12)
            months.append(file);
    }
    return months;
}

QString text(const YAML::Node &node)
{
    // Maps, sequences and null nodes read as an empty string, which callers treat as missing.
    return node.IsScalar() ? QString::fromStdString(node.Scalar()) : QString();
}

// A category either stands alone or lists entries under it ("心情" with "开心"); the entries are
// words the user wrote, so they stay in the body as the lines RedNotebook shows.
void addCategories(const YAML::Node &day, ImportedEntry &entry)
{
    QStringList lines;
    for (const auto &item : day) {
        const QString category = text(item.first);
        // The text key holds the day's body, not a category; an empty or non-scalar key is no
        // category either.
        if (category == QLatin1String("text") || category.isEmpty())
            continue;
        entry.categories.append(category);
        // Only a map under a category adds lines, one per key, such as '- 心情: 开心'; a scalar or
        // sequence under it adds just the category name.
        if (!item.second.IsMap())
            continue;
        for (const auto &under : item.second)
            lines.append(QLatin1String("- ") + category + QLatin1String(": ") + text(under.first));
    }
    if (lines.isEmpty())
        return;
    // A blank line separates these lines from a body that already has text, so they form a
    // paragraph of their own in Markdown.
    if (!entry.body.isEmpty())
        entry.body += QLatin1String("\n\n");
    entry.body += lines.join(QLatin1Char('\n'));
}

void readDay(const YAML::Node &dayNumber, const YAML::Node &day, const QDate &month,
    const QString &folder, const QString &file, ImportBatch &batch)
{
    bool isNumber = false;
    const int number = text(dayNumber).toInt(&isNumber);
    // A day key that is no number becomes day 0, which makes the date invalid, so the day is
    // skipped below; the same happens to day 31 in a 30-day month.
    const QDate date(month.year(), month.month(), isNumber ? number : 0);
    const QString origin = file + QLatin1String(": ")
        + (date.isValid() ? date.toString(Qt::ISODate) : text(dayNumber));
    if (!date.isValid() || !day.IsMap()) {
        batch.skipped.append({ origin, QStringLiteral("这一天的记录格式不对，已跳过。") });
        return;
    }
    const QString dayText = text(day[std::string("text")]);
    RedNotebookMarkup::Markdown markdown = RedNotebookMarkup::toMarkdown(dayText, folder);
    ImportedEntry entry;
    entry.date = date;
    entry.body = markdown.text.trimmed();
    entry.format = ImportedEntry::Text::Markdown;
    entry.pictures = markdown.pictures;
    entry.origin = origin;
    addCategories(day, entry);
    for (const QString &tag : RedNotebookMarkup::hashtags(dayText)) {
        if (!entry.categories.contains(tag, Qt::CaseInsensitive))
            entry.categories.append(tag);
    }
    // A day with neither text nor categories adds nothing and is not reported as skipped.
    if (!entry.body.isEmpty() || !entry.categories.isEmpty())
        batch.entries.append(entry);
}

void readMonth(const QString &folder, const QString &file, ImportBatch &batch)
{
    QFile month(QDir(folder).filePath(file));
    if (!month.open(QIODevice::ReadOnly)) {
        batch.skipped.append({ file, QStringLiteral("文件无法读取。") });
        return;
    }
    const QByteArray bytes = month.readAll();
    // Decoding the whole file at once lets hasError reject any invalid UTF-8 before YAML sees it.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8.decode(bytes);
    if (utf8.hasError()) {
        batch.skipped.append(
            { file, QStringLiteral("文字不是 UTF-8 编码，无法读取，已跳过这个月。") });
        return;
    }
    // The first seven characters give the year and month, e.g. '2024-03' from 2024-03.txt;
    // monthFiles guarantees that shape.
    const QDate first = QDate::fromString(file.left(7), QStringLiteral("yyyy-MM"));
    try {
        const YAML::Node days = YAML::Load(decoded.toStdString());
        // An empty file parses as null and yields no days; any other top-level node that is not a
        // map means the file is not a month file.
        if (!days.IsNull() && !days.IsMap()) {
            batch.skipped.append(
                { file, QStringLiteral("文件不是 RedNotebook 的月份记录，已跳过。") });
            return;
        }
        for (const auto &day : days)
            readDay(day.first, day.second, first, folder, file, batch);
    } catch (const YAML::Exception &error) {
        batch.skipped.append({ file,
            QStringLiteral("文件第 %1 行格式有误，无法读取，已跳过这个月。")
                .arg(error.mark.line + 1) });
    }
}

} // namespace

bool recognises(const QString &path)
{
    // A folder counts as RedNotebook data when it holds at least one correctly named month file;
    // the contents of the files are not checked.
    return QFileInfo(path).isDir() && !monthFiles(path).isEmpty();
}

ImportBatch read(const QString &folder, const ImportProgress &progress)
{
    ImportBatch batch;
    const QStringList months = monthFiles(folder);
    // stopped is checked before each month, so a stop leaves the batch with the months read so
    // far.
    for (qsizetype i = 0; i < months.size() && !progress.stopped(); ++i) {
        progress.tell(i, months.size());
        readMonth(folder, months.at(i), batch);
    }
    // A last report with the full count closes the progress, also when a stop ended the loop.
    progress.tell(months.size(), months.size());
    return batch;
}

} // namespace RedNotebookImport
