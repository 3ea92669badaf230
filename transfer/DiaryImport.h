#pragma once

#include "storage/StoreError.h"
#include "transfer/ImportedEntry.h"

#include <QDate>
#include <QFont>
#include <QList>
#include <QStringList>

#include <atomic>
#include <functional>

class DiaryStore;

// What an import would do, told before anything is written.
struct ImportPreview
{
    qint64 entries = 0;
    QDate first;
    QDate last;
    // Entries whose date and time an entry of the diary already has: they come in all the same,
    // at the next free second.
    qint64 collisions = 0;
    QStringList newCategories;
    // What the source held that cannot come in at all.
    qint64 unreadable = 0;
};

// What an import did.
struct ImportReport
{
    qint64 imported = 0;
    QList<ImportProblem> problems;
};

// Brings a batch of entries from another program into the diary, in one transaction: cancelled
// or failed, the diary is as it was.
//
// An entry keeps its date and time. One that meets an entry already there at the same second
// takes the next free second after it, and so does one that meets an entry of the same batch:
// the reader finds, changes and deletes an entry by its date and time to the second, so two
// entries sharing them could not both be reached, and nothing is ever merged away. An entry with
// no time comes in at the start of its day. Of an entry's categories the first that the diary
// has is taken, else the first that can be added to the list of 20; the list is written in the
// same transaction.
class DiaryImport
{
public:
    using Progress = std::function<void(qint64 done, qint64 total)>;

    // font: the text's font where the source has none, the writer's own.
    DiaryImport(ImportBatch batch, QFont font);

    // Plans where each entry goes; call before write, and again when the diary may have changed.
    StoreResult<ImportPreview> preview(DiaryStore &store);
    StoreResult<ImportReport> write(
        DiaryStore &store, const Progress &progress, const std::atomic<bool> &cancelled);

    static QString previewText(const ImportPreview &preview);
    static QString reportText(const ImportReport &report);

private:
    struct Planned
    {
        QString key;
        QString category;
    };

    ImportBatch m_batch;
    QFont m_font;
    QList<Planned> m_plan; // for each entry of the batch; an empty key for one left out
    QStringList m_categories;
    QList<ImportProblem> m_planProblems;
};
