#pragma once

#include <QDate>
#include <QDateTime>

// The one source of "today" and "now". Rules never read the system clock directly:
// tests fix the clock with Clock::set() and release it with Clock::reset().
class Clock
{
public:
    static QDate today();
    static QDateTime now();

    // Freezes the clock at the given moment (tests).
    static void set(const QDateTime &moment);
    // Returns to the system clock.
    static void reset();
};
