/*
 * Keeps the page store of a backup folder. load builds, from each valid index, a map from page
 * hash to pack number and byte offset; add and append write new pages into one unfinished pack,
 * which finishPack moves into place and follows with its index. read opens packs on first use and
 * keeps them open in m_open, marking a pack damaged on a bad read, and forgetDamaged drops that
 * pack's pages so they are added again. removeUnreferenced copies the still-used pages of mostly
 * unused packs into a new pack before deleting the old files.
 */
#include "storage/BackupPages.h"

#include "storage/BackupFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString packEnding = u".pack"_s;
const QString indexEnding = u".index"_s;

} // namespace

BackupPages::BackupPages(QString folder)
    : m_folder(std::move(folder))
{ }

BackupPages::~BackupPages()
{
    if (m_writing) {
        m_writing->close();
        QFile::remove(m_writing->fileName());
    }
}

void BackupPages::load(int pageBytes)
{
    m_pageBytes = pageBytes;
    // Sorted by name, and freshName starts with the time, so packs load oldest first and
    // insert_or_assign lets a newer pack's copy of a page win.
    const QStringList indexes
        = QDir(m_folder).entryList({ u"*"_s + indexEnding }, QDir::Files, QDir::Name);
    for (const QString &index : indexes) {
        const QString name = index.chopped(indexEnding.size());
        const std::optional<BackupFormat::PackIndex> pages
            = BackupFormat::decodePackIndex(BackupFiles::read(m_folder + u'/' + index));
        const QFileInfo pack(m_folder + u'/' + name + packEnding);
        // An index is skipped unless its page size matches and its pack holds exactly its pages,
        // e.g. 10 hashes at 4096 bytes need a 40960-byte pack; a missing pack has size 0.
        if (!pages || pages->pageBytes != pageBytes
            || pack.size() != qint64(pages->pages.size()) * pageBytes)
            continue;
        // Pack numbers are positions in m_packs and m_packPages, which grow together.
        const int number = int(m_packs.size());
        m_packs.append(name);
        m_packPages.append(pages->pages.size());
        for (qsizetype i = 0; i < pages->pages.size(); ++i)
            m_places.insert_or_assign(pages->pages[i], Place { number, qint64(i) * pageBytes });
    }
}

bool BackupPages::contains(const BackupFormat::PageHash &hash) const
{
    return m_places.contains(hash);
}

StoreStatus BackupPages::add(const BackupFormat::PageHash &hash, const char *page)
{
    if (contains(hash))
        return Done {};
    return append(hash, page);
}

StoreStatus BackupPages::append(const BackupFormat::PageHash &hash, const char *page)
{
    if (!m_writing) {
        m_writingName = BackupFiles::freshName();
        m_writing = std::make_unique<QFile>(
            m_folder + u'/' + m_writingName + packEnding + BackupFiles::unfinishedEnding);
        // NewOnly fails instead of opening an existing file, so this run never writes into a pack
        // another run is writing.
        if (!m_writing->open(QIODevice::WriteOnly | QIODevice::NewOnly, BackupFiles::privateFile)) {
            const QString file = m_writing->fileName();
            m_writing.reset();
            return BackupFiles::writeFailure(file, m_pageBytes);
        }
        // The new pack takes the next number, and each Place recorded by the appends below refers
        // to it.
        m_packs.append(m_writingName);
        m_packPages.append(0);
    }
    if (m_writing->write(page, m_pageBytes) != m_pageBytes)
        return BackupFiles::writeFailure(m_writing->fileName(), m_pageBytes);
    // The offset is the page's position in this pack: the third page at 4096 bytes starts at 8192.
    m_places.insert_or_assign(
        hash, Place { int(m_packs.size() - 1), qint64(m_written.size()) * m_pageBytes });
    m_written.append(hash);
    ++m_packPages.last();
    return Done {};
}

StoreStatus BackupPages::finishPack()
{
    if (!m_writing)
        return Done {};
    const QString pack = m_folder + u'/' + m_writingName + packEnding;
    // The pack reaches its final name before its index is written, so an index never names a pack
    // that is not whole.
    if (StoreStatus kept = BackupFiles::keep(*m_writing, pack); !kept)
        return kept;
    m_writing.reset();
    const QByteArray index = BackupFormat::encodePackIndex({ m_pageBytes, m_written });
    // Cleared so that the next pack's first page lands at offset 0.
    m_written.clear();
    return BackupFiles::write(m_folder + u'/' + m_writingName + indexEnding, index);
}

QFile *BackupPages::openPack(int pack)
{
    // operator[] adds an empty slot the first time; a pack that cannot be opened leaves it empty
    // and is tried again on the next read.
    auto &file = m_open[pack];
    if (!file) {
        file = std::make_unique<QFile>(m_folder + u'/' + m_packs[pack] + packEnding);
        if (!file->open(QIODevice::ReadOnly))
            file.reset();
    }
    return file.get();
}

StoreStatus BackupPages::read(const BackupFormat::PageHash &hash, char *buffer, Check check)
{
    const auto place = m_places.find(hash);
    if (place == m_places.end())
        return failure(m_folder, u"备份缺少一部分数据。"_s);
    QFile *pack = openPack(place->second.pack);
    if (!pack)
        return failure(m_folder, u"无法读取备份的数据文件。"_s);
    // A failed seek or a short read counts as damage just like a wrong hash; the pack is marked so
    // that forgetDamaged can drop its pages.
    if (!pack->seek(place->second.offset) || pack->read(buffer, m_pageBytes) != m_pageBytes
        || (check == Check::Hash && BackupFormat::hashOf(buffer, m_pageBytes) != hash)) {
        m_damaged.insert(place->second.pack);
        return failure(pack->fileName(), u"备份的数据文件已损坏。"_s);
    }
    return Done {};
}

bool BackupPages::forgetDamaged()
{
    if (m_damaged.empty())
        return false;
    // Every page of a damaged pack is dropped, not only the bad one, and its open file is
    // destroyed so later reads open it afresh.
    std::erase_if(
        m_places, [this](const auto &entry) { return m_damaged.contains(entry.second.pack); });
    for (int pack : m_damaged)
        m_open.erase(pack);
    m_damaged.clear();
    return true;
}

void BackupPages::removeUnreferenced(const PageSet &referenced, const QDateTime &now)
{
    // used counts, for each pack, the referenced pages that m_places puts there.
    QList<qsizetype> used(m_packs.size(), 0);
    for (const auto &[hash, place] : m_places) {
        if (referenced.contains(hash))
            ++used[place.pack];
    }
    // Files written within the last day may be another computer's backup in the making.
    const QDateTime dayAgo = now.addDays(-1);
    QList<int> emptied;
    for (qsizetype pack = 0; pack < m_packs.size(); ++pack) {
        // Fewer than half still in use: a pack of 100 pages with 49 in use is emptied, one with 50
        // stays.
        if (used[pack] * 2 < m_packPages[pack]
            && BackupFiles::olderThan(m_folder + u'/' + m_packs[pack] + packEnding, dayAgo))
            emptied.append(int(pack));
    }
    // A pack mostly of pages no backup holds any longer gives the others to a new pack, so
    // that the folder does not keep growing by the pages that changed since.
    QList<std::pair<BackupFormat::PageHash, Place>> moving;
    for (const auto &[hash, place] : m_places) {
        if (emptied.contains(place.pack) && referenced.contains(hash))
            moving.append({ hash, place });
    }
    QByteArray page(m_pageBytes, Qt::Uninitialized);
    for (const auto &[hash, place] : std::as_const(moving)) {
        // Any failure stops here before a file is removed, so the old packs still hold every
        // referenced page.
        if (!read(hash, page.data()) || !append(hash, page.constData()))
            return;
    }
    // The moved pages must be whole in a finished pack before the packs they came from are
    // deleted.
    if (!finishPack())
        return;
    QStringList kept;
    for (qsizetype pack = 0; pack < m_packs.size(); ++pack) {
        const QString base = m_folder + u'/' + m_packs[pack];
        if (emptied.contains(int(pack))) {
            m_open.erase(int(pack));
            // The index goes first; if the run is killed in between, the pack left without its
            // index is removed later as a leftover.
            QFile::remove(base + indexEnding);
            QFile::remove(base + packEnding);
        } else {
            kept.append(m_packs[pack] + packEnding);
            kept.append(m_packs[pack] + indexEnding);
        }
    }
    // The emptied packs keep their names in m_packs, so the numbers of the other packs do not
    // change.
    std::erase_if(
        m_places, [&emptied](const auto &entry) { return emptied.contains(entry.second.pack); });
    // A pack without its index, an unfinished file: the leftovers of a run that was killed.
    for (const QString &file : QDir(m_folder).entryList(QDir::Files)) {
        // Any file not named by a kept pack is deleted once it is a day old; this takes in packs
        // whose index was lost and unfinished files.
        if (!kept.contains(file) && BackupFiles::olderThan(m_folder + u'/' + file, dayAgo))
            QFile::remove(m_folder + u'/' + file);
    }
}

StoreError BackupPages::failure(const QString &file, const QString &cause) const
{
    return { StoreError::Kind::Failed, file, cause };
}
