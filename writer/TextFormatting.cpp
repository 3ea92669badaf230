/*
 * Applies style words, sizes and fonts to the body's selection through RichTextBox calls. A style
 * word is mapped to a style by its position in StyleWords.
 */
#include "writer/TextFormatting.h"

#include "writer/WriterLists.h"

using namespace Qt::Literals::StringLiterals;

namespace TextFormatting {

namespace {

// In the order of StyleWords after its first word, so index 1 (粗体) gives styles[0], Bold.
constexpr RichTextBox::Style styles[] = { RichTextBox::Style::Bold, RichTextBox::Style::Italic,
    RichTextBox::Style::Underline, RichTextBox::Style::StrikeOut };

// The style a word of the style box names after "常规"; nothing for "常规" and unknown words.
std::optional<RichTextBox::Style> styleOf(const QString &word)
{
    const qsizetype index = StyleWords.indexOf(word);
    // Index 0 (常规) and -1 (a word not in the list) both give nothing.
    if (index < 1)
        return std::nullopt;
    return styles[index - 1];
}

// Larger sizes no longer fit the RTF the body is stored as.
constexpr qreal largestSize = 1638;

} // namespace

void applyStyleWord(RichTextBox &body, const QString &style)
{
    const std::optional<RichTextBox::Style> only = styleOf(style);
    // An unknown word returns here, so it changes no style.
    if (!only && style != StyleWords.constFirst())
        return;
    for (const RichTextBox::Style each : styles)
        body.setStyle(each, only == each);
}

void chooseStyleWord(RichTextBox &body, const QString &style)
{
    if (const std::optional<RichTextBox::Style> one = styleOf(style))
        toggleStyle(body, *one);
    else
        applyStyleWord(body, style);
}

void toggleStyle(RichTextBox &body, RichTextBox::Style style)
{
    body.setStyle(style, !body.hasStyle(style));
}

std::optional<qreal> fontSize(const QString &text)
{
    bool ok = false;
    const qreal points = text.trimmed().toDouble(&ok);
    // The negated comparison also rejects NaN. For example, " 12 " gives 12, while "0" and "1639"
    // give nothing.
    if (!ok || !(points > 0) || points > largestSize)
        return std::nullopt;
    return points;
}

void applyFont(RichTextBox &body, const QString &face, const QString &size, const QColor &colour,
    const QString &style)
{
    // A blank face leaves the font name as it is.
    if (!face.trimmed().isEmpty())
        body.setSelectionFontName(face.trimmed());
    if (const std::optional<qreal> points = fontSize(size))
        body.setSelectionFontSize(*points);
    body.setSelectionColour(colour);
    applyStyleWord(body, style);
}

void applySystemFont(RichTextBox &body)
{
    applyFont(body, u"宋体"_s, u"9"_s, Qt::black, StyleWords.constFirst());
}

} // namespace TextFormatting
