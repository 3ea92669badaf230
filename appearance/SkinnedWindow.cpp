#include "appearance/SkinnedWindow.h"

#include "appearance/Skin.h"
#include "appearance/WindowDragger.h"
#include "appearance/WindowShaper.h"

#include <QPaintEvent>
#include <QPainter>

SkinnedWindow::SkinnedWindow(
    const QSize &size, QImage builtInPicture, QList<QRect> cuts, QWidget *parent)
    : QWidget(parent)
    , m_builtInPicture(std::move(builtInPicture))
    , m_cuts(std::move(cuts))
{
    setFixedSize(size);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setPicture(m_builtInPicture);
    new WindowDragger(*this);
}

void SkinnedWindow::loadSkin(const QString &skinPath)
{
    const QImage skin = Skin::read(skinPath);
    setPicture(skin.isNull() ? m_builtInPicture : skin);
    WindowShaper::shape(*this, m_cuts);
    removeTitleBar(*this);
}

void SkinnedWindow::setPicture(const QImage &picture)
{
    m_drawn = Skin::compose(picture, size(), palette().color(QPalette::Window));
    update();
}

QColor SkinnedWindow::pageColour(const QPoint &at) const
{
    return m_drawn.pixelColor(at);
}

void SkinnedWindow::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.drawImage(event->rect(), m_drawn, event->rect());
}
