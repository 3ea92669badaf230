/*
 * Converts between the settings file's text forms and bool, double and QColor; each reader trims
 * blanks and returns nothing for text it cannot convert, and each writer produces text its reader
 * accepts.
 */
#include "settings/SettingValue.h"

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace SettingValue {

std::optional<bool> toBool(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(u"True"_s, Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(u"False"_s, Qt::CaseInsensitive) == 0)
        return false;
    // Any other number counts: "2" is true, "0.0" false, and "yes" gives nothing.
    if (const std::optional<double> number = toNumber(trimmed))
        return *number != 0;
    return std::nullopt;
}

std::optional<double> toNumber(const QString &text)
{
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    // NaN and infinities are refused, so they never reach a setting.
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

std::optional<QColor> toColour(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok || value < std::numeric_limits<qint32>::min()
        || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    // Only the low three bytes carry the colour; a system colour flag above them is not used.
    const auto bits = static_cast<quint32>(static_cast<qint32>(value));
    return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));
}

QString fromBool(bool value)
{
    return value ? u"True"_s : u"False"_s;
}

QString fromNumber(double value)
{
    // Seven significant digits: 21.75 stays "21.75", and 1/3 becomes "0.3333333".
    return QString::number(value, 'g', 7);
}

qint32 colourValue(const QColor &colour)
{
    return colour.red() + 256 * colour.green() + 65536 * colour.blue();
}

QString fromColour(const QColor &colour)
{
    return QString::number(colourValue(colour));
}

} // namespace SettingValue
