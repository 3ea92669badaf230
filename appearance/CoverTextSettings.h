#pragma once

#include <QString>

class QFont;
class QLabel;
class SettingsFile;

// One of the cover's five texts as the settings file describes it: shown or not, caption, font
// and its styles, colour and position, each key applied on its own.
namespace CoverTextSettings {

// The catalogue's values for the section: the text as the cover is built. The label is not sized
// yet: sizing lays the text out, which loads its font, and the file may name another.
void applyDefaults(QLabel &label, const QString &section);

// Where the title ends at the latest, in the cover's pixels: as far inside the inner line the
// cover's art draws on the right (483) as it begins inside the one on the left.
inline constexpr int frameRight = 477;

// The section's keys read one at a time from the settings file, in the catalogue's read order; a
// value that does not convert leaves that one property as it was. The label is then sized to its
// text, and a title too long to end inside the frame is set as large as still does.
void applyFromFile(QLabel &label, const SettingsFile &settings, const QString &section);

// The size the settings file gives the label's font, which a long title is shown smaller than:
// what a designer shows and writes back.
qreal chosenPointSize(const QLabel &label);
// The label's font, chosen by the user: shown at the size it has.
void setChosenFont(QLabel &label, const QFont &font);

} // namespace CoverTextSettings
