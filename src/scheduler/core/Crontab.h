#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The user's crontab, read and installed through the crontab command (a setting: "crontab",
// or for example "busybox crontab -c /some/spool"). Failures throw ScheduleError: 9162 with the
// command's own words, 9135 when the user may not use cron.
class Crontab
{
public:
    explicit Crontab(const QString &command);

    // The installed text; empty when the user has none.
    QByteArray read() const;
    // Installs text as the whole crontab.
    void write(const QByteArray &text) const;

private:
    struct Result {
        int exitCode = -1;
        QByteArray out;
        QString err;
    };
    Result run(const QStringList &arguments) const;

    QString m_program;
    QStringList m_arguments;
};
