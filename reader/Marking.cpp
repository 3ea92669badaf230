#include "reader/Marking.h"

#include <QApplication>
#include <QLabel>

namespace Marking {

namespace {

void setLook(QLabel &label, bool pressed)
{
    QFont font = label.font();
    font.setBold(pressed);
    font.setItalic(pressed);
    font.setPointSize(pressed ? 14 : 9);
    label.setFont(font);
    setMarked(label, pressed);
}

} // namespace

void setMarked(QLabel &label, bool marked)
{
    QPalette palette = label.palette();
    palette.setColor(
        QPalette::WindowText, marked ? red : QApplication::palette().color(QPalette::ButtonText));
    label.setPalette(palette);
}

bool isMarked(const QLabel &label)
{
    return label.palette().color(QPalette::WindowText) == red;
}

PressEffect::PressEffect(QLabel &label)
    : m_label(label)
{
    setLook(m_label, true);
    // The turn itself runs before the event loop would paint, so the effect is painted now.
    m_label.repaint();
}

PressEffect::~PressEffect()
{
    setLook(m_label, false);
}

} // namespace Marking
