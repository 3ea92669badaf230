#pragma once

#include <QDateTime>

// Every date the program reads comes through a clock, so tests can stand on a chosen moment.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class SystemClock final : public Clock
{
public:
    QDateTime now() const override;
};
