/*
 * Gives the system's current local date and time, read afresh on every call.
 */
#include "platform/Clock.h"

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}
