#pragma once

#include <QColor>
#include <QString>

class SettingsFile;

// The writer's default font, kept in the settings file's section "默认字体" as the texts of the
// font, style and size boxes and a colour number.
struct DefaultFont
{
    QString face;
    QString style;
    QString size;
    QColor colour;

    // Missing keys take their defaults; a colour that is no number reads as black.
    static DefaultFont read(const SettingsFile &settings);
    // Trims the texts; stops at the first key that cannot be written.
    bool write(const SettingsFile &settings) const;
};
