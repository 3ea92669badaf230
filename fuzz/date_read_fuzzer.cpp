#include "reader/LunarCalendar.h"
#include "writer/EntrySaver.h"

#include <QDate>

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdlib>

namespace {

QString fuzzedText(FuzzedDataProvider &data)
{
    return QString::fromUtf8(QByteArray::fromStdString(data.ConsumeRandomLengthString(64)));
}

bool allDigits(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
}

} // namespace

// A stored or typed date and time of any shape must neither crash the reader nor the save, the
// date line always begins with the text as stored, and a key is always the fourteen digits.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    FuzzedDataProvider data(bytes, size);
    const QString stored = fuzzedText(data);
    if (!entryDateLine(stored).startsWith(stored))
        std::abort();

    const QString date = fuzzedText(data);
    const QString time = fuzzedText(data);
    if (const std::optional<EntryDateTime> typed = validateDateTime(date, time)) {
        if (typed->key.size() != 14 || !allDigits(typed->key))
            std::abort();
    }

    const int year = data.ConsumeIntegral<int>();
    const int month = data.ConsumeIntegral<int>();
    const int day = data.ConsumeIntegral<int>();
    const QDate gregorian(year, month, day);
    const bool covered
        = gregorian.isValid() && gregorian >= QDate(1921, 2, 8) && gregorian <= QDate(2100, 2, 8);
    if (LunarCalendar::lunarText(year, month, day).isEmpty() == covered)
        std::abort();
    return 0;
}
