#pragma once

#include "storage/DatabaseKey.h"
#include "storage/EntryRecord.h"
#include "storage/StoreError.h"

#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// Writes the writer's recovery record on a thread of its own, through a connection of its own, so
// that typing never waits for the disk. Only the newest request waits its turn: a record
// superseded before it was written is never written, and a clearing always comes after the
// writes asked for before it.
class RecoveryWriter
{
public:
    RecoveryWriter(QString databaseFile, const DatabaseKey &key);
    // Finishes what was asked before it goes.
    ~RecoveryWriter();
    RecoveryWriter(const RecoveryWriter &) = delete;
    RecoveryWriter &operator=(const RecoveryWriter &) = delete;

    // The body, when given as a function, is made on the writing thread: the caller hands over a
    // copy of what it shows and the interface thread pays only for the copy.
    using Body = std::function<QByteArray()>;
    void write(RecoveryRecord record, Body body = {});
    void clear();
    // Returns once everything asked for before has been done; the outcome of the last of it.
    StoreStatus flush();
    // Writes what was asked for with the key it had, then lets go of its connection: what is
    // asked from now on is written with key.
    void setKey(const DatabaseKey &key);

private:
    // A record to write, or nothing to clear the table.
    struct Record
    {
        RecoveryRecord record;
        Body body;
    };
    using Request = std::optional<Record>;

    void ask(Request request);
    void run();
    void stop();

    QString m_file;
    DatabaseKey m_key;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<Request> m_pending;
    bool m_working = false;
    bool m_stopping = false;
    StoreStatus m_outcome = Done {};
    std::thread m_thread;
};
