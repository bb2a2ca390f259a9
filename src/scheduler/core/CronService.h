#pragma once

#include <QString>

// The service that runs crontab entries: a cron daemon (cron, crond, cronie, busybox crond ...)
// among the running processes. It is started with a command from the settings (by default
// "systemctl start cron.service").
class CronService
{
public:
    enum class State {
        Running,
        NotRunning,
        CannotOpen, // the process list cannot be read
        Unknown, // the process list shows no process at all
    };
    enum class Outcome {
        Started, // a cron daemon runs now
        Unknown, // the command succeeded but no daemon showed up in time
        Disabled, // the service is disabled or masked
        NeedsRights, // the service manager refused the user
        CannotReach, // the start command cannot be run
        Failed, // the start command failed otherwise (exitCode)
    };
    struct StartResult {
        Outcome outcome = Outcome::Failed;
        int exitCode = 0;
    };

    // procRoot: the folder of the process list.
    explicit CronService(const QString &procRoot = QStringLiteral("/proc"));

    State state() const;
    // Runs the start command, then waits up to waitMs for the daemon, keeping the event loop
    // turning.
    StartResult start(const QString &command, int waitMs) const;

private:
    bool isCronDaemon(const QString &pidFolder) const;

    QString m_procRoot;
};
