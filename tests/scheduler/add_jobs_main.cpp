// A second instance of the program for the tests: adds jobs to a schedule, one after another.
// Arguments: crontab command, autostart folder, lock file, name prefix, count.
#include "Schedule.h"
#include "ScheduleError.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 6)
        return 2;
    SchedulePlaces places;
    places.crontabCommand = a[1];
    places.autostartFolder = a[2];
    places.lockFile = a[3];
    places.checker = QStringLiteral("/opt/calidora/calidora");
    places.lockWaitMs = 60000;
    Schedule schedule(places);
    for (int i = 0; i < a[5].toInt(); ++i) {
        ScheduledJob job;
        job.Name = a[4] + QString::number(i);
        job.ApplicationName = QStringLiteral("/opt/calidora/calidora");
        job.Parameters = { QStringLiteral("-StatusReport") };
        JobTrigger &t = job.Triggers.Add();
        t.BeginDay = QDate(2026, 12, 13);
        t.StartHour = i % 24;
        try {
            schedule.CreateTask(job);
        } catch (const ScheduleError &error) {
            std::fprintf(stderr, "%d %s\n", error.message(), qPrintable(error.detail()));
            return 1;
        }
    }
    return 0;
}
