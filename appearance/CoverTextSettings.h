#pragma once

#include <QString>

class QLabel;
class SettingsFile;

// One of the cover's five texts as the settings file describes it: shown or not, caption, font
// and its styles, colour and position, each key applied on its own.
namespace CoverTextSettings {

// The catalogue's values for the section: the text as the cover is built. The label is not sized
// yet: sizing lays the text out, which loads its font, and the file may name another.
void applyDefaults(QLabel &label, const QString &section);

// The section's keys read one at a time from the settings file, in the catalogue's read order; a
// value that does not convert leaves that one property as it was. The label is then sized to its
// text.
void applyFromFile(QLabel &label, const SettingsFile &settings, const QString &section);

} // namespace CoverTextSettings
