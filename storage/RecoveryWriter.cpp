#include "storage/RecoveryWriter.h"

#include "storage/DiaryStore.h"

RecoveryWriter::RecoveryWriter(QString databaseFile, const DatabaseKey &key)
    : m_file(std::move(databaseFile))
    , m_key(key)
{ }

RecoveryWriter::~RecoveryWriter()
{
    stop();
}

void RecoveryWriter::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    m_stopping = false;
}

void RecoveryWriter::setKey(const DatabaseKey &key)
{
    // The thread writes what is pending before it ends, and the next request starts a new one.
    stop();
    m_key = key;
}

void RecoveryWriter::write(RecoveryRecord record, Body body)
{
    ask(Record { std::move(record), std::move(body) });
}

void RecoveryWriter::clear()
{
    ask(std::nullopt);
}

void RecoveryWriter::ask(Request request)
{
    {
        std::lock_guard lock(m_mutex);
        m_pending = std::move(request);
        // Started with the first request: a run that never writes anything needs no thread.
        if (!m_thread.joinable())
            m_thread = std::thread(&RecoveryWriter::run, this);
    }
    m_changed.notify_all();
}

StoreStatus RecoveryWriter::flush()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_pending && !m_working; });
    return m_outcome;
}

void RecoveryWriter::run()
{
    DiaryStore store(m_file, m_key);
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_pending || m_stopping; });
        if (!m_pending)
            return;
        Request request = std::move(*m_pending);
        m_pending.reset();
        m_working = true;
        lock.unlock();
        if (request && request->body)
            request->record.body = request->body();
        StoreStatus outcome
            = request ? store.writeRecovery(request->record) : store.clearRecovery();
        // Whatever the request held goes here, off the interface thread.
        request.reset();
        lock.lock();
        m_outcome = std::move(outcome);
        m_working = false;
        m_changed.notify_all();
    }
}
