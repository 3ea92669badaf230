/*
 * A clock that keeps returning one moment until set() moves it, so tests decide the time.
 */
#pragma once

#include "platform/Clock.h"

class FixedClock final : public Clock
{
public:
    explicit FixedClock(QDateTime moment)
        : m_moment(std::move(moment))
    { }
    QDateTime now() const override { return m_moment; }
    void set(const QDateTime &moment) { m_moment = moment; }

private:
    QDateTime m_moment;
};
