/*
 * Brings an ImportBatch into the diary in two steps. preview reads the stored categories and keys
 * and plans a free key and a category for each entry. m_plan runs parallel to m_batch.entries by
 * index, with an empty key for an entry that has no usable date. write plans first if that has not
 * been done, then lets the store pull records one at a time through a feed. The feed converts each
 * entry with EntryConversion and writes it as RTF. previewText and reportText turn the two results
 * into messages.
 */
#include "transfer/DiaryImport.h"

#include "format/Rtf.h"
#include "storage/DiaryStore.h"
#include "transfer/EntryConversion.h"

#include <QDateTime>
#include <QSet>
#include <QTextDocument>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString keyFormat = u"yyyyMMddhhmmss"_s;

// Keys compare as texts: only years of four digits sort among the others.
std::optional<QDateTime> wantedMoment(const ImportedEntry &entry)
{
    if (!entry.date.isValid() || entry.date.year() < 1000 || entry.date.year() > 9999)
        return std::nullopt;
    // Milliseconds are dropped and a missing time means midnight.
    const QTime time = entry.time.isValid()
        ? QTime(entry.time.hour(), entry.time.minute(), entry.time.second())
        : QTime(0, 0);
    // UTC has no clock changes, so every date and time stands as given.
    return QDateTime(entry.date, time, Qt::UTC);
}

// The categories the entry asks for, the most telling first, as the category list keeps names.
QStringList wantedCategories(const ImportedEntry &entry)
{
    QStringList names;
    for (const QString &name : entry.categories) {
        // Names are trimmed and empty ones dropped, order kept.
        if (const QString trimmed = name.trimmed(); !trimmed.isEmpty())
            names.append(trimmed);
    }
    return names;
}

bool hasContent(const QTextDocument &document)
{
    // Whitespace alone counts as empty.
    return !document.toPlainText().trimmed().isEmpty();
}

} // namespace

DiaryImport::DiaryImport(ImportBatch batch, QFont font)
    : m_batch(std::move(batch))
    , m_font(std::move(font))
{ }

StoreResult<ImportPreview> DiaryImport::preview(DiaryStore &store)
{
    const StoreResult<QStringList> stored = store.readCategories();
    if (!stored)
        return stored.error();
    // Blank category names from the store are dropped, and the plan is cleared, so calling preview
    // again plans afresh.
    m_categories = *stored;
    m_categories.removeAll(QString());
    m_plan.clear();
    m_planProblems.clear();

    QList<std::optional<QDateTime>> moments;
    std::optional<QDateTime> earliest;
    std::optional<QDateTime> latest;
    for (const ImportedEntry &entry : std::as_const(m_batch.entries)) {
        const std::optional<QDateTime> moment = wantedMoment(entry);
        moments.append(moment);
        if (!moment) {
            m_planProblems.append({ entry.origin, u"没有可用的日期"_s });
            continue;
        }
        // earliest and latest bound the keys that must be read from the store.
        earliest = earliest ? std::min(*earliest, *moment) : *moment;
        latest = latest ? std::max(*latest, *moment) : *moment;
    }
    ImportPreview preview;
    QSet<QString> existing;
    if (earliest) {
        // Entries moved on from a taken second land at most one second apart each.
        const StoreResult<QSet<QString>> keys = store.keysBetween(earliest->toString(keyFormat),
            latest->addSecs(m_batch.entries.size()).toString(keyFormat));
        if (!keys)
            return keys.error();
        existing = *keys;
        preview.first = earliest->date();
        preview.last = latest->date();
    }

    // taken grows with each key planned, so two imported entries at the same second also get
    // distinct keys, while collisions counts only clashes with stored entries.
    QSet<QString> taken = existing;
    // Where the search for a free second goes on for each second asked for, so that a source
    // with thousands of entries at one moment is not searched from its start every time.
    QHash<QString, QDateTime> searchedTo;
    for (qsizetype i = 0; i < m_batch.entries.size(); ++i) {
        if (!moments[i]) {
            m_plan.append(Planned {});
            continue;
        }
        const QString wantedKey = moments[i]->toString(keyFormat);
        if (existing.contains(wantedKey))
            ++preview.collisions;
        // Say three entries ask for 09:30:00 when that second is already stored. The first moves
        // to 09:30:01, the second resumes there and takes 09:30:02, and the third takes 09:30:03.
        QDateTime moment = searchedTo.value(wantedKey, *moments[i]);
        QString key = moment.toString(keyFormat);
        while (taken.contains(key)) {
            moment = moment.addSecs(1);
            key = moment.toString(keyFormat);
        }
        searchedTo.insert(wantedKey, moment);
        taken.insert(key);
        ++preview.entries;

        QString category;
        const ImportedEntry &entry = m_batch.entries[i];
        const QStringList wanted = wantedCategories(entry);
        // The first wanted name already in the list wins.
        const auto known = std::find_if(wanted.cbegin(), wanted.cend(),
            [this](const QString &name) { return m_categories.contains(name); });
        if (known != wanted.cend()) {
            category = *known;
        } else if (!wanted.isEmpty() && m_categories.size() < DiaryStore::categorySlots) {
            category = wanted.first();
            m_categories.append(category);
            preview.newCategories.append(category);
        } else if (!wanted.isEmpty()) {
            m_planProblems.append({ entry.origin,
                u"分类最多为20个，没有新建分类“%1”，这篇日记归入未分类"_s.arg(wanted.first()) });
        }
        m_plan.append({ key, category });
    }
    // Unreadable counts what the source skipped plus entries without a usable date; entries that
    // fail later in write are not foreseen here.
    preview.unreadable = m_batch.skipped.size() + m_batch.entries.size() - preview.entries;
    return preview;
}

StoreResult<ImportReport> DiaryImport::write(
    DiaryStore &store, const Progress &progress, const std::atomic<bool> &cancelled)
{
    // A plan whose size differs from the batch means preview has not run, so it runs here with the
    // same rules.
    if (m_plan.size() != m_batch.entries.size()) {
        if (const auto planned = preview(store); !planned)
            return planned.error();
    }
    ImportReport report;
    // Problems start with the source's and the plan's; the feed passes report.problems to
    // EntryConversion::fill and adds empty bodies.
    report.problems = m_batch.skipped + m_planProblems;
    const qsizetype total = m_batch.entries.size();
    qsizetype next = 0;
    // insertEntries calls this for one record at a time until it returns nullopt, so documents are
    // made one at a time. Entries without a key, failed conversions and empty bodies are passed
    // over inside the loop.
    const auto feed = [&]() -> std::optional<EntryRecord> {
        while (next < total) {
            // A document of the entry's own: one keeps every picture it was ever given.
            QTextDocument document;
            const ImportedEntry &entry = m_batch.entries[next];
            const Planned &planned = m_plan[next];
            ++next;
            // Progress counts every entry taken, skipped ones included.
            if (progress)
                progress(next, total);
            if (planned.key.isEmpty()
                || !EntryConversion::fill(entry, m_font, document, report.problems))
                continue;
            if (!hasContent(document)) {
                report.problems.append({ entry.origin, u"正文是空的"_s });
                continue;
            }
            // Date and time come from the planned key, not the entry, so a moved entry shows its
            // new second.
            const QDateTime moment = QDateTime::fromString(planned.key, keyFormat);
            // imported counts records handed to the store.
            ++report.imported;
            return EntryRecord { Rtf::write(document), moment.toString(u"yyyy年MM月dd日"_s),
                moment.toString(u"hh:mm:ss"_s), entry.weather.trimmed(),
                EntryConversion::titleOf(entry, document), planned.key, planned.category,
                entry.frequent ? u"1"_s : u"0"_s };
        }
        return std::nullopt;
    };
    // The category list, new names included, goes with the records, and cancelling is checked
    // through the flag.
    const StoreStatus written
        = store.insertEntries(m_categories, feed, [&cancelled] { return cancelled.load(); });
    if (!written)
        return written.error();
    return report;
}

QString DiaryImport::previewText(const ImportPreview &preview)
{
    QStringList lines;
    // With no dated entries only the not-found line is written, but unreadable items are still
    // reported below.
    if (preview.entries == 0) {
        lines.append(u"没有找到可以导入的日记。"_s);
    } else {
        lines.append(u"找到 %1 篇日记，日期从 %2 到 %3。"_s.arg(preview.entries)
                         .arg(preview.first.toString(u"yyyy年MM月dd日"_s),
                             preview.last.toString(u"yyyy年MM月dd日"_s)));
        if (preview.collisions > 0)
            lines.append(u"其中 %1 篇与日记本里的日记日期时间相同：两篇都保留，"
                         u"导入的一篇顺延到其后第一个空着的秒。"_s.arg(preview.collisions));
        if (!preview.newCategories.isEmpty())
            lines.append(u"将新建分类：%1。"_s.arg(preview.newCategories.join(u"、"_s)));
    }
    if (preview.unreadable > 0)
        lines.append(u"另有 %1 项无法导入，导入后列出原因。"_s.arg(preview.unreadable));
    return lines.join(u'\n');
}

QString DiaryImport::reportText(const ImportReport &report)
{
    // A message box holds only so many lines.
    constexpr qsizetype shown = 20;
    QStringList lines { u"导入了 %1 篇日记。"_s.arg(report.imported) };
    if (!report.problems.isEmpty()) {
        lines.append(u"以下内容没有导入，或没有全部导入："_s);
        // Say there are 25 problems: 20 are listed, followed by one line saying there are 5 more.
        for (qsizetype i = 0; i < std::min(shown, report.problems.size()); ++i)
            lines.append(u"%1：%2"_s.arg(report.problems[i].origin, report.problems[i].reason));
        if (report.problems.size() > shown)
            lines.append(u"……另有 %1 项。"_s.arg(report.problems.size() - shown));
    }
    return lines.join(u'\n');
}
