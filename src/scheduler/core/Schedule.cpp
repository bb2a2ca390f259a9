/*
 * Reads and changes the user's schedule. readAll joins the crontab's jobs with the autostart
 * folder's, and Refresh caches that list. CreateTask and Delete each hold a ScheduleLock while
 * they read the crontab again, edit it or the autostart folder, and install the crontab with a
 * read-back check. They call Refresh only after the lock is released. Delete's index refers to the
 * list of the last Refresh.
 */
#include "Schedule.h"

#include "AutostartFolder.h"
#include "Crontab.h"
#include "CrontabText.h"
#include "ScheduleError.h"
#include "cApp.h"

#include <QCoreApplication>
#include <QDir>
#include <QLockFile>

namespace
{
class ScheduleLock
{
public:
    // The QLockFile is released when the object goes out of scope, so the braces in CreateTask and
    // Delete bound the locked section. A lock older than 60 s counts as stale; not getting it
    // within lockWaitMs throws 9164.
    explicit ScheduleLock(const SchedulePlaces &places)
        : m_lock(places.lockFile)
    {
        m_lock.setStaleLockTime(60000);
        if (!m_lock.tryLock(places.lockWaitMs))
            throw ScheduleError(9164);
    }

private:
    QLockFile m_lock;
};

// Names made unique for the list: a second "backup" becomes "backup (2)".
void makeNamesUnique(QList<ScheduledJob> &jobs)
{
    // Names are counted exactly as written, case included, so "Backup" and "backup" stay apart.
    // Three "backup" entries become "backup", "backup (2)" and "backup (3)". A job marked ours
    // keeps its name even when it is repeated.
    QHash<QString, int> seen;
    for (ScheduledJob &job : jobs) {
        const int n = ++seen[job.Name];
        if (n > 1 && !job.ours)
            job.Name += QStringLiteral(" (%1)").arg(n);
    }
}
} // namespace

Schedule::Schedule(const SchedulePlaces &places)
    : m_places(places)
{
}

SchedulePlaces Schedule::standardPlaces()
{
    SchedulePlaces places;
    // Without an App the crontab command stays "crontab".
    if (HasApp())
        places.crontabCommand = App().GetSetting(
            QStringLiteral("Scheduler"), QStringLiteral("CrontabCommand"), places.crontabCommand);
    places.autostartFolder = AutostartFolder::standardFolder();
    // There is one lock file per user name, so instances run by different users never wait for
    // each other.
    places.lockFile = QDir::temp().filePath(
        QStringLiteral("calidora-schedule-%1.lock").arg(qEnvironmentVariable("USER")));
    places.checker = QCoreApplication::applicationFilePath();
    return places;
}

QList<ScheduledJob> Schedule::readAll(const QByteArray &crontab) const
{
    QList<ScheduledJob> jobs = CrontabText::jobs(crontab);
    jobs += AutostartFolder(m_places.autostartFolder).jobs();
    makeNamesUnique(jobs);
    return jobs;
}

void Schedule::Refresh()
{
    m_jobs = readAll(Crontab(m_places.crontabCommand).read());
}

void Schedule::install(const QByteArray &text) const
{
    const Crontab crontab(m_places.crontabCommand);
    crontab.write(text);
    // A byte difference on read-back throws 9163, after the new text has already been written.
    if (crontab.read() != text)
        throw ScheduleError(9163);
}

void Schedule::CreateTask(const ScheduledJob &job)
{
    {
        ScheduleLock lock(m_places);
        const QByteArray crontab = Crontab(m_places.crontabCommand).read();
        // Case is ignored, and the names come from a read taken under the lock, so jobs added by
        // another instance since the last Refresh count too.
        for (const ScheduledJob &other : readAll(crontab))
            if (other.Name.compare(job.Name, Qt::CaseInsensitive) == 0)
                throw ScheduleError(9085, job.Name);
        // Only the first trigger decides where the job goes: AtLogon to the autostart folder, any
        // other kind to the crontab.
        const bool logon = job.Triggers.Count() > 0
            && job.Triggers.Item(1).TriggerType == JobTrigger::Kind::AtLogon;
        if (logon)
            AutostartFolder(m_places.autostartFolder).add(job);
        else
            install(CrontabText::added(crontab, job, m_places.checker));
    }
    Refresh();
}

void Schedule::Delete(int index)
{
    // The job is copied before anything changes, because Job(index) refers into m_jobs, which
    // Refresh replaces.
    const ScheduledJob job = Job(index);
    {
        ScheduleLock lock(m_places);
        if (job.origin == ScheduledJob::Origin::Autostart) {
            AutostartFolder(m_places.autostartFolder).remove(job);
        } else {
            const auto text = CrontabText::removed(Crontab(m_places.crontabCommand).read(), job);
            if (!text)
                throw ScheduleError(9168, job.Name);
            install(*text);
        }
    }
    Refresh();
}
