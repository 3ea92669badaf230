/*
 * Binds one cover label to its settings section and moves its eleven properties between the label,
 * a CoverItemValues and the settings file. defaults and fallbacks build values from the
 * catalogue's default strings. restore pushes values onto the label, values reads them back, and
 * save writes what values reads. Every font change here goes through setFontProperty, so the size
 * that is read and written is CoverTextSettings' chosen point size, not the label font's own.
 */
#include "designers/CoverItem.h"

#include "appearance/CoverTextSettings.h"
#include "platform/Prompter.h"
#include "settings/SettingValue.h"
#include "settings/SettingsCatalogue.h"
#include "settings/SettingsFile.h"

#include <QFontDatabase>
#include <QLabel>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

namespace Key = SettingsCatalogue::Key;

// The catalogue entry's default as stored text; the helpers below parse it.
QString defaultOf(const QString &section, const QString &key)
{
    return SettingsCatalogue::entry(section, key).defaultValue;
}

bool flagOf(const QString &section, const QString &key)
{
    // A default that does not parse as a boolean counts as false.
    return SettingValue::toBool(defaultOf(section, key)).value_or(false);
}

int positionOf(const QString &section, const QString &key)
{
    // Rounded to the nearest pixel, so a default of 12.6 gives 13; one that does not parse gives
    // 0.
    return qRound(SettingValue::toNumber(defaultOf(section, key)).value_or(0));
}

// A face counts as present when this system has it or a face that stands in for it.
bool faceInstalled(const QString &face)
{
    if (QFontDatabase::hasFamily(face))
        return true;
    // Only substitutes QFont has registered for the name count; an empty list gives false.
    const QStringList substitutes = QFont::substitutes(face);
    return std::any_of(substitutes.cbegin(), substitutes.cend(),
        [](const QString &substitute) { return QFontDatabase::hasFamily(substitute); });
}

} // namespace

CoverItemValues CoverItemValues::defaults(const QString &section)
{
    CoverItemValues values;
    values.visible = flagOf(section, Key::visible);
    values.text = defaultOf(section, Key::text);
    values.face = defaultOf(section, Key::face);
    // Each property has its own fallback for a default that does not parse: size 9, colour black,
    // flags false, positions 0.
    values.size = SettingValue::toNumber(defaultOf(section, Key::size)).value_or(9);
    values.bold = flagOf(section, Key::bold);
    values.italic = flagOf(section, Key::italic);
    values.underline = flagOf(section, Key::underline);
    values.strikeOut = flagOf(section, Key::strikeOut);
    values.colour = SettingValue::toColour(defaultOf(section, Key::colour)).value_or(Qt::black);
    values.left = positionOf(section, Key::left);
    values.top = positionOf(section, Key::top);
    return values;
}

CoverItemValues CoverItemValues::fallbacks(const QString &section)
{
    CoverItemValues values = defaults(section);
    // Only the face and, in the title section, bold differ from defaults; every other property
    // keeps the catalogue's value.
    values.face = u"宋体"_s;
    if (section == SettingsCatalogue::Section::title)
        values.bold = true;
    return values;
}

CoverItem::CoverItem(QLabel &label, QString section)
    : m_label(&label)
    , m_section(std::move(section))
{ }

CoverItemValues CoverItem::values() const
{
    const QFont font = m_label->font();
    // Size comes from the chosen point size rather than the font, the same size setFontProperty
    // starts from, so values and restore agree on it.
    return { !m_label->isHidden(), m_label->text(), font.family(),
        CoverTextSettings::chosenPointSize(*m_label), font.bold(), font.italic(), font.underline(),
        font.strikeOut(), m_label->palette().color(QPalette::WindowText), m_label->x(),
        m_label->y() };
}

void CoverItem::rename(const QString &text)
{
    m_label->setText(text.trimmed());
    // Fits the label to the new text so the old width neither clips nor pads it.
    m_label->adjustSize();
}

void CoverItem::takeFont(const FontChoice &font)
{
    // Underline and strike-out are not set here, so they keep what the label had.
    setFontProperty([&font](QFont &changed) {
        changed.setFamily(font.name);
        changed.setBold(font.bold);
        changed.setItalic(font.italic);
        changed.setPointSizeF(font.pointSize);
    });
}

void CoverItem::setColour(const QColor &colour)
{
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, colour);
    m_label->setPalette(palette);
}

void CoverItem::moveBy(int dx, int dy)
{
    // Relative to where the label is now: at (10, 20), moveBy(-3, 5) puts it at (7, 25).
    m_label->move(m_label->pos() + QPoint(dx, dy));
}

void CoverItem::setShown(bool shown)
{
    m_label->setVisible(shown);
}

bool CoverItem::restore(const CoverItemValues &values, FaceCheck faceCheck)
{
    m_label->setText(values.text);
    setColour(values.colour);
    // A false return leaves the text and colour set above in place but the font, position and
    // visibility as they were.
    if (faceCheck == FaceCheck::Required && !faceInstalled(values.face))
        return false;
    setFontProperty([&values](QFont &font) {
        font.setFamily(values.face);
        font.setPointSizeF(values.size);
        font.setBold(values.bold);
        font.setItalic(values.italic);
        font.setStrikeOut(values.strikeOut);
        font.setUnderline(values.underline);
    });
    m_label->move(values.left, values.top);
    setShown(values.visible);
    return true;
}

bool CoverItem::save(const SettingsFile &settings) const
{
    const CoverItemValues current = values();
    // Keyed by catalogue key so that the catalogue decides the write order, not this list.
    const QHash<QString, QString> written {
        { Key::visible, SettingValue::fromBool(current.visible) },
        { Key::text, current.text },
        { Key::face, current.face },
        { Key::bold, SettingValue::fromBool(current.bold) },
        { Key::italic, SettingValue::fromBool(current.italic) },
        { Key::underline, SettingValue::fromBool(current.underline) },
        { Key::strikeOut, SettingValue::fromBool(current.strikeOut) },
        { Key::size, SettingValue::fromNumber(current.size) },
        { Key::colour, SettingValue::fromColour(current.colour) },
        { Key::left, SettingValue::fromNumber(current.left) },
        { Key::top, SettingValue::fromNumber(current.top) },
    };
    const QStringList &order = SettingsCatalogue::coverTextWriteOrder();
    // all_of stops at the first write that returns false, so later keys are not written.
    return std::all_of(order.cbegin(), order.cend(),
        [&](const QString &key) { return settings.write(m_section, key, written.value(key)); });
}

void CoverItem::setFontProperty(const std::function<void(QFont &)> &change)
{
    QFont font = m_label->font();
    // Starting from the chosen point size means a change that sets no size keeps the chosen one
    // rather than the label font's current size.
    font.setPointSizeF(CoverTextSettings::chosenPointSize(*m_label));
    change(font);
    CoverTextSettings::setChosenFont(*m_label, font);
}
