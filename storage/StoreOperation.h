#pragma once

#include "storage/Sqlite.h"
#include "storage/StoreError.h"

#include <optional>

class DiaryStore;

// One transaction and one statement on a store's shared connection: the life of every database
// operation, whichever module of storage runs it. An operation that reports an error lets the
// connection go, so the next one starts afresh on whatever file is there by then.
class StoreOperation
{
public:
    StoreOperation(DiaryStore &store, Sqlite::Transaction::Kind kind, const char *sql);
    ~StoreOperation();
    StoreOperation(const StoreOperation &) = delete;
    StoreOperation &operator=(const StoreOperation &) = delete;

    bool failed() const { return m_error.has_value(); }
    StoreError error();
    Sqlite::Statement &statement() { return *m_statement; }
    qint64 changes() const { return m_connection->changes(); }
    Sqlite::Connection &connection() { return *m_connection; }
    bool commit() { return m_transaction->commit(); }
    // Notes sql as the statement the operation runs from now on.
    void runs(const char *sql);

private:
    // False when the file was replaced while the transaction began.
    bool begin(Sqlite::Transaction::Kind kind);

    DiaryStore &m_store;
    Sqlite::Connection *m_connection = nullptr;
    std::optional<Sqlite::Transaction> m_transaction;
    std::optional<Sqlite::Statement> m_statement;
    std::optional<StoreError> m_error;
    bool m_failed = false;
};
