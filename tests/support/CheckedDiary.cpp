/*
 * Opens a diary file with the built-in key and runs SQLite's integrity_check. It fails the current
 * test and returns null when the open fails or the first result row is not "ok".
 */
#include "support/CheckedDiary.h"

#include "storage/DatabaseKey.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

std::unique_ptr<Sqlite::Connection> openCheckedDiary(const QString &file)
{
    auto connection = std::make_unique<Sqlite::Connection>();
    if (!connection->open(file, DatabaseKey::builtIn(), false)) {
        QTest::qFail("the diary does not open", __FILE__, __LINE__);
        return nullptr;
    }
    Sqlite::Statement check(*connection, "PRAGMA integrity_check");
    if (check.step() != Sqlite::Statement::Step::Row || check.text(0) != u"ok"_s) {
        QTest::qFail(qPrintable(u"integrity: "_s + check.text(0)), __FILE__, __LINE__);
        return nullptr;
    }
    return connection;
}
