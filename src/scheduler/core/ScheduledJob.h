#pragma once

#include "JobTriggers.h"

#include <QByteArrayList>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// One scheduled job: an entry of the user's crontab (with the lines it was read from) or an
// autostart entry of the desktop (with its file). Jobs this program wrote carry its tag and
// their full triggers; others are shown as they are and kept untouched.
class ScheduledJob
{
public:
    enum class Origin { Crontab, Autostart };
    using Environment = QList<QPair<QString, QString>>;

    QString Name;
    QString ApplicationName;
    QStringList Parameters;
    QString Creator;
    JobTriggers Triggers;
    // The session the started program is to reach (written into a cron job's command).
    Environment environment;

    Origin origin = Origin::Crontab;
    bool ours = false;
    QByteArrayList lines; // the crontab lines of the job, as read
    QString FileName; // the autostart entry's file

    // The parameters as one text ("-StatusReport").
    QString CommandLine() const { return Parameters.join(QLatin1Char(' ')); }
    // The descriptions of all triggers, each followed by two blanks.
    QString ScheduleText() const
    {
        QString text;
        for (const JobTrigger &t : Triggers)
            text += t.Text() + QStringLiteral("  ");
        return text;
    }
};
