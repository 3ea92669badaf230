#include "writer/RecoveryKeeper.h"

RecoveryKeeper::RecoveryKeeper(
    RecoveryWriter &writer, std::function<State()> snapshot, QObject *parent)
    : QObject(parent)
    , m_writer(writer)
    , m_snapshot(std::move(snapshot))
    , m_pause(new QTimer(this))
{
    m_pause->setObjectName(QStringLiteral("RecoveryPause"));
    m_pause->setSingleShot(true);
    m_pause->setInterval(pauseMs);
    connect(m_pause, &QTimer::timeout, this, [this] { record(true); });
}

void RecoveryKeeper::changed()
{
    m_unsaved = true;
    m_pause->start();
}

void RecoveryKeeper::keepNow()
{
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
    m_pause->stop();
}

void RecoveryKeeper::record(bool interrupted)
{
    m_pause->stop();
    State state = m_snapshot();
    state.record.interrupted = interrupted;
    m_writer.write(std::move(state.record), std::move(state.body));
}
