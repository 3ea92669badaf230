#include "writer/DefaultFont.h"

#include "settings/SettingValue.h"
#include "settings/SettingsCatalogue.h"
#include "settings/SettingsFile.h"

namespace Section = SettingsCatalogue::Section;
namespace Key = SettingsCatalogue::Key;

DefaultFont DefaultFont::read(const QString &settingsPath)
{
    const auto value = [&settingsPath](const QString &key) {
        return SettingsCatalogue::read(settingsPath, Section::defaultFont, key);
    };
    return { value(Key::face), value(Key::style), value(Key::size),
        SettingValue::toColour(value(Key::colour)).value_or(Qt::black) };
}

bool DefaultFont::write(const QString &settingsPath) const
{
    const auto store = [&settingsPath](const QString &key, const QString &text) {
        return SettingsFile::write(settingsPath, Section::defaultFont, key, text);
    };
    return store(Key::face, face.trimmed()) && store(Key::style, style.trimmed())
        && store(Key::size, size.trimmed()) && store(Key::colour, SettingValue::fromColour(colour));
}
