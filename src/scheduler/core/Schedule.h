#pragma once

#include "ScheduledJob.h"

#include <QList>
#include <QString>

// Where the schedule lives and how it is reached.
struct SchedulePlaces {
    QString crontabCommand = QStringLiteral("crontab");
    QString autostartFolder;
    // Held while the crontab is read, changed and written, so that two instances of the
    // program do not lose each other's jobs.
    QString lockFile;
    int lockWaitMs = 10000;
    // The program that checks run days for triggers cron cannot express (this program).
    QString checker;
};

// The user's schedule: every job of the crontab (this program's and others') followed by every
// autostart entry. Jobs are numbered from 1 in that order. Changes read the crontab again under
// a lock, change only the job's lines, install the result and read it back to be sure; they
// throw ScheduleError (9085 a name in use, 9162 the crontab command failed, 9163 the read-back
// differs, 9164 another instance holds the lock, 9165 an autostart file, 9168 the job is gone).
class Schedule
{
public:
    explicit Schedule(const SchedulePlaces &places);
    // The places of this user: the crontab command and start command from the settings, the
    // desktop's autostart folder, a lock in the temporary folder, this program as checker.
    static SchedulePlaces standardPlaces();

    void Refresh();
    int Count() const { return int(m_jobs.size()); }
    const ScheduledJob &Job(int index) const { return m_jobs.at(index - 1); }
    // Schedules a new job (crontab entries, or an autostart entry for "At log-on").
    void CreateTask(const ScheduledJob &job);
    void Delete(int index);

    const SchedulePlaces &places() const { return m_places; }

private:
    QList<ScheduledJob> readAll(const QByteArray &crontab) const;
    void install(const QByteArray &text) const;

    SchedulePlaces m_places;
    QList<ScheduledJob> m_jobs;
};
