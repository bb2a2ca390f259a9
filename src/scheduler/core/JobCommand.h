#pragma once

#include "ScheduledJob.h"

#include <QString>
#include <QStringList>

// The command a job's crontab entry runs, and back.
//
// cron starts jobs outside the desktop session: the variables that lead a program to the
// user's display, its authority, the session bus and the settings folder, as they were when the
// job was added, are written in front of the program. When cron's fields alone would run on
// days the trigger does not mean, the program first checks the day ("--run-day=" and the
// trigger's record); for another program that check runs first and the program only follows
// on a run day ("&&").
namespace JobCommand
{
// The session variables carried into a job, in the order they are written.
QStringList sessionVariableNames();
// Those of them set in this process's environment, with their values.
ScheduledJob::Environment captureSession();

// The run-day argument for a trigger: "--run-day=" + its record.
QString runDayArgument(const JobTrigger &trigger);
// The command of the job's crontab entry for one of its triggers. checker: the program that
// checks run days (this program).
QString cronCommand(const ScheduledJob &job, const JobTrigger &trigger, const QString &checker);
// Reads the program, its parameters and the session variables back from a command; false when
// no program is named.
bool readCronCommand(const QString &command, ScheduledJob &job);

// A value that cannot stand in a crontab entry: a per cent sign (cron turns it into a line
// break) or a line break.
bool unfitForCron(const QString &text);
} // namespace JobCommand
