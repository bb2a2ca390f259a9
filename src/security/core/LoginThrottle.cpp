#include "LoginThrottle.h"

#include "Clock.h"

LoginThrottle::LoginThrottle(Now now)
    : m_now(now ? std::move(now) : Now(&Clock::now))
{
}

int LoginThrottle::delaySeconds(int failuresInARow)
{
    if (failuresInARow < FreeTries)
        return 0;
    const int doublings = failuresInARow - FreeTries;
    if (doublings >= 16)
        return MaxDelaySeconds;
    return qMin(MaxDelaySeconds, FirstDelaySeconds << doublings);
}

qint64 LoginThrottle::waitMilliseconds(const QString &userName) const
{
    const auto it = m_entries.constFind(keyOf(userName));
    if (it == m_entries.constEnd())
        return 0;
    const int delay = delaySeconds(it->failures);
    if (delay == 0)
        return 0;
    const qint64 elapsed = it->last.msecsTo(m_now());
    // A clock that went backwards restarts the wait rather than ending it.
    if (elapsed < 0)
        return qint64(delay) * 1000;
    return qMax<qint64>(0, qint64(delay) * 1000 - elapsed);
}

void LoginThrottle::recordFailure(const QString &userName)
{
    Entry &e = m_entries[keyOf(userName)];
    ++e.failures;
    e.last = m_now();
}

void LoginThrottle::recordSuccess(const QString &userName)
{
    m_entries.remove(keyOf(userName));
}

int LoginThrottle::failures(const QString &userName) const
{
    return m_entries.value(keyOf(userName)).failures;
}
