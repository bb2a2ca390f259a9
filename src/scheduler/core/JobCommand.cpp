/*
 * Builds the shell command of a crontab entry from a job and one of its triggers, and reads such a
 * command back. cronCommand writes the job's session variables before the quoted program and adds
 * a run-day check when the trigger needs one. readCronCommand peels these parts off again in
 * reverse order.
 */
#include "JobCommand.h"

#include "ShellWords.h"

#include <QRegularExpression>

namespace
{
const QString kRunDay = QStringLiteral("--run-day=");

QString environmentWords(const ScheduledJob::Environment &environment)
{
    QString words;
    // Each assignment ends with a space, so the program's words can follow directly.
    for (const auto &[name, value] : environment)
        words += name + QLatin1Char('=') + ShellWords::quote(value) + QLatin1Char(' ');
    return words;
}

QString programWords(const QString &program, const QStringList &arguments)
{
    QStringList words { ShellWords::quote(program) };
    for (const QString &argument : arguments)
        words.append(ShellWords::quote(argument));
    return words.join(QLatin1Char(' '));
}

bool isAssignment(const QString &word)
{
    static const QRegularExpression assignment(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*="));
    return assignment.match(word).hasMatch();
}
} // namespace

QStringList JobCommand::sessionVariableNames()
{
    return { "DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR",
        "DBUS_SESSION_BUS_ADDRESS", "XDG_CONFIG_HOME" };
}

ScheduledJob::Environment JobCommand::captureSession()
{
    ScheduledJob::Environment environment;
    for (const QString &name : sessionVariableNames()) {
        const QString value = qEnvironmentVariable(name.toLatin1().constData());
        // A value cron would change is left out rather than written wrongly.
        if (!value.isEmpty() && !unfitForCron(value))
            environment.append({ name, value });
    }
    return environment;
}

QString JobCommand::runDayArgument(const JobTrigger &trigger)
{
    return kRunDay + trigger.record();
}

QString JobCommand::cronCommand(
    const ScheduledJob &job, const JobTrigger &trigger, const QString &checker)
{
    const QString session = environmentWords(job.environment);
    // The command takes one of three shapes. With no run-day check, it is the variables, then the
    // program and parameters. When the job runs the checker itself, the run-day argument becomes
    // its first parameter. Otherwise the checker runs alone with that argument, and "&&" starts
    // the job's program only when the checker exits with zero.
    if (!trigger.needsRunDayCheck())
        return session + programWords(job.ApplicationName, job.Parameters);
    const QString runDay = runDayArgument(trigger);
    if (job.ApplicationName == checker)
        return session + programWords(job.ApplicationName, QStringList { runDay } + job.Parameters);
    return programWords(checker, { runDay }) + QStringLiteral(" && ") + session
        + programWords(job.ApplicationName, job.Parameters);
}

bool JobCommand::readCronCommand(const QString &command, ScheduledJob &job)
{
    QStringList words = ShellWords::split(command);
    const qsizetype guard = words.lastIndexOf(QStringLiteral("&&"));
    // An "&&" counts as the checker's guard only when the word before it is a run-day argument.
    // The words after it are the job's own.
    if (guard >= 0 && words.value(guard - 1).startsWith(kRunDay))
        words = words.mid(guard + 1);
    // Leading NAME=value words become the environment, each split at its first '='.
    job.environment.clear();
    while (!words.isEmpty() && isAssignment(words.first())) {
        const QString word = words.takeFirst();
        const qsizetype eq = word.indexOf(QLatin1Char('='));
        job.environment.append({ word.left(eq), word.mid(eq + 1) });
    }
    if (words.isEmpty())
        return false;
    job.ApplicationName = words.takeFirst();
    // A run-day argument in first place is the checker's guard and is dropped, so Parameters match
    // the job's own parameters.
    if (!words.isEmpty() && words.first().startsWith(kRunDay))
        words.removeFirst();
    job.Parameters = words;
    return true;
}

bool JobCommand::unfitForCron(const QString &text)
{
    return text.contains(QLatin1Char('%')) || text.contains(QLatin1Char('\n'))
        || text.contains(QLatin1Char('\r'));
}
