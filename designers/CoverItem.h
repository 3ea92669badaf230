#pragma once

#include <QColor>
#include <QString>

#include <functional>

class QFont;
class QLabel;
class SettingsFile;
struct FontChoice;

// The eleven properties of one cover text, the same as the keys of its settings section.
struct CoverItemValues
{
    bool visible = true;
    QString text;
    QString face;
    double size = 9;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QColor colour;
    int left = 0;
    int top = 0;

    // The catalogue's values for the section, as start-up builds the cover.
    static CoverItemValues defaults(const QString &section);
    // The catalogue's values in 宋体, the title bold: what a restore falls back on when the
    // catalogue's face is missing here.
    static CoverItemValues fallbacks(const QString &section);

    bool operator==(const CoverItemValues &) const = default;
};

// One of the cover's five texts, edited in place on the live cover so that the cover itself is
// the preview.
class CoverItem
{
public:
    CoverItem(QLabel &label, QString section);

    const QString &section() const { return m_section; }
    CoverItemValues values() const;

    // The text without its surrounding blanks.
    void rename(const QString &text);
    // Name, bold, italic and size; underline and strike-through stay.
    void takeFont(const FontChoice &font);
    void setColour(const QColor &colour);
    // No bound: a text may leave the cover partly or wholly.
    void moveBy(int dx, int dy);
    void setShown(bool shown);

    enum class FaceCheck { Required, Skipped };

    // Text, colour, face, size, bold, italic, strike-through, underline, left, top and visible,
    // in that order. With the face required, false at a face this system has no font for, the
    // steps before it done.
    bool restore(const CoverItemValues &values, FaceCheck faceCheck = FaceCheck::Required);

    // The eleven keys of the section in the order the settings file is written in; false at the
    // first write that fails, which the settings file has already told the user about.
    bool save(const SettingsFile &settings) const;

private:
    void setFontProperty(const std::function<void(QFont &)> &change);

    QLabel *m_label;
    QString m_section;
};
