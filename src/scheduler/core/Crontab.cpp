/*
 * Lists or installs the user's crontab by running the configured crontab command. The constructor
 * splits the command into a program and leading arguments. run() appends each call's arguments,
 * waits up to 20 seconds to start and 20 more to finish, and turns failures into ScheduleError
 * through fail().
 */
#include "Crontab.h"

#include "ScheduleError.h"
#include "ShellWords.h"

#include <QProcess>
#include <QTemporaryFile>

namespace
{
constexpr int kWaitMs = 20000;

[[noreturn]] void fail(const QString &command, const QString &words)
{
    // The command's own message decides the error: one saying "not allowed" throws 9135, anything
    // else throws 9162 with the command in front.
    if (words.contains(QLatin1String("not allowed"), Qt::CaseInsensitive))
        throw ScheduleError(9135, words.trimmed());
    throw ScheduleError(9162, QStringLiteral("%1: %2").arg(command, words.trimmed()));
}
} // namespace

Crontab::Crontab(const QString &command)
{
    QStringList words = ShellWords::split(command);
    m_program = words.isEmpty() ? QString() : words.takeFirst();
    m_arguments = words;
}

Crontab::Result Crontab::run(const QStringList &arguments) const
{
    const QString shown = (QStringList { m_program } + m_arguments).join(QLatin1Char(' '));
    QProcess process;
    process.start(m_program, m_arguments + arguments, QIODevice::ReadOnly);
    if (m_program.isEmpty() || !process.waitForStarted(kWaitMs))
        fail(shown, QStringLiteral("the command could not be started"));
    if (!process.waitForFinished(kWaitMs)) {
        process.kill();
        process.waitForFinished(1000);
        fail(shown, QStringLiteral("the command did not finish"));
    }
    Result result;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    // A non-zero exit whose error output says "no crontab" or "can't open" is let through, so
    // read() can treat it as an empty crontab. A crash gives exit code -1 and fails.
    if (result.exitCode != 0
        && !result.err.contains(QLatin1String("no crontab"), Qt::CaseInsensitive)
        && !result.err.contains(QLatin1String("can't open"), Qt::CaseInsensitive))
        fail(shown,
            result.err.isEmpty() ? QStringLiteral("exit code %1").arg(result.exitCode)
                                 : result.err);
    return result;
}

QByteArray Crontab::read() const
{
    const Result result = run({ QStringLiteral("-l") });
    // "no crontab for user" (cron) or "can't open 'user'" (busybox): none installed yet.
    return result.exitCode == 0 ? result.out : QByteArray();
}

void Crontab::write(const QByteArray &text) const
{
    QTemporaryFile file;
    if (!file.open() || file.write(text) != text.size() || !file.flush())
        throw ScheduleError(9162, file.errorString());
    // The flushed file is passed by name while still open, so the command reads the whole text.
    // The non-zero exits that run() lets through for read() fail here.
    const Result result = run({ file.fileName() });
    if (result.exitCode != 0)
        fail(m_program, result.err);
}
