/*
 * Exports every diary entry to a new folder: one Markdown file per entry with a property block,
 * its pictures as files, and index.json listing them. write builds everything in a folder named
 * target plus BackupFiles::unfinishedEnding and renames it to target only at the end. Any failure
 * or cancel removes that folder. Entries are read one at a time in key order, and each stored RTF
 * body is read into a QTextDocument. writePictures saves and renames that document's pictures
 * before MarkdownText turns it into text, and Writer creates every file as new and private and
 * keeps the reason of its last failure.
 */
#include "transfer/DiaryExport.h"

#include "format/DocumentPicture.h"
#include "format/Rtf.h"
#include "storage/BackupFiles.h"
#include "storage/DiaryStore.h"
#include "transfer/MarkdownText.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString indexName = u"index.json"_s;

QString quoted(const QString &text)
{
    // The text as a JSON string literal, quotes and escapes included, cut from a one-element
    // compact array. DatedFiles reads values that start with a quote through the JSON parser, so
    // they come back unchanged.
    const QByteArray array = QJsonDocument(QJsonArray { text }).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// Writes one file of the export, for its user alone.
class Writer
{
public:
    explicit Writer(QString folder)
        : m_folder(std::move(folder))
    { }

    bool write(const QString &name, const QByteArray &bytes)
    {
        QFile file(m_folder + u'/' + name);
        // NewOnly makes the open fail if the file already exists rather than overwrite it; a short
        // write or failed flush counts as failure too.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, BackupFiles::privateFile)
            && file.write(bytes) == bytes.size() && file.flush())
            return true;
        m_failure = BackupFiles::writeFailure(file.fileName(), bytes.size());
        return false;
    }

    // Meaningful only after write has returned false; before any failure the optional is empty.
    StoreError failure() const { return *m_failure; }

private:
    QString m_folder;
    std::optional<StoreError> m_failure;
};

// A name of its own for each entry, after its date and time, which sorts as the diary does.
QString baseNameOf(const EntryRecord &entry, QSet<QString> &used)
{
    // A key in the stored form yyyyMMddhhmmss, such as 20240301093000, gives 2024-03-01_093000.
    // Any other key is used as it is, with slashes made underscores so it stays one file name.
    const QDateTime moment = QDateTime::fromString(entry.key, u"yyyyMMddhhmmss"_s);
    QString base = moment.isValid() ? moment.toString(u"yyyy-MM-dd_hhmmss"_s) : entry.key;
    base.replace(u'/', u'_');
    const QString first = base;
    // A name already used gets _2, _3 and so on, so a second 2024-03-01_093000 becomes
    // 2024-03-01_093000_2.
    for (int copy = 2; used.contains(base); ++copy)
        base = u"%1_%2"_s.arg(first).arg(copy);
    used.insert(base);
    return base;
}

// Gives each picture of the document a file beside the entry's and the file's name, which the
// Markdown then names.
QStringList writePictures(QTextDocument &document, const QString &base, Writer &writer, bool &ok)
{
    QStringList files;
    // Each picture is one character; selecting it lets its image format be read and written back.
    for (const int position : DocumentPicture::positions(document)) {
        QTextCursor cursor(&document);
        cursor.setPosition(position);
        cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
        QTextImageFormat format = cursor.charFormat().toImageFormat();
        const std::optional<DocumentPicture::Picture> picture = DocumentPicture::picture(format);
        // Image formats that DocumentPicture does not turn into a picture stay in the document as
        // they are.
        if (!picture)
            continue;
        // Files are numbered by the pictures written so far, base_1, base_2 and so on, with the
        // ending of the picture's kind.
        const QString name = u"%1_%2.%3"_s.arg(base)
                                 .arg(files.size() + 1)
                                 .arg(DocumentPicture::fileExtension(picture->kind));
        if (!writer.write(name, picture->bytes)) {
            ok = false;
            // On a failed write, ok turns false and the files written so far are returned; write
            // then removes the whole folder.
            return files;
        }
        files.append(name);
        // Naming the image after its file makes the Markdown point at the file beside it.
        format.setName(name);
        cursor.setCharFormat(format);
    }
    return files;
}

QString frontMatter(const EntryRecord &entry)
{
    // The stored date looks like 2024年03月01日. A readable one goes out as 2024-03-01, which
    // DatedFiles reads back; anything else is quoted as stored.
    const QDate date = QDate::fromString(entry.date, u"yyyy年MM月dd日"_s);
    // The empty last item makes the join end with a newline, so the body starts on its own line.
    return QStringList(
        { u"---"_s,
            u"date: %1"_s.arg(date.isValid() ? date.toString(Qt::ISODate) : quoted(entry.date)),
            u"time: %1"_s.arg(quoted(entry.time)), u"title: %1"_s.arg(quoted(entry.title)),
            u"weather: %1"_s.arg(quoted(entry.weather)),
            u"category: %1"_s.arg(quoted(entry.category)),
            u"常用: %1"_s.arg(entry.frequent == u"1"_s ? u"true"_s : u"false"_s), u"---"_s,
            QString() })
        .join(u'\n');
}

} // namespace

namespace DiaryExport {

StoreResult<qint64> write(DiaryStore &store, const QString &target, const Progress &progress,
    const std::atomic<bool> &cancelled)
{
    // Every key is asked for through the widest range of texts, from the empty one to U+FFFF; a
    // QSet has no order, so the keys are sorted for files and index to follow the diary's order.
    const StoreResult<QSet<QString>> found = store.keysBetween(QString(), QString(QChar(0xFFFF)));
    if (!found)
        return found.error();
    QStringList keys(found->cbegin(), found->cend());
    std::sort(keys.begin(), keys.end());

    const QString part = target + BackupFiles::unfinishedEnding;
    // An existing target or leftover unfinished folder stops the export before anything is
    // written, so neither is overwritten.
    if (QFileInfo::exists(target) || QFileInfo::exists(part)
        || !BackupFiles::makePrivateFolder(part))
        return StoreError { StoreError::Kind::Failed, target, u"无法新建这个文件夹。"_s };
    // Every failure after the folder exists goes through here, so nothing is left behind.
    const auto failed = [&part](StoreError error) {
        QDir(part).removeRecursively();
        return error;
    };

    Writer writer(part);
    // Written as it goes, so that memory does not grow with the diary.
    QFile index(part + u'/' + indexName);
    if (!index.open(QIODevice::WriteOnly | QIODevice::NewOnly, BackupFiles::privateFile)
        || index.write("[") != 1)
        return failed(BackupFiles::writeFailure(index.fileName(), 1));
    qint64 written = 0;
    QSet<QString> used;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (cancelled)
            return failed({ StoreError::Kind::Failed, target, u"导出已取消。"_s });
        // Progress is told the number of keys finished before this one, out of all keys.
        if (progress)
            progress(i, keys.size());
        const StoreResult<std::optional<EntryRecord>> entry = store.findEntry(keys[i]);
        if (!entry)
            return failed(entry.error());
        // A key whose entry is gone is passed over and not counted.
        if (!*entry)
            continue;
        const EntryRecord &record = **entry;
        const QString base = baseNameOf(record, used);
        bool ok = true;
        QStringList pictures;
        QString body;
        // A document of the entry's own: one keeps every picture it was ever given.
        QTextDocument document;
        // When Rtf::read fails, the stored body goes to base.rtf unchanged, no pictures are
        // written, and the Markdown file holds only the property block.
        if (Rtf::read(record.body, document)) {
            pictures = writePictures(document, base, writer, ok);
            body = MarkdownText::of(document);
        } else {
            // A body this program cannot read goes as it is stored, for an RTF reader to try.
            ok = writer.write(base + u".rtf"_s, record.body);
        }
        const QString file = base + u".md"_s;
        // ok being false means a picture or the RTF file failed, and the Writer holds the reason.
        if (!ok || !writer.write(file, (frontMatter(record) + body).toUtf8()))
            return failed(writer.failure());
        // The first record follows the opening bracket on a new line and each later one after a
        // comma, so the array stays valid JSON. Index records keep the date as stored and 常用 as
        // true or false.
        const QByteArray line = (written == 0 ? "\n" : ",\n")
            + QJsonDocument(
                QJsonObject { { u"file"_s, file }, { u"date"_s, record.date },
                    { u"time"_s, record.time }, { u"title"_s, record.title },
                    { u"weather"_s, record.weather }, { u"category"_s, record.category },
                    { u"常用"_s, record.frequent == u"1"_s },
                    { u"pictures"_s, QJsonArray::fromStringList(pictures) } })
                  .toJson(QJsonDocument::Compact);
        if (index.write(line) != line.size())
            return failed(BackupFiles::writeFailure(index.fileName(), line.size()));
        ++written;
    }
    // The array is closed and flushed before the rename; an empty diary gives "[" and then "]" on
    // its own line.
    if (index.write("\n]\n") != 3 || !index.flush())
        return failed(BackupFiles::writeFailure(index.fileName(), 3));
    index.close();
    // Only now does the folder take the target name; written counts entries exported, not keys
    // seen.
    if (!QDir().rename(part, target))
        return failed({ StoreError::Kind::Failed, target, u"无法把导出的文件夹改成这个名字。"_s });
    return written;
}

} // namespace DiaryExport
