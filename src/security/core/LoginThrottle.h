#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <functional>

// Slows down password guessing: after FreeTries failed log-ins in a row for one user name
// (compared without regard to case), each further try for that name is accepted only after
// a delay that doubles with every further failure, up to MaxDelaySeconds. A successful
// log-in clears the name's count.
class LoginThrottle
{
public:
    using Now = std::function<QDateTime()>;

    static constexpr int FreeTries = 5;
    static constexpr int FirstDelaySeconds = 5;
    static constexpr int MaxDelaySeconds = 300;

    // The clock defaults to the program's clock (Clock::now).
    explicit LoginThrottle(Now now = {});

    // Milliseconds to wait before a try for this name is accepted; 0 when it may go ahead.
    qint64 waitMilliseconds(const QString &userName) const;
    bool mayTry(const QString &userName) const { return waitMilliseconds(userName) == 0; }

    void recordFailure(const QString &userName);
    void recordSuccess(const QString &userName);

    int failures(const QString &userName) const;
    // The delay that follows the given number of failures in a row, in seconds.
    static int delaySeconds(int failuresInARow);

private:
    struct Entry {
        int failures = 0;
        QDateTime last;
    };
    static QString keyOf(const QString &userName) { return userName.toCaseFolded(); }

    Now m_now;
    QHash<QString, Entry> m_entries;
};
