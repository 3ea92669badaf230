#pragma once

#include <QColor>
#include <QString>

#include <optional>

// The value forms of the settings file. A reader gets nothing back for text that does not
// convert, so the caller can keep what it had for that one property.
namespace SettingValue {

std::optional<bool> toBool(const QString &text);
std::optional<double> toNumber(const QString &text);
std::optional<QColor> toColour(const QString &text);

QString fromBool(bool value);
QString fromNumber(double value);
QString fromColour(const QColor &colour);

// red + 256 × green + 65536 × blue, the form colours take in settings.
qint32 colourValue(const QColor &colour);

} // namespace SettingValue
