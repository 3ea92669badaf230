#include "format/Gbk.h"
#include "settings/IniDocument.h"
#include "settings/SettingValue.h"
#include "settings/SettingsFile.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {

// Names the program itself writes: letters, digits and a few Chinese characters, all of which
// survive the trip through GBK, so a name read back must be the name written.
QString fuzzedName(FuzzedDataProvider &data)
{
    static const QString alphabet = u"abcXYZ019_日记名著出版打开退出"_s;
    QString name;
    const auto length = data.ConsumeIntegralInRange<int>(1, 6);
    for (int i = 0; i < length; ++i)
        name += alphabet[data.ConsumeIntegralInRange<qsizetype>(0, alphabet.size() - 1)];
    return name;
}

// A value as a settings write stores it: no line breaks, nothing that reading strips away.
QByteArray fuzzedValue(FuzzedDataProvider &data)
{
    QByteArray value = QByteArray::fromStdString(data.ConsumeRandomLengthString(300));
    value.replace('\r', ' ').replace('\n', ' ');
    value = value.trimmed();
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')
        && value.back() == value.front())
        value.prepend('x');
    return value;
}

void convert(const QByteArray &value)
{
    const QString text = Gbk::decode(Gbk::truncated(value, SettingsFile::maxValueBytes));
    SettingValue::toBool(text);
    SettingValue::toNumber(text);
    SettingValue::toColour(text);
}

} // namespace

// Whatever the file holds, reading must not crash, a key written must read back as written, and
// a write must leave every other key as it was.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    FuzzedDataProvider data(bytes, size);
    const QString section = fuzzedName(data);
    const QString key = fuzzedName(data);
    const QString otherSection = fuzzedName(data);
    const QString otherKey = fuzzedName(data);
    const QByteArray value = fuzzedValue(data);
    const std::string rest = data.ConsumeRemainingBytesAsString();

    IniDocument document = IniDocument::parse(QByteArray::fromStdString(rest));
    const std::optional<QByteArray> otherBefore = document.value(otherSection, otherKey);
    if (otherBefore)
        convert(*otherBefore);

    document.setValue(section, key, value);
    const IniDocument reread = IniDocument::parse(document.toBytes());
    if (reread.value(section, key) != value)
        std::abort();
    const bool sameKey = section.compare(otherSection, Qt::CaseInsensitive) == 0
        && key.compare(otherKey, Qt::CaseInsensitive) == 0;
    if (!sameKey && reread.value(otherSection, otherKey) != otherBefore)
        std::abort();
    return 0;
}
