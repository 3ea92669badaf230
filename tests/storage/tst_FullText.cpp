#include "format/Rtf.h"
#include "storage/DatabaseKey.h"
#include "storage/DiaryMaintenance.h"
#include "storage/DiaryStore.h"
#include "storage/FullText.h"
#include "storage/FullTextIndex.h"
#include "storage/QueryCatalogue.h"
#include "storage/Sqlite.h"
#include "support/TempAppFolder.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <set>

using namespace Qt::Literals::StringLiterals;

namespace {

// A body in RTF as the writer stores it; the part between '[' and ']' is bold.
QByteArray body(const QString &text)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat plain;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bool inBold = false;
    for (const QChar character : text) {
        if (character == u'[' || character == u']') {
            inBold = character == u'[';
            continue;
        }
        cursor.insertText(QString(character), inBold ? bold : plain);
    }
    return Rtf::write(document);
}

EntryRecord entry(
    const QString &key, const QString &title, const QString &text, const QString &weather = u"晴"_s)
{
    const QDateTime moment = QDateTime::fromString(key, u"yyyyMMddHHmmss"_s);
    return { body(text), moment.toString(u"yyyy年MM月dd日"_s), moment.toString(u"HH:mm:ss"_s),
        weather, title, key, QString(), u"0"_s };
}

// Every entry of the list, all its pages, in the list's order.
QStringList keysFound(DiaryStore &store, EntryList list)
{
    QStringList keys;
    for (list.page = 1;; ++list.page) {
        const StoreResult<QList<EntrySummary>> lines = store.listEntries(list);
        if (!lines)
            qFatal("%s", qPrintable(lines.error().text()));
        for (const EntrySummary &line : *lines)
            keys.append(line.key);
        if (lines->size() < contentsPageSize)
            return keys;
    }
}

QStringList search(DiaryStore &store, const QString &word)
{
    return keysFound(store, EntryList::fullText(word, SortOrder::Ascending));
}

#define VELLUMINE_DROP_TITLES_INDEX                                                                \
    "DROP TABLE entry_titles; DROP TRIGGER entry_titles_insert; "                                  \
    "DROP TRIGGER entry_titles_update; DROP TRIGGER entry_titles_delete"

// As a diary from before the indexes, or from before the titles' index.
void dropIndex(
    const QString &path, const char *sql = "DROP TABLE entry_words; " VELLUMINE_DROP_TITLES_INDEX)
{
    Sqlite::Connection connection;
    QVERIFY(connection.open(path, DatabaseKey::builtIn(), false));
    QVERIFY(connection.execute(sql));
}

bool hasIndex(const QString &path)
{
    Sqlite::Connection connection;
    return connection.open(path, DatabaseKey::builtIn(), false)
        && FullTextIndex::tables(connection).complete();
}

// A list's entries with the titles' index and, after the index is dropped, read from every
// title as a diary without it does; the diary gets its index back.
std::pair<QStringList, QStringList> withAndWithoutTitlesIndex(
    DiaryStore &store, const QString &path, const EntryList &list)
{
    const QStringList indexed = keysFound(store, list);
    dropIndex(path, VELLUMINE_DROP_TITLES_INDEX);
    const QStringList read = keysFound(store, list);
    if (!FullTextIndex::build(path, DatabaseKey::builtIn()).ok())
        qFatal("cannot build the titles' index");
    return { indexed, read };
}

} // namespace

class FullTextTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void foldsCaseAndWidthOnly();
    void findsWords_data();
    void findsWords();
    void indexFollowsEveryChange();
    void newestDeletedThenAnotherSaved();
    void refusedQueryIsNotTheFilesFault();
    void compactionAndReencryptionKeepTheIndex();
    void olderBackupGetsItsIndexBuilt();
    void failedBuildLeavesDiary();
    void mergeThatCannotRunIsSkippedAndSaid();
    void indexAgreesWithReadingEveryEntry();
    void titleSearchAgreesWithReadingEveryTitle_data();
    void titleSearchAgreesWithReadingEveryTitle();

private:
    void fillFixture();

    // A diary of 2 100 entries whose titles hold words at known places, made once for the test
    // case; a test that changes it works on a copy.
    std::unique_ptr<TempAppFolder> m_manyTitles;
    std::unique_ptr<TempAppFolder> m_folder;
    std::unique_ptr<DiaryStore> m_store;
};

// More entries than the newest the search reads first, with words in old titles that only the
// titles' index finds without reading every title.
void FullTextTest::initTestCase()
{
    m_manyTitles = std::make_unique<TempAppFolder>();
    const QString path = m_manyTitles->paths().database();
    QVERIFY(DiaryStore(path, DatabaseKey::builtIn()).readAccount().ok());
    dropIndex(path);
    {
        Sqlite::Connection connection;
        QVERIFY(connection.open(path, DatabaseKey::builtIn(), false));
        Sqlite::Transaction transaction(connection, Sqlite::Transaction::Kind::Write);
        for (int i = 0; i < 2100; ++i) {
            const QDateTime moment = QDateTime(QDate(2000, 1, 1), QTime(8, 0)).addDays(i);
            QString title = i % 2 ? u"春天"_s : u"工作"_s;
            if (i == 5 || i == 900 || i == 2098)
                title += u"鲸落"_s;
            if (i >= 40 && i < 70)
                title += u"稀有"_s;
            if (i >= 100 && i < 250)
                title += u"旧时"_s;
            title += i == 3 ? u"ＡＢＣ"_s : i == 4 ? u"Abc"_s : i == 2000 ? u"aBC"_s : QString();
            // Entries sharing a key, as an import can leave them: the key index orders them by
            // date text, title and then the order they were stored in.
            const QString key = moment.toString(u"yyyyMMddHHmmss"_s);
            QVERIFY(Sqlite::Statement(connection,
                "INSERT INTO book1 (rs1, rs2, rs3, rs6, rs7, rs8, rs9, rs10) "
                "VALUES ('', ?1, '08:00:00', '晴', ?2, ?3, '', '0')")
                        .bind(1, moment.toString(u"yyyy年MM月dd日"_s))
                        .bind(2, title)
                        .bind(3, i >= 10 && i < 13 ? u"20000110080000"_s : key)
                        .run());
            if (i >= 10 && i < 13)
                QVERIFY(Sqlite::Statement(connection,
                    "UPDATE book1 SET rs7 = rs7 || '孤星' "
                    "WHERE id = last_insert_rowid()")
                            .run());
        }
        QVERIFY(transaction.commit());
    }
    QVERIFY(FullTextIndex::build(path, DatabaseKey::builtIn()).ok());
}

void FullTextTest::init()
{
    m_folder = std::make_unique<TempAppFolder>();
    m_store = std::make_unique<DiaryStore>(m_folder->paths().database(), DatabaseKey::builtIn());
}

void FullTextTest::fillFixture()
{
    const QList<EntryRecord> entries = {
        entry(u"20260101080000"_s, u"元旦"_s, u"西湖边散步，看见断桥残雪。"_s),
        entry(u"20260102080000"_s, u"读书"_s, u"今天读完了一本书，名叫《湖边》。"_s),
        entry(u"20260103080000"_s, u"旅行"_s, u"我们去了西[湖]和灵隐寺，晚上回杭州"_s),
        entry(u"20260104080000"_s, u"灵隐"_s,
            u"Trip to HangZhou with Anna, it's cold. Room 2026, 50% off_sale"_s),
        entry(u"20260105080000"_s, u"ＡＢＣ"_s, u"全角数字２０２７和ｈａｎｇｚｈｏｕ"_s, u"小雨"_s),
        entry(u"20260106080000"_s, u"平常的一天"_s, u"第一行\n第二行写的是 \"引号\" 和 *星号*"_s),
    };
    for (const EntryRecord &record : entries)
        QVERIFY(m_store->insertEntry(record).ok());
}

void FullTextTest::foldsCaseAndWidthOnly()
{
    QCOMPARE(FullText::folded(u"HangZhou ＡＢｃ２０２６ É"), u"hangzhou abc2026 é"_s);
    // Full-width punctuation and ideographs are themselves.
    QCOMPARE(FullText::folded(u"，。西湖！"), u"，。西湖！"_s);
    QCOMPARE(FullText::occurrences(u"西湖和西湖边", u"西湖"), (QList<qsizetype> { 0, 3 }));
}

void FullTextTest::findsWords_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("keys");
    const QString first = u"20260101080000"_s;
    const QString second = u"20260102080000"_s;
    const QString third = u"20260103080000"_s;
    const QString fourth = u"20260104080000"_s;
    const QString fifth = u"20260105080000"_s;
    const QString sixth = u"20260106080000"_s;
    QTest::newRow("one character at the start of a body")
        << u"西"_s << QStringList { first, third };
    QTest::newRow("one character at the end of a body") << u"州"_s << QStringList { third };
    QTest::newRow("one character in the middle") << u"桥"_s << QStringList { first };
    QTest::newRow("two characters at the start") << u"西湖"_s << QStringList { first, third };
    QTest::newRow("two characters at the end") << u"杭州"_s << QStringList { third };
    QTest::newRow("four characters in the middle") << u"断桥残雪"_s << QStringList { first };
    QTest::newRow("across a format change inside a word") << u"西湖和灵"_s << QStringList { third };
    QTest::newRow("in a title only") << u"元旦"_s << QStringList { first };
    QTest::newRow("title and body") << u"灵隐"_s << QStringList { third, fourth };
    QTest::newRow("weather") << u"小雨"_s << QStringList { fifth };
    QTest::newRow("date text") << u"2026年01月03"_s << QStringList { third };
    QTest::newRow("Latin in mixed case") << u"hangzhou"_s << QStringList { fourth, fifth };
    QTest::newRow("Latin upper case") << u"ANNA"_s << QStringList { fourth };
    QTest::newRow("full-width digits find half-width")
        << u"２０２６"_s << QStringList { first, second, third, fourth, fifth, sixth };
    QTest::newRow("half-width digits find full-width") << u"2027"_s << QStringList { fifth };
    QTest::newRow("full-width Latin title") << u"abc"_s << QStringList { fifth };
    QTest::newRow("apostrophe") << u"it's"_s << QStringList { fourth };
    QTest::newRow("percent") << u"%"_s << QStringList { fourth };
    QTest::newRow("percent in a word") << u"50%"_s << QStringList { fourth };
    QTest::newRow("underscore") << u"f_s"_s << QStringList { fourth };
    QTest::newRow("quotation marks") << u"\"引号\""_s << QStringList { sixth };
    QTest::newRow("asterisk") << u"*星"_s << QStringList { sixth };
    QTest::newRow("one asterisk") << u"*"_s << QStringList { sixth };
    QTest::newRow("blank inside") << u"to Hang"_s << QStringList { fourth };
    QTest::newRow("one Latin letter") << u"Z"_s << QStringList { fourth, fifth };
    QTest::newRow("two Latin letters that go on") << u"ng"_s << QStringList { fourth, fifth };
    QTest::newRow("two Latin letters at the end of a word") << u"ip"_s << QStringList { fourth };
    QTest::newRow("Latin in the middle of a word") << u"ngzho"_s << QStringList { fourth, fifth };
    QTest::newRow("Latin then Chinese") << u"u 的"_s << QStringList {};
    QTest::newRow("digits then Chinese") << u"27和"_s << QStringList { fifth };
    QTest::newRow("not across a line break") << u"行第"_s << QStringList {};
    QTest::newRow("no match") << u"雷峰塔"_s << QStringList {};
    QTest::newRow("no match of a known pair out of order") << u"湖西"_s << QStringList {};
}

void FullTextTest::findsWords()
{
    QFETCH(QString, word);
    QFETCH(QStringList, keys);
    fillFixture();
    QCOMPARE(search(*m_store, word), keys);
    // Without the index every entry is read, and finds the same.
    dropIndex(m_folder->paths().database());
    QCOMPARE(search(*m_store, word), keys);
}

void FullTextTest::indexFollowsEveryChange()
{
    fillFixture();
    EntryRecord changed = entry(u"20260101080000"_s, u"元旦"_s, u"雷峰塔下"_s);
    QVERIFY(*m_store->updateEntry(u"20260101080000"_s, changed));
    QCOMPARE(search(*m_store, u"雷峰塔"_s), QStringList { u"20260101080000"_s });
    QCOMPARE(search(*m_store, u"断桥"_s), QStringList {});
    // A change of key moves the entry in the list.
    changed.key = u"20260201080000"_s;
    QVERIFY(*m_store->updateEntry(u"20260101080000"_s, changed));
    QCOMPARE(search(*m_store, u"雷峰塔"_s), QStringList { u"20260201080000"_s });
    QVERIFY(*m_store->deleteEntry(u"20260201080000"_s));
    QCOMPARE(search(*m_store, u"雷峰塔"_s), QStringList {});
    QCOMPARE(search(*m_store, u"西湖"_s), QStringList { u"20260103080000"_s });
    // Of entries sharing a key, the one changed is the one whose words change.
    QVERIFY(m_store->insertEntry(entry(u"20260103080000"_s, u"又一篇"_s, u"苏堤春晓"_s)).ok());
    QVERIFY(*m_store->updateEntry(
        u"20260103080000"_s, entry(u"20260103080000"_s, u"旅行"_s, u"平湖秋月"_s)));
    QCOMPARE(search(*m_store, u"苏堤"_s), QStringList { u"20260103080000"_s });
    QCOMPARE(search(*m_store, u"平湖秋月"_s), QStringList { u"20260103080000"_s });
    QCOMPARE(search(*m_store, u"灵隐寺"_s), QStringList {});
}

// The engine gives a new entry the id of the newest one deleted before it: the id's words in the
// indexes are the new entry's alone.
void FullTextTest::newestDeletedThenAnotherSaved()
{
    fillFixture();
    QVERIFY(*m_store->deleteEntry(u"20260106080000"_s));
    QVERIFY(m_store->insertEntry(entry(u"20260107080000"_s, u"苏堤"_s, u"三潭印月"_s)).ok());
    for (const QString &word : { u"三潭印月"_s, u"苏堤"_s, u"2026年01月07日"_s })
        QCOMPARE(search(*m_store, word), QStringList { u"20260107080000"_s });
    for (const QString &word : { u"引号"_s, u"平常的一天"_s, u"2026年01月06日"_s, u"星"_s })
        QCOMPARE(search(*m_store, word), QStringList {});
    QCOMPARE(
        keysFound(*m_store, EntryList::search(u"平常"_s, SortOrder::Ascending)), QStringList {});
    QCOMPARE(keysFound(*m_store, EntryList::search(u"苏堤"_s, SortOrder::Ascending)),
        QStringList { u"20260107080000"_s });
}

// Whatever word reaches the index as it is, a query the index refuses says so without naming the
// diary file as damaged; the lists themselves look for the word without what no line holds.
void FullTextTest::refusedQueryIsNotTheFilesFault()
{
    fillFixture();
    const QString path = m_folder->paths().database();
    Sqlite::Connection connection;
    QVERIFY(connection.open(path, DatabaseKey::builtIn(), false));
    Sqlite::Statement query(connection, QueryCatalogue::fullTextIds);
    query.bind(1, FullText::matchExpression(u"西\0湖"_s));
    QCOMPARE(query.step(), Sqlite::Statement::Step::Error);
    const StoreError error = StoreError::fromEngine(path, connection.failure());
    QCOMPARE(error.kind, StoreError::Kind::Query);
    QVERIFY(!error.text().contains(QDir::toNativeSeparators(path)));
    QCOMPARE(
        search(*m_store, u"西\0湖"_s), (QStringList { u"20260101080000"_s, u"20260103080000"_s }));
    // A word longer than a search looks for is looked for by its beginning, so that what it costs
    // stays bounded however long the word.
    const QString sentence = u"西湖边散步"_s.repeated(20) + u"。"_s;
    QVERIFY(m_store->insertEntry(entry(u"20260201080000"_s, u"长"_s, sentence)).ok());
    QCOMPARE(search(*m_store, sentence.repeated(300)), QStringList { u"20260201080000"_s });
}

void FullTextTest::compactionAndReencryptionKeepTheIndex()
{
    fillFixture();
    QVERIFY(*m_store->deleteEntry(u"20260102080000"_s));
    const QString path = m_folder->paths().database();
    QVERIFY(DiaryMaintenance(path, DatabaseKey::builtIn()).compact().ok());
    QVERIFY(hasIndex(path));
    QCOMPARE(search(*m_store, u"湖边"_s), QStringList { u"20260101080000"_s });
    DatabaseKey::Raw raw {};
    raw.fill(7);
    const DatabaseKey other(raw, DatabaseKey::Salt {});
    QVERIFY(DiaryMaintenance(path, DatabaseKey::builtIn()).reencrypt(other).ok());
    DiaryStore reopened(path, other);
    QCOMPARE(
        search(reopened, u"西湖"_s), (QStringList { u"20260101080000"_s, u"20260103080000"_s }));
    QVERIFY(reopened.insertEntry(entry(u"20260301080000"_s, u"新"_s, u"三潭印月"_s)).ok());
    QCOMPARE(search(reopened, u"印月"_s), QStringList { u"20260301080000"_s });
}

void FullTextTest::olderBackupGetsItsIndexBuilt()
{
    fillFixture();
    const QString path = m_folder->paths().database();
    const QString backup = path + u".older"_s;
    QVERIFY(QFile::copy(path, backup));
    dropIndex(backup);
    QVERIFY(m_store->insertEntry(entry(u"20260301080000"_s, u"新"_s, u"三潭印月"_s)).ok());
    QVERIFY(DiaryMaintenance(path, DatabaseKey::builtIn())
                .restore(backup, DatabaseKey::builtIn())
                .ok());
    QVERIFY(!hasIndex(path));
    // Until the index is built the search reads the entries themselves.
    QCOMPARE(search(*m_store, u"印月"_s), QStringList {});
    QCOMPARE(search(*m_store, u"杭州"_s), QStringList { u"20260103080000"_s });
    QList<qint64> reported;
    QVERIFY(FullTextIndex::build(path, DatabaseKey::builtIn(), [&](qint64 done, qint64 total) {
        QCOMPARE(total, 6);
        reported.append(done);
    }).ok());
    QCOMPARE(reported, (QList<qint64> { 1, 2, 3, 4, 5, 6 }));
    QVERIFY(hasIndex(path));
    QCOMPARE(search(*m_store, u"杭州"_s), QStringList { u"20260103080000"_s });
    // Built once: a second build changes nothing.
    QVERIFY(FullTextIndex::build(path, DatabaseKey::builtIn()).ok());
    QCOMPARE(
        search(*m_store, u"西湖"_s), (QStringList { u"20260101080000"_s, u"20260103080000"_s }));
}

void FullTextTest::failedBuildLeavesDiary()
{
    fillFixture();
    const QString path = m_folder->paths().database();
    dropIndex(path);
    const QByteArray before = TempAppFolder::readFile(path);
    // Another connection holds a write lock the whole time the build would wait for it.
    Sqlite::Connection writer;
    QVERIFY(writer.open(path, DatabaseKey::builtIn(), false));
    QVERIFY(writer.execute("BEGIN IMMEDIATE"));
    const StoreStatus built = FullTextIndex::build(path, DatabaseKey::builtIn());
    QVERIFY(!built.ok());
    QVERIFY(writer.execute("ROLLBACK"));
    QCOMPARE(TempAppFolder::readFile(path), before);
    QCOMPARE(search(*m_store, u"杭州"_s), QStringList { u"20260103080000"_s });
}

// The merge of the index's parts reports failing to start as a build does, and a compaction goes
// on without it and says so.
void FullTextTest::mergeThatCannotRunIsSkippedAndSaid()
{
    fillFixture();
    const QString path = m_folder->paths().database();
    {
        Sqlite::Connection writer;
        QVERIFY(writer.open(path, DatabaseKey::builtIn(), false));
        QVERIFY(writer.execute("BEGIN IMMEDIATE"));
        const std::optional<StoreError> merged
            = FullTextIndex::optimize(path, DatabaseKey::builtIn());
        QVERIFY(merged);
        QCOMPARE(merged->kind, StoreError::Kind::Locked);
        QVERIFY(writer.execute("ROLLBACK"));
    }
    QVERIFY(!FullTextIndex::optimize(path, DatabaseKey::builtIn()));
    // An index the merge cannot work on, as a damaged one: the copy keeps it as it is.
    dropIndex(path, "DROP TABLE entry_words; CREATE TABLE entry_words (docid INTEGER)");
    std::optional<StoreError> skipped;
    QVERIFY(DiaryMaintenance(path, DatabaseKey::builtIn()).compact({}, &skipped).ok());
    QVERIFY(skipped);
    QCOMPARE(keysFound(*m_store, EntryList::all(SortOrder::Ascending)).size(), 6);
}

// Hundreds of words taken from the entries themselves, found through the index, against a
// reading of every entry's text: any difference is a fault of the index.
void FullTextTest::indexAgreesWithReadingEveryEntry()
{
    QRandomGenerator random(1969);
    const QString alphabet = u"天地人和西湖山水日月abcAB１2abab ，。"_s;
    const auto text = [&](int length) {
        QString made;
        for (int i = 0; i < length; ++i)
            made += alphabet[random.bounded(alphabet.size())];
        return made;
    };
    QList<EntryRecord> entries;
    QStringList texts;
    for (int i = 0; i < 120; ++i) {
        const QString key
            = QDateTime(QDate(2020, 1, 1), QTime(8, 0)).addDays(i).toString(u"yyyyMMddHHmmss"_s);
        QString written = text(random.bounded(1, 60));
        if (random.bounded(4) == 0)
            written.insert(random.bounded(written.size()), u'\n');
        entries.append(entry(key, text(random.bounded(0, 6)), written, text(random.bounded(0, 3))));
        QVERIFY(m_store->insertEntry(entries.last()).ok());
    }
    // Some entries change and some go, as they do over the years.
    for (int i = 0; i < 120; i += 7) {
        entries[i].body = body(text(random.bounded(1, 40)));
        QVERIFY(*m_store->updateEntry(entries[i].key, entries[i]));
    }
    for (int i = 3; i < 120; i += 11)
        QVERIFY(*m_store->deleteEntry(entries[i].key));
    for (int i = 3; i < 120; i += 11)
        entries[i].key.clear();

    QStringList bodyTexts;
    for (const EntryRecord &written : entries)
        bodyTexts.append(FullText::bodyText(written.body));
    for (int query = 0; query < 400; ++query) {
        const qsizetype sourceIndex = random.bounded(entries.size());
        const EntryRecord &source = entries[sourceIndex];
        const QString &sourceText = bodyTexts[sourceIndex];
        if (source.key.isEmpty() || sourceText.isEmpty())
            continue;
        const int start = random.bounded(sourceText.size());
        const QString word = sourceText.mid(start, random.bounded(1, 6)).trimmed();
        // The search box holds one line.
        if (word.isEmpty() || word.contains(u'\n'))
            continue;
        QStringList expected;
        for (qsizetype index = 0; index < entries.size(); ++index) {
            const EntryRecord &candidate = entries[index];
            if (candidate.key.isEmpty())
                continue;
            const bool found = FullText::contains(bodyTexts[index], word)
                || FullText::contains(candidate.date, word)
                || FullText::contains(candidate.weather, word)
                || FullText::contains(candidate.title, word);
            if (found)
                expected.append(candidate.key);
        }
        QVERIFY2(search(*m_store, word) == expected, qPrintable(u"word “%1”"_s.arg(word)));
    }
}

void FullTextTest::titleSearchAgreesWithReadingEveryTitle_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("count");
    // Whether the titles' index narrows the newest first list down to a few entries.
    QTest::addColumn<bool>("narrowed");
    QTest::newRow("rare, old and among the newest") << u"鲸落"_s << 3 << true;
    QTest::newRow("rare, sharing a key") << u"孤星"_s << 3 << true;
    QTest::newRow("two pages of old entries") << u"稀有"_s << 30 << true;
    QTest::newRow("more old entries than the index narrows down to") << u"旧时"_s << 150 << false;
    QTest::newRow("in many titles") << u"春天"_s << 1050 << false;
    QTest::newRow("old dates, digits not narrowed down") << u"2000年01月"_s << 31 << false;
    QTest::newRow("ASCII case folded, full width not") << u"abc"_s << 2 << true;
    QTest::newRow("one character") << u"鲸"_s << 3 << true;
    QTest::newRow("one Latin letter, not narrowed down") << u"a"_s << 2 << false;
    QTest::newRow("nowhere") << u"雷峰塔"_s << 0 << true;
}

// Whatever way a page is found among the many titles, it is the page that reading every title
// gives, in either order and after changes.
void FullTextTest::titleSearchAgreesWithReadingEveryTitle()
{
    QFETCH(QString, word);
    QFETCH(int, count);
    QFETCH(bool, narrowed);
    const QString path = m_folder->paths().database();
    QVERIFY(QFile::copy(m_manyTitles->paths().database(), path));

    const auto check = [&](int expectedCount) {
        for (const SortOrder order : { SortOrder::Descending, SortOrder::Ascending }) {
            const auto [indexed, read]
                = withAndWithoutTitlesIndex(*m_store, path, EntryList::search(word, order));
            QCOMPARE(indexed, read);
            QCOMPARE(indexed.size(), expectedCount);
        }
    };
    check(count);
    keysFound(*m_store, EntryList::search(word, SortOrder::Descending));
    QCOMPARE(
        m_store->currentQuery() == QString::fromUtf8(QueryCatalogue::titleCandidates), narrowed);
    // The index follows the titles as they change, lose the word and go.
    const QString oldest = u"20000101080000"_s;
    EntryRecord changed = m_store->findEntry(oldest)->value();
    changed.title = word;
    QVERIFY(*m_store->updateEntry(oldest, changed));
    const bool oldestHeld
        = keysFound(*m_store, EntryList::search(word, SortOrder::Ascending)).contains(oldest);
    QVERIFY(*m_store->deleteEntry(u"20000106080000"_s));
    changed.key = u"19991231080000"_s;
    changed.date = u"1999年12月31日"_s;
    QVERIFY(m_store->insertEntry(changed).ok());
    const QStringList after = keysFound(*m_store, EntryList::search(word, SortOrder::Ascending));
    QCOMPARE(after.contains(changed.key), oldestHeld);
    check(int(after.size()));
}

QTEST_GUILESS_MAIN(FullTextTest)
#include "tst_FullText.moc"
