/*
 * Loads and saves the writer's default font in the settings catalogue's default-font section. read
 * takes each key through SettingsCatalogue::read and turns the colour text into a QColor. write
 * stores the four values one key at a time, and the && chain leaves the later keys with their old
 * values once a write fails.
 */
#include "writer/DefaultFont.h"

#include "settings/SettingValue.h"
#include "settings/SettingsCatalogue.h"
#include "settings/SettingsFile.h"

namespace Section = SettingsCatalogue::Section;
namespace Key = SettingsCatalogue::Key;

DefaultFont DefaultFont::read(const SettingsFile &settings)
{
    const auto value = [&settings](const QString &key) {
        return SettingsCatalogue::read(settings, Section::defaultFont, key);
    };
    return { value(Key::face), value(Key::style), value(Key::size),
        SettingValue::toColour(value(Key::colour)).value_or(Qt::black) };
}

bool DefaultFont::write(const SettingsFile &settings) const
{
    const auto store = [&settings](const QString &key, const QString &text) {
        return settings.write(Section::defaultFont, key, text);
    };
    return store(Key::face, face.trimmed()) && store(Key::style, style.trimmed())
        && store(Key::size, size.trimmed()) && store(Key::colour, SettingValue::fromColour(colour));
}
