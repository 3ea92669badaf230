/*
 * Records the writer's unsaved state through the RecoveryWriter. An edit restarts the 3000 ms
 * pause timer, but it starts the 5000 ms timer only if that one is idle. For example, with edits
 * every two seconds the pause never runs out, yet a record is still made at five seconds. Either
 * timer's timeout records the state as interrupted.
 */
#include "writer/RecoveryKeeper.h"

RecoveryKeeper::RecoveryKeeper(
    RecoveryWriter &writer, std::function<State()> snapshot, QObject *parent)
    : QObject(parent)
    , m_writer(writer)
    , m_snapshot(std::move(snapshot))
    , m_pause(new QTimer(this))
    , m_longestWait(new QTimer(this))
{
    m_pause->setObjectName(QStringLiteral("RecoveryPause"));
    m_pause->setInterval(pauseMs);
    m_longestWait->setObjectName(QStringLiteral("RecoveryLongestWait"));
    m_longestWait->setInterval(longestWaitMs);
    for (QTimer *timer : { m_pause, m_longestWait }) {
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this] { record(true); });
    }
}

void RecoveryKeeper::changed()
{
    m_unsaved = true;
    m_pause->start();
    // Not restarted while it runs, so a steady stream of edits cannot put off the record.
    if (!m_longestWait->isActive())
        m_longestWait->start();
}

void RecoveryKeeper::keepNow()
{
    // Records as not interrupted, and only when changes are pending.
    if (m_unsaved)
        record(false);
}

void RecoveryKeeper::saved()
{
    unchanged();
    m_writer.clear();
}

void RecoveryKeeper::unchanged()
{
    m_unsaved = false;
    stopTimers();
}

void RecoveryKeeper::stopTimers()
{
    m_pause->stop();
    m_longestWait->stop();
}

void RecoveryKeeper::record(bool interrupted)
{
    // Both timers stop, so one burst of edits gives a single record.
    stopTimers();
    State state = m_snapshot();
    state.record.interrupted = interrupted;
    m_writer.write(std::move(state.record), std::move(state.body));
}
