#include "storage/StoreOperation.h"

#include "storage/DiaryStore.h"

using Sqlite::Transaction;

StoreOperation::StoreOperation(DiaryStore &store, Transaction::Kind kind, const char *sql)
    : m_store(store)
{
    runs(sql);
    // Another copy's restore or compaction may rename a new diary over the file while this waits
    // for its lock, which then is the old file's, where a change would be lost: once more on the
    // file that is there now.
    if (!begin(kind))
        begin(kind);
    if (m_error)
        return;
    if (m_transaction->isActive())
        m_statement.emplace(*m_connection, sql);
    if (!m_statement || !m_statement->isValid())
        m_error = store.engineError(*m_connection);
}

StoreOperation::~StoreOperation()
{
    m_statement.reset();
    m_transaction.reset();
    if (m_failed || m_error)
        m_store.disconnect();
}

StoreError StoreOperation::error()
{
    m_failed = true;
    return m_error ? *m_error : m_store.engineError(*m_connection);
}

void StoreOperation::runs(const char *sql)
{
    m_store.m_currentQuery = QString::fromUtf8(sql);
}

bool StoreOperation::begin(Transaction::Kind kind)
{
    m_transaction.reset();
    if (auto failure = m_store.connect()) {
        m_error = std::move(failure);
        return true;
    }
    m_connection = m_store.m_connection.get();
    m_transaction.emplace(*m_connection, kind);
    return !m_connection->isReplaced();
}
