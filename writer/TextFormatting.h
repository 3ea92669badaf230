#pragma once

#include "platform/RichTextBox.h"

#include <QColor>
#include <QString>

#include <optional>

// The formatting commands of the writer on its body's selection; at a bare caret they set what
// is typed next.
namespace TextFormatting {

// "常规" turns bold, italic, underline and strike-through off; "粗体", "斜体", "下划线" and
// "删除线" turn their style on and the other three off; any other word changes none of them.
void applyStyleWord(RichTextBox &body, const QString &style);

// The style box's rule: "常规" as above; each other word toggles its style alone, on unless the
// whole selection has it already.
void chooseStyleWord(RichTextBox &body, const QString &style);
void toggleStyle(RichTextBox &body, RichTextBox::Style style);

// Points in a size text, or nothing for text that names no size the body can show.
std::optional<qreal> fontSize(const QString &text);
// Font name, size and colour, then the style word; a size text that is no size leaves the size.
void applyFont(RichTextBox &body, const QString &face, const QString &size, const QColor &colour,
    const QString &style);
// 宋体, 9 points, no style, black.
void applySystemFont(RichTextBox &body);

} // namespace TextFormatting
