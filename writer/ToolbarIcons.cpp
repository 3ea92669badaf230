/*
 * Draws each toolbar icon into a transparent 16-pixel pixmap with an antialiased black pen. The
 * painting step picks either a serif letter in the matching style or simple line shapes, depending
 * on the kind. The painter is ended before the pixmap becomes a QIcon.
 */
#include "writer/ToolbarIcons.h"

#include <QPainter>
#include <QPixmap>

using namespace Qt::Literals::StringLiterals;

namespace ToolbarIcons {

namespace {

constexpr int side = 16;

void letter(QPainter &painter, const QString &text, bool bold, bool italic, bool underline)
{
    QFont font(u"DejaVu Serif"_s);
    font.setPixelSize(14);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, side, side), Qt::AlignCenter, text);
}

// Four lines of text, short ones placed as the alignment puts them.
void lines(QPainter &painter, Qt::Alignment alignment)
{
    for (int row = 0; row < 4; ++row) {
        // Rows alternate between 14 and 9 pixels long and lie at y = 3, 6, 9 and 12.
        const int width = row % 2 == 0 ? 14 : 9;
        int left = 1;
        // A 9-pixel row starts at (16 - 9) / 2 = 3 when centred, and at 16 - 1 - 9 = 6 when
        // right-aligned, ending at column 14 to mirror the left edge at column 1.
        if (alignment == Qt::AlignHCenter)
            left = (side - width) / 2;
        else if (alignment == Qt::AlignRight)
            left = side - 1 - width;
        painter.drawLine(left, 3 + 3 * row, left + width - 1, 3 + 3 * row);
    }
}

void draw(QPainter &painter, Kind kind)
{
    switch (kind) {
    case Kind::Bold:
        return letter(painter, u"B"_s, true, false, false);
    case Kind::Italic:
        return letter(painter, u"I"_s, false, true, false);
    case Kind::Underline:
        return letter(painter, u"U"_s, false, false, true);
    case Kind::Cut:
        painter.drawEllipse(2, 10, 4, 4);
        painter.drawEllipse(10, 10, 4, 4);
        painter.drawLine(5, 10, 11, 1);
        painter.drawLine(11, 10, 5, 1);
        return;
    case Kind::Copy:
        painter.drawRect(1, 1, 8, 10);
        // The white fill covers the part of the back sheet that lies under the front one, so the
        // front sheet appears in front.
        painter.fillRect(6, 5, 9, 10, Qt::white);
        painter.drawRect(6, 5, 8, 10);
        return;
    case Kind::Paste:
        painter.drawRect(2, 3, 11, 12);
        painter.fillRect(5, 1, 6, 4, Qt::darkGray);
        painter.drawLine(5, 8, 10, 8);
        painter.drawLine(5, 11, 10, 11);
        return;
    case Kind::AlignLeft:
        return lines(painter, Qt::AlignLeft);
    case Kind::AlignCentre:
        return lines(painter, Qt::AlignHCenter);
    case Kind::AlignRight:
        return lines(painter, Qt::AlignRight);
    case Kind::Delete:
        // The pen change lasts only for this icon's painter.
        painter.setPen(QPen(Qt::darkRed, 2));
        painter.drawLine(3, 3, 12, 12);
        painter.drawLine(12, 3, 3, 12);
        return;
    }
}

} // namespace

QIcon icon(Kind kind)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::black);
    draw(painter, kind);
    // The painting must end before the pixmap is handed to the icon.
    painter.end();
    return QIcon(pixmap);
}

} // namespace ToolbarIcons
