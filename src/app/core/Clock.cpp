/*
 * Serves the current date and time from the system clock, unless set has frozen a moment in a
 * static optional that reset clears.
 */
#include "Clock.h"

#include <optional>

namespace
{
std::optional<QDateTime> &frozen()
{
    static std::optional<QDateTime> moment;
    return moment;
}
} // namespace

QDate Clock::today()
{
    return now().date();
}

QDateTime Clock::now()
{
    return frozen() ? *frozen() : QDateTime::currentDateTime();
}

void Clock::set(const QDateTime &moment)
{
    frozen() = moment;
}

void Clock::reset()
{
    frozen().reset();
}
