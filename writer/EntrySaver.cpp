/*
 * Turns a save request into one DiaryStore call. saveEntry refuses an empty body and picks the
 * mode from the button caption. It sends New to insertNow, which stamps the clock's time, and
 * sends Modify and Past to storeTyped, which validates the typed date and time first. Store
 * failures and a modified entry that no longer exists come back as Refused with a message.
 */
#include "writer/EntrySaver.h"

#include "platform/Clock.h"
#include "storage/DiaryStore.h"
#include "writer/WriterFields.h"
#include "writer/WriterMode.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

QString withoutMarks(QString text, const QString &marks)
{
    // Every occurrence of a mark is removed wherever it stands, so 2007年03月05日 gives 20070305.
    text.removeIf([&marks](QChar c) { return marks.contains(c); });
    return text;
}

bool allDigits(const QString &text)
{
    // Only ASCII 0 to 9 pass; full-width or other Unicode digits fail.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

EntryRecord recordOf(
    const WriterFields &fields, const QString &date, const QString &time, const QString &key)
{
    // Weather and title are stored trimmed, body and category as given, and frequent as the text 1
    // or 0.
    return { fields.body, date, time, fields.weather.trimmed(), fields.title.trimmed(), key,
        fields.category, fields.frequent ? u"1"_s : u"0"_s };
}

SaveResult refused(const QString &message)
{
    return { SaveResult::Kind::Refused, message };
}

SaveResult stored(const StoreStatus &status)
{
    // A failed store status becomes a refusal carrying the store's error text.
    if (!status)
        return refused(status.error().text());
    return { SaveResult::Kind::Saved, QString() };
}

} // namespace

std::optional<EntryDateTime> validateDateTime(const QString &date, const QString &time)
{
    const QString trimmedDate = date.trimmed();
    const QString trimmedTime = time.trimmed();
    const QString dateDigits = withoutMarks(trimmedDate, u"年月日"_s);
    const QString timeDigits = withoutMarks(trimmedTime, u":"_s);
    // Only decimal digits count as a number: a key with any other character would sort among
    // the dates wrongly.
    if (dateDigits.size() != 8 || timeDigits.size() != 6 || !allDigits(dateDigits + timeDigits))
        return std::nullopt;
    // The key is the date digits followed by the time digits, the same 14-digit form insertNow
    // builds from the clock.
    return EntryDateTime { trimmedDate, trimmedTime, dateDigits + timeDigits };
}

EntrySaver::EntrySaver(DiaryStore &store, const Clock &clock)
    : m_store(store)
    , m_clock(clock)
{ }

QString EntrySaver::emptyBodyMessage()
{
    return u"正文不允许为空"_s;
}

QString EntrySaver::badDateTimeMessage()
{
    return u"时间填写错误"_s;
}

QString EntrySaver::missingEntryMessage()
{
    return u"要修改的日记已不在日记本中，修改没有保存；正文仍留在窗口里，可以先“暂存”。"_s;
}

SaveResult EntrySaver::saveEntry(const QString &caption, const QString &entryKey,
    const QString &plainText, const WriterFields &fields)
{
    // Emptiness is judged on the plain text the caller passes, not on fields.body.
    if (plainText.isEmpty())
        return refused(emptyBodyMessage());
    const std::optional<WriterMode> mode = writerModeOf(caption);
    if (!mode)
        return { SaveResult::Kind::Ignored, QString() };
    switch (*mode) {
    case WriterMode::New:
        return insertNow(fields);
    case WriterMode::Modify:
        return storeTyped(entryKey, fields);
    case WriterMode::Past:
        return storeTyped(std::nullopt, fields);
    }
    // Reached only for a WriterMode value outside the listed cases.
    return { SaveResult::Kind::Ignored, QString() };
}

SaveResult EntrySaver::insertNow(const WriterFields &fields)
{
    // One reading, so that the date, the time and the key never straddle a second.
    const QDateTime now = m_clock.now();
    // Zero-padded forms match what validateDateTime accepts, e.g. 2007年03月05日, 08:00:00 and key
    // 20070305080000.
    return stored(m_store.insertEntry(recordOf(fields, now.toString(u"yyyy年MM月dd日"_s),
        now.toString(u"hh:mm:ss"_s), now.toString(u"yyyyMMddhhmmss"_s))));
}

SaveResult EntrySaver::storeTyped(
    const std::optional<QString> &replacedKey, const WriterFields &fields)
{
    const std::optional<EntryDateTime> typed = validateDateTime(fields.date, fields.time);
    if (!typed)
        return refused(badDateTimeMessage());
    const EntryRecord record = recordOf(fields, typed->date, typed->time, typed->key);
    // A past-dated save has no key to replace, so it inserts a new row.
    if (!replacedKey)
        return stored(m_store.insertEntry(record));
    const StoreResult<bool> updated = m_store.updateEntry(*replacedKey, record);
    // A store failure and a missing row are told apart here so that the missing-entry message can
    // tell the user the text is still in the window.
    if (!updated)
        return refused(updated.error().text());
    if (!*updated)
        return refused(missingEntryMessage());
    return { SaveResult::Kind::Saved, QString() };
}
