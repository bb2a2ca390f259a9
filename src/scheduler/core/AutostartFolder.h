#pragma once

#include "ScheduledJob.h"

#include <QList>
#include <QString>

// The desktop's autostart entries of the user ("At log-on" jobs): one ".desktop" file per
// entry in $XDG_CONFIG_HOME/autostart (~/.config/autostart by default). Entries of this program
// carry their trigger record in the key "X-Calidora-Job". Write failures throw ScheduleError
// 9165 with the file's name.
class AutostartFolder
{
public:
    explicit AutostartFolder(const QString &folder);
    // The folder the desktop reads.
    static QString standardFolder();

    // Every entry, in file-name order.
    QList<ScheduledJob> jobs() const;
    // Writes a new entry for the job; answers its file.
    QString add(const ScheduledJob &job) const;
    void remove(const ScheduledJob &job) const;

private:
    QString freeFileName(const QString &name) const;

    QString m_folder;
};
