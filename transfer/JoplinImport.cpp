/*
 * Reads a Joplin JEX tar into an import batch. read unpacks the archive, then hands each top-level
 * .md file to Export::add, which parses it and files it by type as a note, notebook, tag,
 * note-to-tag link or resource path. Only after every file is added does makeEntries turn each
 * note into an entry, because a note's notebooks, tags and pictures may sit in files unpacked
 * after it. Anything unreadable goes into the batch's skipped list.
 */
#include "transfer/JoplinImport.h"

#include "transfer/ArchiveUnpacker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

#include <optional>

namespace JoplinImport {
namespace {

// The values of an item's type_ property; any other value matches no case in add's switch and the
// item is dropped.
enum ItemType { Note = 1, Notebook = 2, Resource = 4, Tag = 5, NoteTag = 6 };

struct Item
{
    QString title;
    QString body;
    QHash<QString, QString> properties;
    QString origin;

    QString property(const char *name) const { return properties.value(QLatin1String(name)); }
    int type() const { return property("type_").toInt(); }
};

// Joplin writes the title, a blank line, the body, a blank line and then one "name: value" line
// per property; the properties are read from the end up to the first blank line.
std::optional<Item> parse(const QString &text)
{
    // Trailing blank lines are dropped first, so the property block is the last run of non-blank
    // lines.
    QStringList lines = text.split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    Item item;
    while (!lines.isEmpty() && !lines.last().trimmed().isEmpty()) {
        const QString line = lines.takeLast();
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        // A line without a colon in the property block means the file is not an item at all.
        if (colon < 0)
            return std::nullopt;
        QString value = line.mid(colon + 1).trimmed();
        // Property values keep line breaks written as a backslash followed by n; they are turned
        // back into real line breaks here.
        value.replace(QLatin1String("\\n"), QLatin1String("\n"));
        item.properties.insert(line.left(colon).trimmed(), value);
    }
    // Both type_ and id must be present, or the file is rejected.
    if (!item.properties.contains(QLatin1String("type_"))
        || !item.properties.contains(QLatin1String("id")))
        return std::nullopt;
    // The blank line between the body and the properties is Joplin's, not the body's.
    if (!lines.isEmpty())
        lines.removeLast();
    // The title is the first line and the body starts at the third, skipping the blank line after
    // the title: lines "T", "", "a", "b" give title "T" and body "a\nb".
    item.title = lines.value(0);
    item.body = lines.mid(2).join(QLatin1Char('\n'));
    return item;
}

bool isTar(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(512);
    // A tar's first 512-byte header carries "ustar" at offset 257.
    return head.size() == 512 && head.mid(257, 5) == "ustar";
}

class Export
{
public:
    // batch is held by reference, so it must outlive this Export.
    Export(const QDir &folder, ImportBatch &batch)
        : m_folder(folder)
        , m_batch(batch)
    { }

    void add(const QString &file);
    void makeEntries(const ImportProgress &progress);

private:
    void makeEntry(const Item &note);
    QStringList notebooks(QString id) const;

    QDir m_folder;
    ImportBatch &m_batch;
    QList<Item> m_notes;
    QHash<QString, Item> m_notebooks;
    // Tag id to the tag's title.
    QHash<QString, QString> m_tags;
    // Resource id to the path its file would have in the unpacked folder.
    QHash<QString, QString> m_resources;
    // Note id to tag id, one pair per note-tag link.
    QMultiHash<QString, QString> m_tagsOfNote;
};

void Export::add(const QString &file)
{
    QFile source(m_folder.filePath(file));
    if (!source.open(QIODevice::ReadOnly)) {
        m_batch.skipped.append({ file, QStringLiteral("文件无法读取。") });
        return;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(source.readAll());
    if (utf8.hasError()) {
        m_batch.skipped.append({ file, QStringLiteral("文字不是 UTF-8 编码，无法读取，已跳过。") });
        return;
    }
    std::optional<Item> item = parse(text);
    if (!item) {
        m_batch.skipped.append({ file, QStringLiteral("这一项不是 Joplin 导出的格式，已跳过。") });
        return;
    }
    item->origin = file;
    if (item->property("encryption_applied") == QLatin1String("1")) {
        m_batch.skipped.append({ file, QStringLiteral("这一项已加密，无法读取，已跳过。") });
        return;
    }
    const QString id = item->property("id");
    switch (item->type()) {
    case Note:
        m_notes.append(*item);
        break;
    case Notebook:
        m_notebooks.insert(id, *item);
        break;
    case Tag:
        m_tags.insert(id, item->title);
        break;
    case NoteTag:
        m_tagsOfNote.insert(item->property("note_id"), item->property("tag_id"));
        break;
    case Resource: {
        const QString extension = item->property("file_extension");
        // The file is named by the resource id, plus the file_extension property after a dot when
        // there is one.
        const QString name = extension.isEmpty() ? id : id + QLatin1Char('.') + extension;
        m_resources.insert(id, m_folder.filePath(QStringLiteral("resources/") + name));
        break;
    }
    }
}

// The note's own notebook first, then the notebooks it lies in, outwards.
QStringList Export::notebooks(QString id) const
{
    QStringList names;
    // Follows parent_id upward and stops once the chain leaves the known notebooks or names holds
    // as many titles as there are notebooks; a title met twice is kept once.
    while (m_notebooks.contains(id) && names.size() < m_notebooks.size()) {
        const Item &notebook = m_notebooks[id];
        if (!names.contains(notebook.title))
            names.append(notebook.title);
        id = notebook.property("parent_id");
    }
    return names;
}

void Export::makeEntry(const Item &note)
{
    // A resource reference is ":/" followed by a 32-hex-digit id; the whole match is the picture
    // name, as the body writes it.
    static const QRegularExpression reference(QStringLiteral(":/([0-9a-fA-F]{32})"));
    QString created = note.property("user_created_time");
    if (created.isEmpty())
        created = note.property("created_time");
    // user_created_time is preferred over created_time; the ISO time is turned into this
    // computer's local time.
    const QDateTime at = QDateTime::fromString(created, Qt::ISODateWithMs).toLocalTime();
    if (!at.isValid()) {
        m_batch.skipped.append({ note.origin,
            QStringLiteral("笔记“%1”没有可用的创建时间，已跳过。").arg(note.title) });
        return;
    }
    ImportedEntry entry;
    entry.date = at.date();
    entry.time = at.time();
    entry.title = note.title;
    entry.body = note.body;
    // Notes Joplin keeps as HTML are Markdown too: Markdown lets HTML stand as it is.
    entry.format = ImportedEntry::Text::Markdown;
    entry.origin = note.origin + QLatin1String(" (") + note.title + QLatin1Char(')');
    auto references = reference.globalMatch(note.body);
    while (references.hasNext()) {
        const QRegularExpressionMatch match = references.next();
        const QString file = m_resources.value(match.captured(1));
        // Only resources whose file exists are attached; a reference with none stays missing from
        // pictures, and fill reports that picture as missing.
        if (QFileInfo(file).isFile())
            entry.pictures.insert(match.captured(0), file);
    }
    entry.categories = notebooks(note.property("parent_id"));
    QStringList tags;
    // Tags that repeat a notebook name or another tag are dropped; the rest are sorted and go
    // after the notebooks.
    for (const QString &tag : m_tagsOfNote.values(note.property("id"))) {
        const QString name = m_tags.value(tag);
        if (!name.isEmpty() && !entry.categories.contains(name) && !tags.contains(name))
            tags.append(name);
    }
    tags.sort();
    entry.categories += tags;
    m_batch.entries.append(entry);
}

void Export::makeEntries(const ImportProgress &progress)
{
    for (const Item &note : std::as_const(m_notes)) {
        // Cancelling is heeded between notes; entries made before it stay in the batch.
        if (progress.stopped())
            return;
        makeEntry(note);
    }
}

} // namespace

bool recognises(const QString &path)
{
    if (!isTar(path))
        return false;
    // Only the first 8 names are checked for a top-level .md file.
    const QStringList names = ArchiveUnpacker::firstNames(path, 8);
    return std::any_of(names.begin(), names.end(), [](const QString &name) {
        return !name.contains(QLatin1Char('/')) && name.endsWith(QLatin1String(".md"));
    });
}

ImportBatch read(const QString &path, const ImportProgress &progress)
{
    ImportBatch batch;
    ArchiveUnpacker::Unpacked unpacked = ArchiveUnpacker::unpack(path, progress);
    batch.skipped = unpacked.skipped;
    batch.unpacked = unpacked.folder;
    // Without a folder, or once cancelled, only the unpacker's skipped items are returned.
    if (!unpacked.folder || unpacked.cancelled)
        return batch;
    Export items(QDir(unpacked.folder->path()), batch);
    // The same test as recognises: only .md files at the archive's top level are items.
    for (const QString &file : std::as_const(unpacked.files)) {
        if (!file.contains(QLatin1Char('/')) && file.endsWith(QLatin1String(".md")))
            items.add(file);
    }
    items.makeEntries(progress);
    return batch;
}

} // namespace JoplinImport
