#pragma once

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTime>

#include <atomic>
#include <functional>
#include <memory>

// An entry brought in from another program, in one shape whatever it came from: each source's
// reader only says what the entry was, and what it becomes here is decided in one place.
struct ImportedEntry
{
    // Rtf: the body holds the RTF's bytes, each as the character of the same number (Latin-1),
    // since RTF is a text of bytes whose meaning only its own code pages tell.
    enum class Text { Plain, Markdown, Rtf };

    // The day and time as the writer saw them, in the zone where the entry was written: a diary
    // written on a journey keeps the dates of the journey. An invalid time when the source kept
    // none.
    QDate date;
    QTime time;
    // May be empty: the first line of the text then serves.
    QString title;
    QString body;
    Text format = Text::Plain;
    // The pictures the body names, each by the name it uses (in Markdown the target of
    // ![...](name)), with the path of a file that can be read while the import runs. A name the
    // body uses that is missing here is a picture the source lost; the import tells it.
    QMap<QString, QString> pictures;
    // The most telling first: a notebook or category before tags.
    QStringList categories;
    QString weather;
    bool frequent = false;
    // What a report names when something of this entry could not be brought in: the file, and
    // where in it when one file holds many entries.
    QString origin;
};

// Something of the source that could not be brought in, and why, in words the user reads.
struct ImportProblem
{
    QString origin;
    QString reason;
};

struct ImportBatch
{
    QList<ImportedEntry> entries;
    QList<ImportProblem> skipped;
    // Where pictures of a packed source (a zip, a tar) were unpacked; it goes with the last copy
    // of the batch.
    std::shared_ptr<QTemporaryDir> unpacked;
};

// What a reader of a long source tells while it works (how many of its bytes or items are done),
// and the user's 取消, which it heeds between items.
struct ImportProgress
{
    std::function<void(qint64 done, qint64 total)> report {};
    const std::atomic<bool> *cancelled = nullptr;

    bool stopped() const { return cancelled && cancelled->load(); }
    void tell(qint64 done, qint64 total) const
    {
        if (report)
            report(done, total);
    }
};
