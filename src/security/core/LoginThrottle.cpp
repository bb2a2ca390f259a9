/*
 * Counts failed log-in tries per user name and turns the count into a wait that doubles with each
 * failure past the free tries, up to a ceiling. Names are kept only as case-folded SHA-256 keys,
 * in a memory map and, when a data file is set, in its LoginTries table. Each read refreshes
 * memory from the file and each write goes to both, so a failing file leaves memory answering. A
 * success forgets the name.
 */
#include "LoginThrottle.h"

#include "Clock.h"
#include "Database.h"
#include "DbError.h"

#include <QCryptographicHash>

namespace
{
// Times are written as UTC text with milliseconds and read back as UTC.
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");
}

LoginThrottle::LoginThrottle(Now now)
    : m_now(now ? std::move(now) : Now(&Clock::now))
{
}

int LoginThrottle::delaySeconds(int failuresInARow)
{
    if (failuresInARow < FreeTries)
        return 0;
    const int doublings = failuresInARow - FreeTries;
    // Past 16 doublings the ceiling is returned without shifting, so a long run of failures cannot
    // shift the value out of range. For example, FreeTries plus 2 failures gives FirstDelaySeconds
    // times 4, capped at MaxDelaySeconds.
    if (doublings >= 16)
        return MaxDelaySeconds;
    return qMin(MaxDelaySeconds, FirstDelaySeconds << doublings);
}

void LoginThrottle::useDataFile(Database *db)
{
    m_db = db;
    if (!m_db)
        return;
    try {
        m_db->executeNative(QStringLiteral("CREATE TABLE IF NOT EXISTS LoginTries (NameKey TEXT "
                                           "PRIMARY KEY NOT NULL, Failures INTEGER NOT NULL, "
                                           "LastTry TEXT)"));
    } catch (const DbError &) {
        m_db = nullptr; // a read-only file: the counts stay in memory
    }
}

// Case folding gives "Admin" and "admin" one shared count, and only the hash reaches the table.
QString LoginThrottle::keyOf(const QString &userName)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(userName.toCaseFolded().toUtf8(), QCryptographicHash::Sha256)
            .toHex());
}

LoginThrottle::Entry LoginThrottle::entry(const QString &key) const
{
    if (m_db) {
        try {
            const QVariantList params { key };
            Entry e;
            e.failures
                = m_db->scalar(QStringLiteral("SELECT Failures FROM LoginTries WHERE NameKey = ?"),
                          params)
                      .toInt();
            e.last = QDateTime::fromString(
                m_db->scalar(
                        QStringLiteral("SELECT LastTry FROM LoginTries WHERE NameKey = ?"), params)
                    .toString(),
                kTimeFormat);
            e.last.setTimeSpec(Qt::UTC);
            // When the file gives no positive count, the memory copy is dropped, so the file's
            // answer wins over memory.
            if (e.failures > 0)
                m_entries.insert(key, e);
            else
                m_entries.remove(key);
        } catch (const DbError &) {
            // The copy in memory answers.
        }
    }
    return m_entries.value(key);
}

void LoginThrottle::store(const QString &key, const Entry &e)
{
    m_entries.insert(key, e);
    if (!m_db)
        return;
    try {
        m_db->executeNative(QStringLiteral("INSERT OR REPLACE INTO LoginTries (NameKey, Failures, "
                                           "LastTry) VALUES (?, ?, ?)"),
            { key, e.failures, e.last.toUTC().toString(kTimeFormat) });
    } catch (const DbError &) {
        // The copy in memory counts on.
    }
}

void LoginThrottle::forget(const QString &key)
{
    m_entries.remove(key);
    if (!m_db)
        return;
    try {
        m_db->executeNative(QStringLiteral("DELETE FROM LoginTries WHERE NameKey = ?"), { key });
    } catch (const DbError &) {
        // The copy in memory is cleared.
    }
}

qint64 LoginThrottle::waitMilliseconds(const QString &userName) const
{
    const Entry e = entry(keyOf(userName));
    const int delay = delaySeconds(e.failures);
    if (delay == 0)
        return 0;
    // For example, a delay of 8 s with 3000 ms since the last failure leaves 5000 ms to wait.
    const qint64 elapsed = e.last.msecsTo(m_now());
    // A clock that went backwards restarts the wait rather than ending it.
    if (elapsed < 0)
        return qint64(delay) * 1000;
    return qMax<qint64>(0, qint64(delay) * 1000 - elapsed);
}

void LoginThrottle::recordFailure(const QString &userName)
{
    const QString key = keyOf(userName);
    // Reading through entry first continues from the count the file holds before this failure is
    // added.
    Entry e = entry(key);
    ++e.failures;
    e.last = m_now();
    store(key, e);
}

void LoginThrottle::recordSuccess(const QString &userName)
{
    forget(keyOf(userName));
}

int LoginThrottle::failures(const QString &userName) const
{
    return entry(keyOf(userName)).failures;
}
