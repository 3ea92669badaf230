#include "appearance/SkinnedWindow.h"

#include "appearance/Skin.h"
#include "appearance/WindowDragger.h"
#include "appearance/WindowShaper.h"
#include "appearance/WindowSystem.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>

SkinnedWindow::SkinnedWindow(
    const QSize &size, PictureMaker builtInPicture, QList<QRect> cuts, QWidget *parent)
    : QWidget(parent)
    , m_builtInPicture(std::move(builtInPicture))
    , m_cuts(std::move(cuts))
{
    setFixedSize(size);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A Wayland compositor takes the mask for input only, so there the window is see-through and
    // clears its own cut corners; elsewhere the mask cuts the picture as well, and an opaque
    // window keeps its corners without a compositor.
    if (WindowSystem::isWayland())
        setAttribute(Qt::WA_TranslucentBackground);
    new WindowDragger(*this);
}

void SkinnedWindow::loadSkin(const QString &skinPath)
{
    const QImage skin = Skin::readSharpest(skinPath, qGuiApp->devicePixelRatio());
    setPicture(skin.isNull() ? m_builtInPicture() : skin);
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
    return m_drawn.pixelColor(at * m_drawn.devicePixelRatio());
}

void SkinnedWindow::showEvent(QShowEvent *event)
{
    // A window shown before any skin was loaded shows its built-in picture.
    if (m_drawn.isNull())
        setPicture(m_builtInPicture());
    QWidget::showEvent(event);
}

void SkinnedWindow::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect area = event->rect();
    const qreal ratio = m_drawn.devicePixelRatio();
    painter.drawImage(
        area, m_drawn, QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
    if (testAttribute(Qt::WA_TranslucentBackground)) {
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        for (const QRect &cut : std::as_const(m_cuts))
            painter.fillRect(cut, Qt::transparent);
    }
}
