#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <functional>

class Database;

// Slows down password guessing: after FreeTries failed log-ins in a row for one user name
// (compared without regard to case), each further try for that name is accepted only after
// a delay that doubles with every further failure, up to MaxDelaySeconds. A successful
// log-in clears the name's count.
//
// While a data file is in use (useDataFile), the counts are read from and written to its table
// LoginTries (made when the file lacks it), so that they outlast the program; names are kept
// there only as a hash, since a password typed into the name box must not be stored. A file
// that cannot be written leaves the counts in memory, which also serves between uses.
class LoginThrottle
{
public:
    using Now = std::function<QDateTime()>;

    static constexpr int FreeTries = 5;
    static constexpr int FirstDelaySeconds = 5;
    static constexpr int MaxDelaySeconds = 300;

    // The clock defaults to the program's clock (Clock::now).
    explicit LoginThrottle(Now now = {});

    // The data file to keep the counts in from now on; nullptr to stop using it.
    void useDataFile(Database *db);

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
    static QString keyOf(const QString &userName);
    Entry entry(const QString &key) const;
    void store(const QString &key, const Entry &entry);
    void forget(const QString &key);

    Now m_now;
    Database *m_db = nullptr;
    mutable QHash<QString, Entry> m_entries;
};
