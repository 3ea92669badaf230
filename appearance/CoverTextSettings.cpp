/*
 * Applies one cover text's settings to a QLabel key by key, each parsed on its own. Defaults and
 * file values share one loop, which visits the keys in the catalogue's read order and takes each
 * value from a function. After a file is read the label is sized, and a title wider than the frame
 * is shrunk; the file's size is then kept in a dynamic property, so chosenPointSize reports it
 * rather than the shrunk one.
 */
#include "appearance/CoverTextSettings.h"

#include "settings/SettingValue.h"
#include "settings/SettingsCatalogue.h"

#include <QLabel>

#include <functional>

namespace {

namespace Key = SettingsCatalogue::Key;

// Beyond these a damaged file would only ask the font engine and the window for the impossible.
constexpr double largestFontPoints = 2048;
constexpr double farthestPosition = 32767;

// Takes a QFont setter so the four styles share one path; a value that is no flag leaves the font
// untouched.
void applyFlag(QLabel &label, const QString &value, void (QFont::*set)(bool))
{
    if (const std::optional<bool> flag = SettingValue::toBool(value)) {
        QFont font = label.font();
        (font.*set)(*flag);
        label.setFont(font);
    }
}

std::optional<int> position(const QString &value)
{
    const std::optional<double> number = SettingValue::toNumber(value);
    // Not a number or out of range gives nothing, so the label stays where it was; 12.6 rounds to
    // 13.
    if (!number || std::abs(*number) > farthestPosition)
        return std::nullopt;
    return qRound(*number);
}

void applyKey(QLabel &label, const QString &key, const QString &value)
{
    if (key == Key::visible) {
        if (const std::optional<bool> shown = SettingValue::toBool(value))
            label.setVisible(*shown);
    } else if (key == Key::text) {
        // Taken as it stands, an empty value included.
        label.setText(value);
    } else if (key == Key::face) {
        // An empty face keeps the current family.
        if (!value.isEmpty()) {
            QFont font = label.font();
            font.setFamily(value);
            label.setFont(font);
        }
    } else if (key == Key::size) {
        const std::optional<double> points = SettingValue::toNumber(value);
        // Zero, negative or above 2048 points leaves the size as it was.
        if (points && *points > 0 && *points <= largestFontPoints) {
            QFont font = label.font();
            font.setPointSizeF(float(*points));
            label.setFont(font);
        }
    } else if (key == Key::bold) {
        applyFlag(label, value, &QFont::setBold);
    } else if (key == Key::italic) {
        applyFlag(label, value, &QFont::setItalic);
    } else if (key == Key::underline) {
        applyFlag(label, value, &QFont::setUnderline);
    } else if (key == Key::strikeOut) {
        applyFlag(label, value, &QFont::setStrikeOut);
    } else if (key == Key::colour) {
        if (const std::optional<QColor> colour = SettingValue::toColour(value)) {
            QPalette palette = label.palette();
            palette.setColor(QPalette::WindowText, *colour);
            label.setPalette(palette);
        }
    } else if (key == Key::left) {
        if (const std::optional<int> left = position(value))
            label.move(*left, label.y());
    } else if (key == Key::top) {
        if (const std::optional<int> top = position(value))
            label.move(label.x(), *top);
    }
}

void apply(QLabel &label, const std::function<QString(const QString &key)> &valueOf)
{
    for (const QString &key : SettingsCatalogue::coverTextReadOrder())
        applyKey(label, key, valueOf(key));
}

constexpr char chosenSizeProperty[] = "vellumine.chosenPointSize";

// Text widths do not follow the font's size exactly, so the size is tried until the text fits.
void shrinkToEndBefore(QLabel &label, int right)
{
    // At room 0 or less the label starts at or past the edge, and nothing is tried.
    const int room = right - label.x();
    QFont font = label.font();
    // Recorded only when shrinking will happen and before the font changes, so it holds the file's
    // size.
    if (label.width() > room && room > 0)
        label.setProperty(chosenSizeProperty, font.pointSizeF());
    while (label.width() > room && room > 0 && font.pointSizeF() > 1) {
        // Each step drops at least a quarter point, or straight to the proportional size: 20
        // points at 600 wide in 300 of room tries min(19.75, 10) = 10, and never below 1 point.
        font.setPointSizeF(
            qMax(1.0, qMin(font.pointSizeF() - 0.25, font.pointSizeF() * room / label.width())));
        label.setFont(font);
        // The new width is what the next test compares; at 1 point the loop stops even if the text
        // is still too wide.
        label.adjustSize();
    }
}

} // namespace

namespace CoverTextSettings {

void applyDefaults(QLabel &label, const QString &section)
{
    apply(label, [&section](const QString &key) {
        return SettingsCatalogue::entry(section, key).defaultValue;
    });
}

void applyFromFile(QLabel &label, const SettingsFile &settings, const QString &section)
{
    // Cleared first, so a size recorded by an earlier read does not outlive a title that now fits.
    label.setProperty(chosenSizeProperty, QVariant());
    apply(
        label, [&](const QString &key) { return SettingsCatalogue::read(settings, section, key); });
    label.adjustSize();
    if (section == SettingsCatalogue::Section::title)
        shrinkToEndBefore(label, frameRight);
}

qreal chosenPointSize(const QLabel &label)
{
    const QVariant chosen = label.property(chosenSizeProperty);
    // Without a recorded size, the font the label shows is the chosen one.
    return chosen.isValid() ? chosen.toReal() : label.font().pointSizeF();
}

void setChosenFont(QLabel &label, const QFont &font)
{
    // Dropped, since the shown size is now the chosen one.
    label.setProperty(chosenSizeProperty, QVariant());
    label.setFont(font);
    label.adjustSize();
}

} // namespace CoverTextSettings
