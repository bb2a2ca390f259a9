/*
 * Finds out whether a cron daemon runs by scanning the numeric folders of the process list, and
 * starts one with a configured command. state() asks isCronDaemon about each process folder in
 * turn. start() runs the command, sorts a failure by exit status and output, and on success polls
 * state() until a daemon shows up. Both of its waits keep processing events.
 */
#include "CronService.h"

#include "ShellWords.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

namespace
{
const QStringList kDaemons = { "cron", "crond", "cronie", "dcron", "fcron" };

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool isDaemonName(const QByteArray &word)
{
    return kDaemons.contains(QFileInfo(QString::fromLocal8Bit(word)).fileName());
}
} // namespace

CronService::CronService(const QString &procRoot)
    : m_procRoot(procRoot)
{
}

bool CronService::isCronDaemon(const QString &pidFolder) const
{
    // comm holds the bare process name plus a line break, hence the trim. cmdline holds
    // NUL-separated arguments whose first word may be a path, so only its file name is compared.
    if (isDaemonName(readAll(pidFolder + QStringLiteral("/comm")).trimmed()))
        return true;
    const QByteArrayList argv = readAll(pidFolder + QStringLiteral("/cmdline")).split('\0');
    if (argv.isEmpty())
        return false;
    // "busybox crond": the applet is the second word.
    const bool busybox
        = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName().startsWith("busybox");
    return isDaemonName(argv[0]) || (busybox && argv.size() > 1 && isDaemonName(argv[1]));
}

CronService::State CronService::state() const
{
    const QDir root(m_procRoot);
    if (!root.exists() || !root.isReadable())
        return State::CannotOpen;
    bool anyProcess = false;
    // Only numeric names are processes. The first cron daemon found ends the scan.
    for (const QString &name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        name.toLongLong(&numeric);
        if (!numeric)
            continue;
        anyProcess = true;
        if (isCronDaemon(root.filePath(name)))
            return State::Running;
    }
    return anyProcess ? State::NotRunning : State::Unknown;
}

CronService::StartResult CronService::start(const QString &command, int waitMs) const
{
    QStringList words = ShellWords::split(command);
    if (words.isEmpty())
        return { Outcome::CannotReach, 0 };
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(words.takeFirst(), words);
    if (!process.waitForStarted(10000))
        return { Outcome::CannotReach, 0 };
    // One waitMs deadline covers both running the command and waiting for the daemon; the
    // 10-second start wait comes before it. A command still running at the deadline is killed, and
    // the outcome is Unknown.
    QDeadlineTimer deadline(waitMs);
    while (!process.waitForFinished(50)) {
        QCoreApplication::processEvents();
        if (deadline.hasExpired()) {
            process.kill();
            process.waitForFinished(1000);
            return { Outcome::Unknown, 0 };
        }
    }
    const QString said = QString::fromLocal8Bit(process.readAll());
    // A crash counts as failure too. The merged output then decides: "masked" or "disabled" first,
    // then "Access denied" or "authentication" in any case.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        if (said.contains(QLatin1String("masked")) || said.contains(QLatin1String("disabled")))
            return { Outcome::Disabled, process.exitCode() };
        if (said.contains(QLatin1String("Access denied"), Qt::CaseInsensitive)
            || said.contains(QLatin1String("authentication"), Qt::CaseInsensitive))
            return { Outcome::NeedsRights, process.exitCode() };
        return { Outcome::Failed, process.exitCode() };
    }
    while (state() != State::Running) {
        if (deadline.hasExpired())
            return { Outcome::Unknown, 0 };
        QCoreApplication::processEvents();
        QThread::msleep(50);
    }
    return { Outcome::Started, 0 };
}
