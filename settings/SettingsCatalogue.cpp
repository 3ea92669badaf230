/*
 * Lists every setting the program knows with its default: buildEntries assembles, once, the skin
 * choices, eleven keys for each of five cover texts, and the default font, contents leader and
 * lock entries, 63 in all. entry finds a setting by case-insensitive section and key, read passes
 * its default to SettingsFile::read, and the order lists fix the sequence in which a cover text's
 * keys are read and written.
 */
#include "settings/SettingsCatalogue.h"

#include "settings/SettingsFile.h"

using namespace Qt::Literals::StringLiterals;

namespace SettingsCatalogue {

namespace {

struct CoverTextDefaults
{
    QString section;
    QString text;
    QString face;
    QString size;
    QString bold;
    QString colour;
    QString left;
    QString top;
};

// Visibility and the italic, underline and strike-out flags are the same for every cover text;
// only the other fields come from d.
QList<SettingKey> coverTextEntries(const CoverTextDefaults &d)
{
    return {
        { d.section, Key::visible, u"True"_s },
        { d.section, Key::text, d.text },
        { d.section, Key::face, d.face },
        { d.section, Key::size, d.size },
        { d.section, Key::bold, d.bold },
        { d.section, Key::italic, u"False"_s },
        { d.section, Key::underline, u"False"_s },
        { d.section, Key::strikeOut, u"False"_s },
        { d.section, Key::colour, d.colour },
        { d.section, Key::left, d.left },
        { d.section, Key::top, d.top },
    };
}

QList<SettingKey> buildEntries()
{
    QList<SettingKey> all = {
        { Section::skin, Key::cover, u"神马出海"_s },
        { Section::skin, Key::background, u"海豚"_s },
    };
    // Each row gives, in field order, section, text, face, size, bold, colour, left and top.
    const CoverTextDefaults coverTexts[] = {
        { Section::author, u"Quorlan名著"_s, u"隶书"_s, u"21.75"_s, u"True"_s, u"0"_s, u"320"_s,
            u"32"_s },
        { Section::title, u"Vellumine"_s, u"华文行楷"_s, u"42"_s, u"False"_s, u"16711935"_s,
            u"56"_s, u"192"_s },
        { Section::publisher, u"rurozudazu"_s, u"宋体"_s, u"9"_s, u"False"_s, u"0"_s, u"200"_s,
            u"536"_s },
        { Section::open, u"打开"_s, u"宋体"_s, u"9"_s, u"False"_s, u"0"_s, u"424"_s, u"496"_s },
        { Section::exit, u"退出"_s, u"宋体"_s, u"9"_s, u"False"_s, u"0"_s, u"424"_s, u"536"_s },
    };
    for (const CoverTextDefaults &defaults : coverTexts)
        all += coverTextEntries(defaults);
    all += {
        { Section::defaultFont, Key::face, u"宋体"_s },
        { Section::defaultFont, Key::style, u"常规"_s },
        { Section::defaultFont, Key::size, u"9"_s },
        { Section::defaultFont, Key::colour, u"0"_s },
        { Section::contents, Key::leader, QString(20, u'.') },
        { Section::lock, Key::idleMinutes, u"10"_s },
    };
    return all;
}

} // namespace

const QList<SettingKey> &entries()
{
    // Built on first use; the function-local static is initialised once, even across threads.
    static const QList<SettingKey> all = buildEntries();
    return all;
}

SettingKey entry(const QString &section, const QString &key)
{
    for (const SettingKey &candidate : entries()) {
        if (candidate.section.compare(section, Qt::CaseInsensitive) == 0
            && candidate.key.compare(key, Qt::CaseInsensitive) == 0)
            return candidate;
    }
    // An unknown setting gets an empty default rather than a failure.
    return { section, key, QString() };
}

QString read(const SettingsFile &settings, const QString &section, const QString &key)
{
    return settings.read(section, key, entry(section, key).defaultValue);
}

const QStringList &coverTextSections()
{
    static const QStringList sections
        = { Section::author, Section::title, Section::publisher, Section::open, Section::exit };
    return sections;
}

const QStringList &coverTextReadOrder()
{
    static const QStringList keys = { Key::visible, Key::text, Key::face, Key::size, Key::bold,
        Key::italic, Key::underline, Key::strikeOut, Key::colour, Key::left, Key::top };
    return keys;
}

const QStringList &coverTextWriteOrder()
{
    // The same keys as the read order, but size comes after the style flags instead of after face.
    static const QStringList keys = { Key::visible, Key::text, Key::face, Key::bold, Key::italic,
        Key::underline, Key::strikeOut, Key::size, Key::colour, Key::left, Key::top };
    return keys;
}

} // namespace SettingsCatalogue
