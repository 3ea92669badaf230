/*
 * Checks the diary store against a real encrypted database in a fresh temporary folder for each
 * test. init makes a new TempAppFolder and a DiaryStore on its database path with the built-in
 * key, so every test starts with no file, and the store's first call creates one. Many tests also
 * open their own Sqlite::Connection with the same key to plant rows, triggers or dropped tables,
 * then see how the store copes. Those connections sit in inner scopes so they close before the
 * store is called again. Results come back as StoreResult values, read with ok(), error() and
 * dereferencing.
 */
#include "storage/DatabaseKey.h"
#include "storage/DiaryStore.h"
#include "storage/EntrySizes.h"
#include "storage/FullTextIndex.h"
#include "storage/QueryCatalogue.h"
#include "storage/Sqlite.h"
#include "support/TempAppFolder.h"

// The macro must be defined before the SQLCipher header is included, because sqlite3_key is
// declared only when it is set.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds an entry from a yyyyMMddHHmmss key, filling the braces in field order. For
// "20070305090503" the body is "{\rtf1 20070305090503}", the date is 2007年03月05日, the time is
// 09:05:03 and the weather is fixed.
EntryRecord entry(const QString &key, const QString &title = QString(),
    const QString &category = QString(), const QString &frequent = u"0"_s)
{
    const QDateTime moment = QDateTime::fromString(key, u"yyyyMMddHHmmss"_s);
    // The key is all digits, so Latin-1 gives its exact bytes. Other tests count a body like this
    // as the key's 14 digits.
    return { "{\\rtf1 " + key.toLatin1() + "}", moment.toString(u"yyyy年MM月dd日"_s),
        moment.toString(u"HH:mm:ss"_s), u"晴"_s, title, key, category, frequent };
}

// Keeps each summary's key in list order, so a test can compare order and membership as one
// QStringList.
QStringList keysOf(const StoreResult<QList<EntrySummary>> &lines)
{
    QStringList keys;
    for (const EntrySummary &line : *lines)
        keys.append(line.key);
    return keys;
}

// A database file made outside the store: plain when key, as the engine takes it, is empty.
void makeDatabase(const QString &path, const QByteArray &key, const char *sql)
{
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    if (!key.isEmpty()) {
        sqlite3_key(db, key.constData(), int(key.size()));
        sqlite3_exec(db, "PRAGMA cipher_page_size = 16384", nullptr, nullptr, nullptr);
    }
    // The sql text may hold several statements separated by semicolons, and sqlite3_exec runs them
    // in turn.
    QCOMPARE(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

} // namespace

// Each private slot is one test, and Qt Test calls init before each one, including every data row.
class DiaryStoreTest : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void freshDiaryHasItsSingleRows();
    void entriesRoundTripByteForByte();
    void emptyFieldsAreEmptyTextNotNull();
    void bodyIsTheEntrysWhereIdsAreNotRowNumbers();
    void sharedKeyActsOnFirstRowOnly();
    void listsFilterAndOrder();
    void listsHoldOnePage();
    void entriesPerDayCountsFromTheKeyIndex();
    void walkGoesOnWhereItsLastPageEnded();
    void charactersAreWhatWasWritten_data();
    void charactersAreWhatWasWritten();
    void charactersPerMonthFollowTheEntries();
    void quotesAndWildcardsAreTakenLiterally();
    void categoryActionQueries();
    void categoryListAndEntriesChangeTogether();
    void draftAndAccountRows();
    void unusableFilesAreNeverTouched_data();
    void unusableFilesAreNeverTouched();
    void lockedFileIsReported();
    void missingSingleRowIsReported();

private:
    DiaryStore &store() { return *m_store; }
    // This is where the store keeps its file inside the temporary folder; the file need not exist
    // yet.
    QString dbPath() const { return m_folder->paths().database(); }

    // Owns the temporary application folder, which is replaced in init.
    std::unique_ptr<TempAppFolder> m_folder;
    // Holds the store under test, rebuilt in init on the new folder's database path.
    std::unique_ptr<DiaryStore> m_store;
};

void DiaryStoreTest::init()
{
    m_folder = std::make_unique<TempAppFolder>();
    m_store = std::make_unique<DiaryStore>(dbPath(), DatabaseKey::builtIn());
}

void DiaryStoreTest::freshDiaryHasItsSingleRows()
{
    // There is no file before the first call, so readAccount itself must create the diary.
    QVERIFY(!QFile::exists(dbPath()));
    const auto account = store().readAccount();
    QVERIFY2(account.ok(), qPrintable(account.error().text()));
    QVERIFY(QFile::exists(dbPath()));
    // Creating the diary leaves no side file with the .new suffix beside it.
    QVERIFY(!QFile::exists(dbPath() + u".new"_s));
    QCOMPARE(account->password, u"574"_s);
    QCOMPARE(account->rememberPassword, false);
    QCOMPARE(account->sortOrder, SortOrder::Descending);

    const auto categories = store().readCategories();
    // The category list always holds 20 names: three are filled and the other seventeen are empty
    // strings.
    QCOMPARE(categories->size(), 20);
    QCOMPARE(categories->mid(0, 3), (QStringList { u"生活"_s, u"工作"_s, u"学习"_s }));
    QCOMPARE(categories->mid(3), QStringList(17, QString()));
    QCOMPARE(*store().readDraft(), DraftRecord {});

    // The file is encrypted: none of the diary's text stands in it.
    const QByteArray bytes = TempAppFolder::readFile(dbPath());
    // A plain SQLite file starts with this header text, so its absence shows the file is
    // encrypted, as does the missing UTF-8 category name.
    QVERIFY(!bytes.startsWith("SQLite format 3"));
    QVERIFY(!bytes.contains(u"生活"_s.toUtf8()));
}

void DiaryStoreTest::entriesRoundTripByteForByte()
{
    EntryRecord big = entry(u"20070305090503"_s, u"春天的“第一天”"_s, u"生活"_s, u"1"_s);
    // The body is one MiB of 'x' (1 << 20 bytes), then an RTF escape and the bytes 0x01 and 0xff.
    // These are not valid UTF-8, so the body must be kept as bytes and not as text.
    big.body = QByteArray(1 << 20, 'x');
    big.body += "\\u20013?\x01\xff";
    QVERIFY(store().insertEntry(big).ok());
    // currentQuery gives the last statement's text: eight bound values, with rs4 and rs5 left out
    // of the insert.
    QCOMPARE(store().currentQuery(),
        u"INSERT INTO book1 (rs1, rs2, rs3, rs6, rs7, rs8, rs9, rs10) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"_s);

    const auto found = store().findEntry(big.key);
    QVERIFY(found.ok() && found->has_value());
    QCOMPARE(**found, big);
    // A key one second later finds nothing, because the lookup matches the key exactly.
    QVERIFY(!store().findEntry(u"20070305090504"_s)->has_value());

    EntryRecord changed = entry(u"20080101000000"_s, u"改过"_s);
    // An update can change the key itself, after which the old key finds nothing.
    QCOMPARE(*store().updateEntry(big.key, changed), true);
    QVERIFY(!store().findEntry(big.key)->has_value());
    QCOMPARE(**store().findEntry(changed.key), changed);
    // Updating a key that no row holds is not an error; it returns false.
    QCOMPARE(*store().updateEntry(u"19990101000000"_s, changed), false);

    // A body written by another program in a type other than text is read as the engine gives it.
    {
        // The scope closes this connection before the store reads again.
        Sqlite::Connection connection;
        QVERIFY(connection.open(dbPath(), DatabaseKey::builtIn(), false));
        // Puts a NULL, an integer and a blob in rs1 (the body column), keyed by rs8.
        QVERIFY(connection.execute(
            "INSERT INTO book1 (rs1, rs8) VALUES (NULL, '1'), (42, '2'), (x'00ff', '3')"));
    }
    // NULL reads as empty bytes, the integer 42 as its text "42", and the blob as its raw bytes.
    QCOMPARE(store().findEntry(u"1"_s)->value().body, QByteArray());
    QCOMPARE(store().findEntry(u"2"_s)->value().body, "42"_ba);
    QCOMPARE(store().findEntry(u"3"_s)->value().body, "\x00\xff"_ba);

    // Between operations the diary is one closed file: no journal or write-ahead log is left.
    QVERIFY(!QFile::exists(dbPath() + u"-journal"_s));
    // The existence checks run after all the store's calls above, including those made after the
    // outside connection closed.
    QVERIFY(!QFile::exists(dbPath() + u"-wal"_s));
}

void DiaryStoreTest::emptyFieldsAreEmptyTextNotNull()
{
    EntryRecord bare = entry(u"20200101120000"_s);
    bare.weather.clear();
    QVERIFY(store().insertEntry(bare).ok());

    Sqlite::Connection connection;
    QVERIFY(connection.open(dbPath(), DatabaseKey::builtIn(), false));
    // rs4 is never named by the insert, so it stays null. Every named column that was left empty
    // holds empty text.
    Sqlite::Statement row(connection,
        "SELECT typeof(rs4), typeof(rs6), typeof(rs7), typeof(rs9), "
        "rs10 FROM book1");
    QCOMPARE(row.step(), Sqlite::Statement::Step::Row);
    QCOMPARE(row.text(0), u"null"_s);
    QCOMPARE(row.text(1), u"text"_s);
    QCOMPARE(row.text(2), u"text"_s);
    QCOMPARE(row.text(3), u"text"_s);
    QCOMPARE(row.text(4), u"0"_s);

    // An empty category text counts as uncategorised.
    QCOMPARE(keysOf(store().listEntries(EntryList::uncategorised(SortOrder::Ascending))),
        QStringList { bare.key });
}

void DiaryStoreTest::bodyIsTheEntrysWhereIdsAreNotRowNumbers()
{
    // book1 as a program may have made it, its id a plain column: here the reverse of the rows'
    // own numbers.
    makeDatabase(dbPath(), DatabaseKey::builtIn().engineText().view(),
        "CREATE TABLE book1 (id INTEGER, rs1 TEXT, rs2 TEXT, rs3 TEXT, rs4 TEXT, rs5 TEXT, "
        "rs6 TEXT, rs7 TEXT, rs8 TEXT, rs9 TEXT, rs10 TEXT);"
        "CREATE TABLE book2 (id INTEGER PRIMARY KEY, rs1 TEXT, rs2 TEXT, rs3 TEXT, rs4 TEXT, "
        "rs5 TEXT, rs6 TEXT, rs7 TEXT);"
        "CREATE TABLE book3 (id INTEGER PRIMARY KEY, rs1 TEXT, rs2 TEXT, rs3 INTEGER);"
        "INSERT INTO book1 (id, rs1, rs8, rs10) VALUES (2, 'first', '20200101000001', '0');"
        "INSERT INTO book1 (id, rs1, rs8, rs10) VALUES (1, 'second', '20200101000002', '0');");
    // The ids 2 and 1 run against insertion order. A lookup that took the id as a row position
    // would swap the two bodies, but each key must still give its own body.
    for (const auto &[key, body] : { std::pair { u"20200101000001"_s, "first" },
             std::pair { u"20200101000002"_s, "second" } }) {
        const auto found = store().findEntry(key);
        QVERIFY2(found.ok(), qPrintable(found.error().text()));
        QCOMPARE((*found)->body, QByteArray(body));
    }
}

void DiaryStoreTest::sharedKeyActsOnFirstRowOnly()
{
    const QString key = u"20110101101010"_s;
    QVERIFY(store().insertEntry(entry(key, u"first"_s)).ok());
    // The store allows a second row with the same key.
    QVERIFY(store().insertEntry(entry(key, u"second"_s)).ok());

    // Lookups by a shared key reach the row inserted first.
    QCOMPARE(store().findEntry(key)->value().title, u"first"_s);
    QVERIFY(*store().updateEntry(key, entry(key, u"first, changed"_s)));
    QCOMPARE(store().findEntry(key)->value().title, u"first, changed"_s);

    // Each delete removes one row only: the first removes "first", the second removes "second",
    // and the third finds nothing and returns false.
    QVERIFY(*store().deleteEntry(key));
    QCOMPARE(store().findEntry(key)->value().title, u"second"_s);
    QVERIFY(*store().deleteEntry(key));
    QCOMPARE(*store().deleteEntry(key), false);
    QVERIFY(store().listEntries(EntryList::all(SortOrder::Ascending))->isEmpty());
}

void DiaryStoreTest::listsFilterAndOrder()
{
    // There are four entries: two marked frequent with "1", one with no category, and three other
    // categories.
    const QList<EntryRecord> rows = {
        entry(u"19991231235959"_s, u"世纪末"_s, u"生活"_s, u"1"_s),
        entry(u"20000101000000"_s, u"新年"_s, QString(), u"0"_s),
        entry(u"20230915080000"_s, u"开学"_s, u"学习"_s, u"1"_s),
        entry(u"20071130220000"_s, u"加班"_s, u"工作"_s, u"0"_s),
    };
    for (const EntryRecord &row : rows)
        QVERIFY(store().insertEntry(row).ok());

    using L = EntryList;
    const SortOrder up = SortOrder::Ascending;
    const SortOrder down = SortOrder::Descending;
    // Each case pairs a list with the keys it must give, in order.
    const struct
    {
        EntryList list;
        QStringList keys;
    } cases[] = {
        { L::all(up),
            { u"19991231235959"_s, u"20000101000000"_s, u"20071130220000"_s,
                u"20230915080000"_s } },
        { L::all(down),
            { u"20230915080000"_s, u"20071130220000"_s, u"20000101000000"_s,
                u"19991231235959"_s } },
        { L::frequent(down), { u"20230915080000"_s, u"19991231235959"_s } },
        { L::uncategorised(up), { u"20000101000000"_s } },
        { L::category(u"工作"_s, up), { u"20071130220000"_s } },
        { L::category(u"没有"_s, up), {} },
        { L::search(u"2000年"_s, up), { u"20000101000000"_s } },
        { L::search(u"11月"_s, up), { u"20071130220000"_s } },
        { L::search(u"学"_s, down), { u"20230915080000"_s } },
        { L::day(u"20071130"_s, down), { u"20071130220000"_s } },
        { L::day(u"20000101"_s, up), { u"20000101000000"_s } },
        { L::day(u"19991231"_s, up), { u"19991231235959"_s } },
        { L::day(u"20071129"_s, up), {} },
        { L::search(QString(), up),
            { u"19991231235959"_s, u"20000101000000"_s, u"20071130220000"_s,
                u"20230915080000"_s } },
    };
    for (const auto &c : cases) {
        const auto lines = store().listEntries(c.list);
        QVERIFY2(lines.ok(), qPrintable(lines.error().text()));
        QCOMPARE(keysOf(lines), c.keys);
    }
    // A summary carries the date text, the title and the key of the entry.
    const auto lines = store().listEntries(L::frequent(up));
    QCOMPARE(
        lines->first(), (EntrySummary { u"1999年12月31日"_s, u"世纪末"_s, u"19991231235959"_s }));
}

void DiaryStoreTest::listsHoldOnePage()
{
    // Makes 28 entries, one at 07:00 on each day of February 2010, with keys from 20100201070000
    // up.
    for (int day = 1; day <= 28; ++day)
        QVERIFY(store()
                    .insertEntry(entry(
                        u"201002"_s + QString::number(day).rightJustified(2, u'0') + u"070000"_s))
                    .ok());
    const auto newest = store().listEntries(EntryList::all(SortOrder::Descending));
    // Newest first, the page runs from the 28th down to the 4th, so it holds 25 entries, and
    // contentsPageSize must equal that.
    QCOMPARE(newest->size(), contentsPageSize);
    QCOMPARE(newest->first().key, u"20100228070000"_s);
    QCOMPARE(newest->last().key, u"20100204070000"_s);

    EntryList second = EntryList::all(SortOrder::Descending);
    // Page 2 holds the last three entries. Page 3 is past the end and gives an empty list, not an
    // error.
    second.page = 2;
    QCOMPARE(keysOf(store().listEntries(second)),
        (QStringList { u"20100203070000"_s, u"20100202070000"_s, u"20100201070000"_s }));
    second.page = 3;
    QVERIFY(store().listEntries(second)->isEmpty());
}

void DiaryStoreTest::entriesPerDayCountsFromTheKeyIndex()
{
    // The first and last second of the range and just outside it, two entries sharing a key, and
    // a key that names no day.
    for (const QString &key : { u"20240229235959"_s, u"20240301000000"_s, u"20240301000000"_s,
             u"20240301120000"_s, u"20240317080000"_s, u"20240331235959"_s, u"20240401000000"_s })
        QVERIFY(store().insertEntry(entry(key)).ok());
    // The entry is built from a real date, then its key is changed to day 45. Its date text still
    // says the 15th, yet no day counts it, so the counts come from the key.
    EntryRecord odd = entry(u"20240315080000"_s);
    odd.key = u"20240345080000"_s;
    QVERIFY(store().insertEntry(odd).ok());

    // 1 March counts 3: two entries share the midnight key and one is at noon. The 29 February and
    // 1 April entries just outside the range are left out.
    const auto march = store().entriesPerDay(QDate(2024, 3, 1), QDate(2024, 3, 31));
    QVERIFY2(march.ok(), qPrintable(march.error().text()));
    const QMap<QDate, int> expected
        = { { QDate(2024, 3, 1), 3 }, { QDate(2024, 3, 17), 1 }, { QDate(2024, 3, 31), 1 } };
    QCOMPARE(*march, expected);
    // Over the whole year there are five days: 29 February, 1, 17 and 31 March, and 1 April. The
    // day-45 key adds none.
    QCOMPARE(store().entriesPerDay(QDate(2024, 1, 1), QDate(2024, 12, 31))->size(), 5);
    QCOMPARE(
        store().entriesPerDay(QDate(2024, 2, 29), QDate(2024, 2, 29))->value(QDate(2024, 2, 29)),
        1);
    QVERIFY(store().entriesPerDay(QDate(2023, 1, 1), QDate(2023, 12, 31))->isEmpty());

    // Counted in the covering key index alone: no body is read, however long the bodies.
    Sqlite::Connection connection;
    QVERIFY(connection.open(dbPath(), DatabaseKey::builtIn(), false));
    const QByteArray explain = "EXPLAIN QUERY PLAN " + QByteArray(QueryCatalogue::entriesPerDay);
    Sqlite::Statement plan(connection, explain.constData());
    QString steps;
    // Column 3 of an EXPLAIN QUERY PLAN row is its detail text; the lines are joined here so a
    // failure can print the whole plan.
    while (plan.step() == Sqlite::Statement::Step::Row)
        steps += plan.text(3) + u'\n';
    QVERIFY2(steps.contains(u"COVERING INDEX book1_by_key"_s), qPrintable(steps));
}

// A walk read in pages of seven meets every entry once, in the order of the key, entries sharing
// a key included even where a page ends between them, with its filters and range in the query,
// and reads each page from the covering index.
void DiaryStoreTest::walkGoesOnWhereItsLastPageEnded()
{
    // There are 40 days from 20 February 2024. Every fifth day has three copies, so 40 + 8 × 2 =
    // 56 entries. Odd days get 工作, and days divisible by 3 are frequent.
    QStringList keys;
    for (int day = 0; day < 40; ++day) {
        const QString key = QDate(2024, 2, 20).addDays(day).toString(u"yyyyMMdd090000"_s);
        const int copies = day % 5 == 0 ? 3 : 1;
        for (int copy = 0; copy < copies; ++copy) {
            QVERIFY(store()
                        .insertEntry(entry(key, u"%1-%2"_s.arg(day).arg(copy),
                            day % 2 ? u"工作"_s : QString(), day % 3 ? u"0"_s : u"1"_s))
                        .ok());
            keys.append(key);
        }
    }
    // The same walk object goes into every call, so the walk itself must carry where the last page
    // ended. A page shorter than 7 ends the loop, so a full last page leads to one more, shorter
    // read. On failure, the error text comes back as the only item, which makes the compare show
    // it.
    const auto walked = [this](EntryWalk walk) {
        QStringList seen;
        for (;;) {
            const StoreResult<QList<EntrySummary>> page = store().walkEntries(walk, 7);
            if (!page)
                return QStringList { page.error().text() };
            seen += keysOf(page);
            if (page->size() < 7)
                return seen;
        }
    };
    EntryWalk all;
    all.order = SortOrder::Ascending;
    // Keys were inserted in ascending order, so the ascending walk must match the insertion list
    // exactly, copies included. The descending walk must match its exact reverse.
    QCOMPARE(walked(all), keys);
    all.order = SortOrder::Descending;
    QStringList reversed(keys.crbegin(), keys.crend());
    QCOMPARE(walked(all), reversed);

    EntryWalk march = all;
    // 2024 is a leap year, so 1 March is day 10 and the last day made is 30 March. That gives 30
    // days, six of them with copies (days 10, 15, …, 35), hence 30 + 6 × 2 = 42.
    march.from = QDate(2024, 3, 1);
    march.to = QDate(2024, 3, 31);
    const QStringList inMarch = walked(march);
    QCOMPARE(inMarch.size(), 30 + 6 * 2);
    QVERIFY(inMarch.first().startsWith(u"20240330"_s) && inMarch.last().startsWith(u"20240301"_s));
    // Odd days are 20 of the 40, and four of them (5, 15, 25, 35) have copies, giving 20 + 8. The
    // uncategorised walk gets the rest: 56 − 28.
    QCOMPARE(walked(*EntryWalk::of(EntryList::category(u"工作"_s, SortOrder::Ascending))).size(),
        20 + 4 * 2);
    QCOMPARE(walked(*EntryWalk::of(EntryList::uncategorised(SortOrder::Ascending))).size(),
        keys.size() - 28);
    // Days 0, 3, …, 39 make 14 frequent days. Days 0, 15 and 30 each add two copies, giving 20.
    QCOMPARE(walked(*EntryWalk::of(EntryList::frequent(SortOrder::Ascending))).size(), 14 + 2 * 3);
    QCOMPARE(walked(*EntryWalk::of(EntryList::day(u"20240302"_s, SortOrder::Ascending))),
        QStringList(u"20240302090000"_s));
    // A search has no walk form, so of gives an empty optional.
    QVERIFY(!EntryWalk::of(EntryList::search(u"1"_s, SortOrder::Ascending)));

    Sqlite::Connection connection;
    QVERIFY(connection.open(dbPath(), DatabaseKey::builtIn(), false));
    // Every walk filter, in both orders, must plan its read from a covering index.
    for (const auto filter : { EntryWalk::Filter::All, EntryWalk::Filter::Frequent,
             EntryWalk::Filter::Uncategorised, EntryWalk::Filter::Category }) {
        for (const auto order : { SortOrder::Ascending, SortOrder::Descending }) {
            const QByteArray explain = "EXPLAIN QUERY PLAN "
                + QByteArray(QueryCatalogue::walkQuery(filter).statement(order));
            Sqlite::Statement plan(connection, explain.constData());
            QString steps;
            while (plan.step() == Sqlite::Statement::Step::Row)
                steps += plan.text(3) + u'\n';
            QVERIFY2(steps.contains(u"COVERING INDEX"_s), qPrintable(steps));
        }
    }
}

// Whitespace of every kind, including the ideographic space, is not counted, and neither is the
// object replacement mark. A character beyond the first plane, stored as a surrogate pair, counts
// as one.
void DiaryStoreTest::charactersAreWhatWasWritten_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("characters");
    QTest::newRow("Chinese") << u"春眠不觉晓"_s << qsizetype(5);
    QTest::newRow("spaces and line ends") << u" a b\nc\u3000d\t\n"_s << qsizetype(4);
    QTest::newRow("picture") << u"看\uFFFC图"_s << qsizetype(2);
    QTest::newRow("beyond the first plane") << u"\U00020000字"_s << qsizetype(2);
    QTest::newRow("empty") << QString() << qsizetype(0);
}

void DiaryStoreTest::charactersAreWhatWasWritten()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, characters);
    QCOMPARE(EntrySizes::characters(text), characters);
}

// The characters of a year's months follow every save, change and delete; a diary from before
// the entries' sizes saves as before and has no counts, until the indexes' setup makes them.
void DiaryStoreTest::charactersPerMonthFollowTheEntries()
{
    // Each body is its key: 14 characters.
    for (const QString &key : { u"20231231235959"_s, u"20240301080000"_s, u"20240315080000"_s,
             u"20241231235959"_s, u"20250101000000"_s })
        QVERIFY(store().insertEntry(entry(key)).ok());
    // Months are indexed from 0, so March is 2 and holds two 14-character bodies. The braces and
    // the \rtf1 control word are not counted. The 2023 and 2025 entries fall outside the year.
    std::array<qint64, 12> expected {};
    expected[2] = 28;
    expected[11] = 14;
    QCOMPARE(store().charactersPerMonth(2024)->value(), expected);

    EntryRecord shorter = entry(u"20240315080000"_s);
    // This body counts three characters: a, b and the escaped character. March drops to 14 + 3 =
    // 17, and the delete brings December to 0.
    shorter.body = "{\\rtf1 a b\\par \\u26149?}";
    QVERIFY(*store().updateEntry(shorter.key, shorter));
    QVERIFY(*store().deleteEntry(u"20241231235959"_s));
    expected[2] = 17;
    expected[11] = 0;
    QCOMPARE(store().charactersPerMonth(2024)->value(), expected);

    // Entries brought in together are counted as those saved one by one.
    bool given = false;
    // The source yields one entry, then nullopt on every later call, because std::exchange returns
    // the flag's earlier value.
    const auto imported = [&given]() -> std::optional<EntryRecord> {
        if (std::exchange(given, true))
            return std::nullopt;
        return entry(u"20240710080000"_s);
    };
    // The import passes the current category list, the source, and a callable that always returns
    // false.
    QVERIFY(store().insertEntries(*store().readCategories(), imported, [] { return false; }).ok());
    expected[6] = 14;
    QCOMPARE(store().charactersPerMonth(2024)->value(), expected);

    {
        Sqlite::Connection connection;
        QVERIFY(connection.open(dbPath(), DatabaseKey::builtIn(), false));
        // Dropping the sizes table stands for a diary made before entry sizes existed.
        QVERIFY(connection.execute("DROP TABLE entry_sizes"));
    }
    // With no table, the call still succeeds but holds no counts.
    QCOMPARE(*store().charactersPerMonth(2024), std::nullopt);
    // Saving still works without the table, and this June entry is counted only once the rebuild
    // below remakes the sizes.
    QVERIFY(store().insertEntry(entry(u"20240601080000"_s)).ok());
    QVERIFY(FullTextIndex::build(dbPath(), DatabaseKey::builtIn()).ok());
    expected[5] = 14;
    QCOMPARE(store().charactersPerMonth(2024)->value(), expected);
}

void DiaryStoreTest::quotesAndWildcardsAreTakenLiterally()
{
    QVERIFY(
        store().insertEntry(entry(u"20150505050505"_s, u"It's 100%_done"_s, u"O'Brien"_s)).ok());
    QVERIFY(store().insertEntry(entry(u"20150506050505"_s, u"100 percent"_s, u"OBrien"_s)).ok());

    const SortOrder up = SortOrder::Ascending;
    QCOMPARE(keysOf(store().listEntries(EntryList::category(u"O'Brien"_s, up))),
        QStringList { u"20150505050505"_s });
    // The search is case-insensitive here, since "it's" finds "It's". The apostrophe is matched as
    // text.
    QCOMPARE(keysOf(store().listEntries(EntryList::search(u"it's"_s, up))),
        QStringList { u"20150505050505"_s });
    // Only the first title holds a literal %; "100 percent" does not match.
    QCOMPARE(keysOf(store().listEntries(EntryList::search(u"100%"_s, up))),
        QStringList { u"20150505050505"_s });
    QCOMPARE(keysOf(store().listEntries(EntryList::search(u"%_"_s, up))),
        QStringList { u"20150505050505"_s });
    // If _ were a wildcard, "0_p" would match "0 p" in "100 percent". It finds nothing, so _ is
    // literal.
    QCOMPARE(keysOf(store().listEntries(EntryList::search(u"0_p"_s, up))), QStringList());
    // The first argument is the new category list, and the result counts the changed entries.
    // "OBrien" is untouched.
    QCOMPARE(*store().renameCategory({ u"O'Neil"_s }, u"O'Brien"_s, u"O'Neil"_s), 1);
    QCOMPARE(store().findEntry(u"20150505050505"_s)->value().category, u"O'Neil"_s);
}

void DiaryStoreTest::categoryActionQueries()
{
    QVERIFY(store().insertEntry(entry(u"20010101000000"_s, {}, u"甲"_s)).ok());
    QVERIFY(store().insertEntry(entry(u"20010102000000"_s, {}, u"乙"_s)).ok());
    QVERIFY(store().insertEntry(entry(u"20010103000000"_s, {}, u"丙"_s)).ok());

    // Entries in 甲 and 乙 move to 丁, two in all, and the list is replaced by the one given.
    QCOMPARE(*store().mergeCategories({ u"丙"_s, u"丁"_s }, u"丁"_s, u"甲"_s, u"乙"_s), 2);
    // The short list given is padded with empty names, so the third slot is empty.
    QCOMPARE(store().readCategories()->mid(0, 3), (QStringList { u"丙"_s, u"丁"_s, QString() }));
    QCOMPARE(keysOf(store().listEntries(EntryList::category(u"丁"_s, SortOrder::Ascending))),
        (QStringList { u"20010101000000"_s, u"20010102000000"_s }));
    QCOMPARE(*store().clearCategory({ u"丙"_s }, u"丁"_s), 2);
    QCOMPARE(store().listEntries(EntryList::uncategorised(SortOrder::Ascending))->size(), 2);
    // No entry holds 无, so none change, but the new list is still written.
    QCOMPARE(*store().renameCategory({ u"有"_s }, u"无"_s, u"有"_s), 0);
    QCOMPARE(store().readCategories()->first(), u"有"_s);

    QStringList names(20);
    names[0] = u"日记"_s;
    names[19] = u"最后"_s;
    QVERIFY(store().writeCategories(names).ok());
    QCOMPARE(*store().readCategories(), names);
}

void DiaryStoreTest::categoryListAndEntriesChangeTogether()
{
    QVERIFY(store().insertEntry(entry(u"20010101000000"_s, {}, u"甲"_s)).ok());
    QVERIFY(store().writeCategories({ u"甲"_s }).ok());
    {
        Sqlite::Connection connection;
        QVERIFY(connection.open(dbPath(), DatabaseKey::builtIn(), false));
        // The trigger makes every update of book1 fail, so the rename below cannot change entries.
        QVERIFY(connection.execute("CREATE TRIGGER refuse BEFORE UPDATE ON book1 "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }
    QVERIFY(!store().renameCategory({ u"乙"_s }, u"甲"_s, u"乙"_s).ok());
    // The category list is unchanged after the failed rename, so the list and the entries are
    // written together or not at all.
    QCOMPARE(store().readCategories()->first(), u"甲"_s);
    {
        Sqlite::Connection connection;
        QVERIFY(connection.open(dbPath(), DatabaseKey::builtIn(), false));
        QVERIFY(connection.execute("DROP TRIGGER refuse; DELETE FROM book4"));
    }
    // With book4 emptied, clearCategory fails as MissingRow and leaves the entry's category as it
    // was.
    QCOMPARE(store().clearCategory({}, u"甲"_s).error().kind, StoreError::Kind::MissingRow);
    QCOMPARE(store().findEntry(u"20010101000000"_s)->value().category, u"甲"_s);
}

void DiaryStoreTest::draftAndAccountRows()
{
    const DraftRecord draft { u"雪"_s, u"草稿"_s, u"2007年3月5日"_s, u"9:05"_s, "{\\rtf1 draft}" };
    QVERIFY(store().writeDraft(draft).ok());
    QCOMPARE(*store().readDraft(), draft);

    // The apostrophe must be stored as text, not read as SQL.
    QVERIFY(store().writePassword(u"新的'密码"_s).ok());
    QVERIFY(store().writeRememberPassword(true).ok());
    QVERIFY(store().writeSortOrder(SortOrder::Ascending).ok());
    const auto account = store().readAccount();
    QCOMPARE(account->password, u"新的'密码"_s);
    QCOMPARE(account->rememberPassword, true);
    QCOMPARE(account->sortOrder, SortOrder::Ascending);
}

// Each row names a way the file can be unusable and the error kind the store must report.
void DiaryStoreTest::unusableFilesAreNeverTouched_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("kind");

    QTest::newRow("missing folder") << u"missing folder"_s << int(StoreError::Kind::MissingFolder);
    QTest::newRow("zero bytes") << u"zero bytes"_s << int(StoreError::Kind::Empty);
    QTest::newRow("random bytes") << u"random bytes"_s << int(StoreError::Kind::Damaged);
    QTest::newRow("truncated") << u"truncated"_s << int(StoreError::Kind::Damaged);
    QTest::newRow("plain sqlite") << u"plain sqlite"_s << int(StoreError::Kind::PlainDatabase);
    QTest::newRow("wrong key") << u"wrong key"_s << int(StoreError::Kind::Damaged);
    QTest::newRow("not a diary") << u"not a diary"_s << int(StoreError::Kind::NotADiary);
    QTest::newRow("a folder") << u"a folder"_s << int(StoreError::Kind::Unreadable);
}

void DiaryStoreTest::unusableFilesAreNeverTouched()
{
    QFETCH(QString, damage);
    QFETCH(int, kind);

    if (damage == u"missing folder"_s) {
        QVERIFY(QDir(m_folder->paths().userFolder()).removeRecursively());
    } else if (damage == u"zero bytes"_s) {
        m_folder->writeFile(dbPath(), QByteArray());
    } else if (damage == u"random bytes"_s) {
        // A fixed seed gives the same 64 KiB of noise on every run.
        QByteArray noise(64 * 1024, '\0');
        QRandomGenerator generator(7);
        for (char &byte : noise)
            byte = char(generator.bounded(256));
        m_folder->writeFile(dbPath(), noise);
    } else if (damage == u"truncated"_s) {
        QVERIFY(store().insertEntry(entry(u"20200202020202"_s)).ok());
        // The store writes a real diary, which is then cut to its first 16384 + 100 bytes.
        m_folder->writeFile(dbPath(), TempAppFolder::readFile(dbPath()).left(16384 + 100));
    } else if (damage == u"plain sqlite"_s) {
        makeDatabase(dbPath(), QByteArray(), "CREATE TABLE book1 (id INTEGER)");
    } else if (damage == u"wrong key"_s) {
        // This key differs from the built-in one, and the error is the same Damaged that random
        // bytes give.
        makeDatabase(dbPath(), "x'" + QByteArray(64, 'a') + "'", "CREATE TABLE book3 (id INTEGER)");
    } else if (damage == u"not a diary"_s) {
        // The right key but no diary tables gives NotADiary.
        makeDatabase(dbPath(), DatabaseKey::builtIn().engineText().view(),
            "CREATE TABLE notes (id INTEGER)");
    } else if (damage == u"a folder"_s) {
        // A folder standing at the database path gives Unreadable.
        QVERIFY(QDir().mkpath(dbPath()));
    }
    // A snapshot of the bytes before the store runs; at the end, the file must still match it
    // exactly.
    const QByteArray before = TempAppFolder::readFile(dbPath());

    const auto account = store().readAccount();
    QVERIFY(!account.ok());
    QCOMPARE(int(account.error().kind), kind);
    // The message must name the database path in native separators.
    QVERIFY2(account.error().text().contains(QDir::toNativeSeparators(dbPath())),
        qPrintable(account.error().text()));
    QVERIFY(!store().insertEntry(entry(u"20210101000000"_s)).ok());
    QVERIFY(!store().listEntries(EntryList::all(SortOrder::Ascending)).ok());

    QCOMPARE(TempAppFolder::readFile(dbPath()), before);
    QVERIFY(!QFile::exists(dbPath() + u".new"_s));
}

void DiaryStoreTest::lockedFileIsReported()
{
    QVERIFY(store().insertEntry(entry(u"20200202020202"_s)).ok());
    Sqlite::Connection holder;
    QVERIFY(holder.open(dbPath(), DatabaseKey::builtIn(), false));
    // An exclusive transaction from another connection shuts out the store's reads until it ends.
    QVERIFY(holder.execute("BEGIN EXCLUSIVE"));

    const auto lines = store().listEntries(EntryList::all(SortOrder::Ascending));
    QVERIFY(!lines.ok());
    QCOMPARE(lines.error().kind, StoreError::Kind::Locked);
    QVERIFY(holder.execute("ROLLBACK"));
    // Once the other transaction rolls back, the same list call works again.
    QCOMPARE(store().listEntries(EntryList::all(SortOrder::Ascending))->size(), 1);
}

void DiaryStoreTest::missingSingleRowIsReported()
{
    QVERIFY(store().readAccount().ok());
    {
        Sqlite::Connection connection;
        QVERIFY(connection.open(dbPath(), DatabaseKey::builtIn(), false));
        // book3 and book4 are emptied, so the single rows the store reads are gone.
        QVERIFY(connection.execute("DELETE FROM book3; DELETE FROM book4"));
    }
    // The account read fails as MissingRow and names book3; writing the sort order fails the same
    // way.
    QCOMPARE(store().readAccount().error().kind, StoreError::Kind::MissingRow);
    QVERIFY(store().readAccount().error().text().contains(u"book3"_s));
    QCOMPARE(
        store().writeSortOrder(SortOrder::Ascending).error().kind, StoreError::Kind::MissingRow);
    QCOMPARE(store().readCategories().error().kind, StoreError::Kind::MissingRow);
    // The draft read still works with these rows gone.
    QVERIFY(store().readDraft().ok());
}

QTEST_GUILESS_MAIN(DiaryStoreTest)
#include "tst_DiaryStore.moc"
