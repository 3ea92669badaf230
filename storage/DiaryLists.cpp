#include "storage/DiaryLists.h"

#include "storage/FullText.h"
#include "storage/ListPage.h"
#include "storage/QueryCatalogue.h"
#include "storage/SearchMatch.h"
#include "storage/Sqlite.h"
#include "storage/StoreOperation.h"

#include <algorithm>
#include <limits>

using Sqlite::Statement;
using Sqlite::Transaction;

namespace DiaryLists {

namespace {

// Past this many entries that a search's index finds, putting them in order here costs more than
// walking the key index, which stops at the end of the page.
constexpr std::size_t fewCandidates = 100;

// The page of the list among the entries of the ids, put in order from their lines in the titles'
// index; nothing when the engine fails.
std::optional<QList<EntrySummary>> linesOf(
    Sqlite::Connection &connection, const std::vector<qint64> &ids, const EntryList &list)
{
    Statement line(connection, QueryCatalogue::titleLine);
    std::vector<OrderedLine> lines;
    for (const qint64 id : ids) {
        switch (line.reset().bind(1, id).step()) {
        case Statement::Step::Row:
            lines.push_back({ line.bytes(0), line.bytes(1), line.bytes(2), id });
            break;
        case Statement::Step::Done:
            break;
        case Statement::Step::Error:
            return std::nullopt;
        }
    }
    return listPage(std::move(lines), list);
}

// The page of the list among the entries of the ids (sorted), in the key index's order; nothing
// when the engine fails.
std::optional<QList<EntrySummary>> pickFromKeyIndex(
    Sqlite::Connection &connection, const std::vector<qint64> &ids, const EntryList &list)
{
    Statement walk(connection,
        list.order == SortOrder::Ascending ? QueryCatalogue::linesAscending
                                           : QueryCatalogue::linesDescending);
    qint64 toSkip = list.entriesBefore();
    QList<EntrySummary> page;
    Statement::Step step = Statement::Step::Done;
    while (page.size() < contentsPageSize && (step = walk.step()) == Statement::Step::Row) {
        if (!std::binary_search(ids.begin(), ids.end(), walk.integer(3)) || toSkip-- > 0)
            continue;
        page.append({ walk.text(0), walk.text(1), walk.text(2) });
    }
    if (step == Statement::Step::Error)
        return std::nullopt;
    return page;
}

// One contents page of the list by the query, value bound as its ?1 where it has one.
StoreResult<QList<EntrySummary>> readList(DiaryStore &store, const QueryCatalogue::ListQuery &query,
    const EntryList &list, const QByteArray &value)
{
    StoreOperation op(store, Transaction::Kind::Read, query.statement(list.order));
    if (op.failed())
        return op.error();
    Statement &statement = op.statement();
    if (query.bindsValue)
        statement.bind(1, value);
    statement.bind(2, qint64(contentsPageSize)).bind(3, list.entriesBefore());
    QList<EntrySummary> lines;
    Statement::Step step;
    while ((step = statement.step()) == Statement::Step::Row)
        lines.append({ statement.text(0), statement.text(1), statement.text(2) });
    if (step == Statement::Step::Error || !op.commit())
        return op.error();
    return lines;
}

// The page of a title search from the entries the titles' index narrows the word down to;
// nothing when they are more than a few or the diary lacks the index.
StoreResult<std::optional<QList<EntrySummary>>> readFewTitleMatches(
    DiaryStore &store, const EntryList &list)
{
    const StoreResult<FullTextIndex::Tables> indexes = searchIndexes(store);
    if (!indexes)
        return indexes.error();
    if (!indexes->titles)
        return std::optional<QList<EntrySummary>>();
    StoreOperation op(store, Transaction::Kind::Read, QueryCatalogue::titleCandidates);
    if (op.failed())
        return op.error();
    Statement &candidates = op.statement();
    candidates.bind(1, FullText::matchExpression(list.value)).bind(2, qint64(fewCandidates) + 1);
    // The index folds more than the search does (full-width letters, case beyond ASCII): each
    // candidate is held against the word as the search compares it.
    const SearchMatch::Word word(list.value.toStdString());
    const auto holdsWord = [&word](const QByteArray &text) {
        return word.isIn(std::string_view(text.constData(), size_t(text.size())));
    };
    std::vector<OrderedLine> matches;
    std::size_t found = 0;
    Statement::Step step;
    while ((step = candidates.step()) == Statement::Step::Row) {
        ++found;
        OrderedLine line { candidates.bytes(0), candidates.bytes(1), candidates.bytes(2),
            candidates.integer(3) };
        if (holdsWord(line.date) || holdsWord(line.title))
            matches.push_back(std::move(line));
    }
    if (step == Statement::Step::Error || !op.commit())
        return op.error();
    if (found > fewCandidates)
        return std::optional<QList<EntrySummary>>();
    return std::optional(listPage(std::move(matches), list));
}

// A word in many titles fills the page among the nearest entries; the titles' index narrows a
// rarer one down to the few entries that may hold it; the rest walk the key index.
StoreResult<QList<EntrySummary>> searchTitles(DiaryStore &store, const EntryList &list)
{
    const QByteArray word = list.value.toUtf8();
    // A Latin letter alone would be looked for as the beginning of thousands of the index's
    // tokens, and digits are in every date, so that the index would read most dates for a word
    // with them.
    const QList<uint> characters = list.value.toUcs4();
    const bool narrowable = !characters.isEmpty() && !FullText::readsFasterThanIndexed(list.value)
        && std::none_of(characters.begin(), characters.end(),
            [](uint character) { return QChar::isDigit(char32_t(character)); });
    if (narrowable) {
        StoreResult<QList<EntrySummary>> nearest
            = readList(store, QueryCatalogue::searchNearestQuery(), list, word);
        if (!nearest || nearest->size() == contentsPageSize)
            return nearest;
        const StoreResult<std::optional<QList<EntrySummary>>> few
            = readFewTitleMatches(store, list);
        if (!few)
            return few.error();
        if (*few)
            return **few;
    }
    return readList(store, QueryCatalogue::listQuery(list.kind), list, word);
}

StoreResult<QList<EntrySummary>> searchEverywhere(DiaryStore &store, const EntryList &list)
{
    if (FullText::readsFasterThanIndexed(list.value)) {
        StoreResult<QList<EntrySummary>> nearest
            = readList(store, QueryCatalogue::fullTextNearestQuery(), list, list.value.toUtf8());
        if (!nearest || nearest->size() == contentsPageSize)
            return nearest;
    }
    const StoreResult<FullTextIndex::Tables> indexes = searchIndexes(store);
    if (!indexes)
        return indexes.error();
    if (!indexes->words)
        return readList(store, QueryCatalogue::listQuery(list.kind), list, list.value.toUtf8());
    // The index's answer is exact and read once: a few entries are put in order from their lines,
    // more are picked out of the key index in the list's order.
    StoreOperation op(store, Transaction::Kind::Read, QueryCatalogue::fullTextIds);
    if (op.failed())
        return op.error();
    op.statement().bind(1, FullText::matchExpression(list.value));
    std::vector<qint64> ids;
    Statement::Step step;
    while ((step = op.statement().step()) == Statement::Step::Row)
        ids.push_back(op.statement().integer(0));
    if (step == Statement::Step::Error)
        return op.error();
    std::sort(ids.begin(), ids.end());
    const std::optional<QList<EntrySummary>> page = indexes->titles && ids.size() <= fewCandidates
        ? linesOf(op.connection(), ids, list)
        : pickFromKeyIndex(op.connection(), ids, list);
    if (!page || !op.commit())
        return op.error();
    return *page;
}

// The list's word as a search looks for it, whoever made the list: the word's length sets what a
// search costs, and the index cannot take every character.
StoreResult<QList<EntrySummary>> search(DiaryStore &store, const EntryList &list)
{
    EntryList searched = list;
    searched.value = EntryList::searchWord(list.value);
    return list.kind == EntryList::Kind::Search ? searchTitles(store, searched)
                                                : searchEverywhere(store, searched);
}

} // namespace

StoreResult<QList<EntrySummary>> read(DiaryStore &store, const EntryList &list)
{
    switch (list.kind) {
    case EntryList::Kind::Search:
    case EntryList::Kind::FullText:
        return search(store, list);
    case EntryList::Kind::Frequent:
    case EntryList::Kind::All:
    case EntryList::Kind::Uncategorised:
    case EntryList::Kind::Category:
    case EntryList::Kind::OnThisDay:
    case EntryList::Kind::Day:
        break;
    }
    return readList(store, QueryCatalogue::listQuery(list.kind), list, list.value.toUtf8());
}

StoreResult<QList<EntrySummary>> walk(DiaryStore &store, EntryWalk &walk, int count)
{
    StoreOperation op(store, Transaction::Kind::Read,
        QueryCatalogue::walkQuery(walk.filter).statement(walk.order));
    if (op.failed())
        return op.error();
    // Above every key, which are digits, and every key that begins with a day's digits.
    const QString end = QString::fromUtf16(u"\U0010FFFF");
    const bool ascending = walk.order == SortOrder::Ascending;
    const EntryWalk::Position start = walk.after.value_or(ascending
            ? EntryWalk::Position { QString(), std::numeric_limits<qint64>::min() }
            : EntryWalk::Position { end, std::numeric_limits<qint64>::max() });
    QString first = walk.from.isValid() ? walk.from.toString(u"yyyyMMdd") : QString();
    QString last = walk.to.isValid() ? walk.to.toString(u"yyyyMMdd") + end : end;
    // A page goes on from the last one's key, which is then its own end of the range.
    if (walk.after)
        (ascending ? first : last) = walk.after->key;
    Statement &statement = op.statement();
    statement.bind(1, walk.category)
        .bind(2, first)
        .bind(3, last)
        .bind(4, start.key)
        .bind(5, start.id)
        .bind(6, qint64(count));
    QList<EntrySummary> lines;
    Statement::Step step;
    while ((step = statement.step()) == Statement::Step::Row) {
        lines.append({ statement.text(0), statement.text(1), statement.text(2) });
        walk.after = EntryWalk::Position { statement.text(2), statement.integer(3) };
    }
    if (step == Statement::Step::Error || !op.commit())
        return op.error();
    return lines;
}

StoreResult<QMap<QDate, int>> entriesPerDay(DiaryStore &store, QDate first, QDate last)
{
    StoreOperation op(store, Transaction::Kind::Read, QueryCatalogue::entriesPerDay);
    if (op.failed())
        return op.error();
    const auto keyOf = [](QDate date) { return date.toString(u"yyyyMMdd"); };
    op.statement().bind(1, keyOf(first)).bind(2, keyOf(last.addDays(1)));
    QMap<QDate, int> counts;
    Statement::Step step;
    while ((step = op.statement().step()) == Statement::Step::Row) {
        // A key another program wrote need not name a day that exists.
        const QDate day = QDate::fromString(op.statement().text(0), u"yyyyMMdd");
        if (day.isValid())
            counts.insert(day, int(op.statement().integer(1)));
    }
    if (step == Statement::Step::Error || !op.commit())
        return op.error();
    return counts;
}

StoreResult<std::optional<std::array<qint64, 12>>> charactersPerMonth(DiaryStore &store, int year)
{
    StoreOperation op(store, Transaction::Kind::Read, QueryCatalogue::searchTables);
    if (op.failed())
        return op.error();
    FullTextIndex::Tables tables;
    Statement::Step listed;
    while ((listed = op.statement().step()) == Statement::Step::Row)
        FullTextIndex::note(tables, op.statement().text(0));
    if (listed == Statement::Step::Error)
        return op.error();
    if (!tables.sizes)
        return std::optional<std::array<qint64, 12>>();
    op.runs(QueryCatalogue::charactersPerMonth);
    Statement months(op.connection(), QueryCatalogue::charactersPerMonth);
    months.bind(1, QString::number(year * 10000 + 101))
        .bind(2, QString::number((year + 1) * 10000 + 101));
    std::array<qint64, 12> characters {};
    Statement::Step step;
    while ((step = months.step()) == Statement::Step::Row) {
        const int month = months.text(0).toInt();
        if (month >= 1 && month <= 12)
            characters[month - 1] = months.integer(1);
    }
    if (step == Statement::Step::Error || !op.commit())
        return op.error();
    return std::optional(characters);
}

StoreResult<FullTextIndex::Tables> searchIndexes(DiaryStore &store)
{
    StoreOperation op(store, Transaction::Kind::Read, QueryCatalogue::searchTables);
    if (op.failed())
        return op.error();
    FullTextIndex::Tables indexes;
    Statement::Step step;
    while ((step = op.statement().step()) == Statement::Step::Row)
        FullTextIndex::note(indexes, op.statement().text(0));
    if (step == Statement::Step::Error || !op.commit())
        return op.error();
    return indexes;
}

} // namespace DiaryLists
