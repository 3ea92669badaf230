#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QTimer>
#include <QWidget>

#include <initializer_list>

// Waits until each watched widget has been painted: a change is on the screen only once the
// window system has had it drawn, and pictures in a page are decoded when they are first drawn.
// Made before the action it times, so that no paint slips by unseen.
class PaintWatcher final : public QObject
{
public:
    explicit PaintWatcher(std::initializer_list<QWidget *> widgets)
    {
        for (QWidget *widget : widgets) {
            widget->installEventFilter(this);
            m_waiting.append(widget);
        }
    }

    void wait()
    {
        // A figure that never comes is a broken benchmark, not a slow one.
        QTimer giveUp;
        giveUp.setSingleShot(true);
        QObject::connect(
            &giveUp, &QTimer::timeout, [] { qFatal("a watched widget was never painted"); });
        giveUp.start(10000);
        while (!m_waiting.isEmpty())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            m_waiting.removeAll(watched);
        return false;
    }

private:
    QList<QObject *> m_waiting;
};

// Until a widget made inside the action being timed is painted: one more paint is asked for, so
// that the wait ends even where the window system painted it before the watch could begin.
inline void waitForRepaint(QWidget &widget)
{
    PaintWatcher watcher { &widget };
    widget.update();
    watcher.wait();
}
