/*
 * Reads and writes the user's autostart desktop entries as scheduled jobs. jobs() turns each
 * ".desktop" file of the folder into a job through desktopEntry and unescaped. Each such job gets
 * one "At log-on" trigger, and the job counts as this program's only when its X-Calidora-Job
 * record parses as a log-on trigger. add() picks an unused file name from the job's name and
 * writes a new entry in one step. remove() deletes the file the job was read from.
 */
#include "AutostartFolder.h"

#include "ScheduleError.h"
#include "ShellWords.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace
{
const QString kJobKey = QStringLiteral("X-Calidora-Job");

// A string value of a desktop entry with its escapes resolved.
QString unescaped(const QString &value)
{
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash at the very end stays as it is. After a backslash, s, n, t and r become a
        // space, line feed, tab and carriage return, and any other character stands for itself:
        // "a\sb" gives "a b" and "\;" gives ";".
        if (value[i] != QLatin1Char('\\') || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        const QChar c = value[++i];
        text += c == QLatin1Char('s') ? QChar(' ')
            : c == QLatin1Char('n')   ? QChar('\n')
            : c == QLatin1Char('t')   ? QChar('\t')
            : c == QLatin1Char('r')   ? QChar('\r')
                                      : c;
    }
    return text;
}

// The keys of the "[Desktop Entry]" group (untranslated ones).
QHash<QString, QString> desktopEntry(const QString &path)
{
    QHash<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return keys;
    bool inEntry = false;
    // A header line switches the group, and only key lines inside "[Desktop Entry]" count.
    // Comments and lines with nothing before '=' are skipped, and a repeated key keeps its last
    // value. Localised keys such as Name[de] are stored under their own key, so looking up "Name"
    // finds the untranslated value. An unreadable file gives an empty hash.
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1Char('[')))
            inEntry = line == QLatin1String("[Desktop Entry]");
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (inEntry && eq > 0 && !line.startsWith(QLatin1Char('#')))
            keys.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    return keys;
}

ScheduledJob jobOfEntry(const QString &path)
{
    const QHash<QString, QString> keys = desktopEntry(path);
    ScheduledJob job;
    job.origin = ScheduledJob::Origin::Autostart;
    job.FileName = path;
    // Without a Name key, the file's base name is used: "backup.desktop" gives "backup". A missing
    // Exec leaves ApplicationName empty.
    job.Name = unescaped(keys.value(QStringLiteral("Name"), QFileInfo(path).completeBaseName()));
    QStringList words = ShellWords::desktopSplit(unescaped(keys.value(QStringLiteral("Exec"))));
    job.ApplicationName = words.isEmpty() ? QString() : words.takeFirst();
    job.Parameters = words;
    const auto trigger = JobTrigger::fromRecord(keys.value(kJobKey));
    // Only a record that parses and is of kind logon marks the entry as this program's, and that
    // record becomes the trigger. Any other entry gets a plain log-on trigger.
    job.ours = trigger && trigger->TriggerType == JobTrigger::Kind::AtLogon;
    JobTrigger logon;
    logon.TriggerType = JobTrigger::Kind::AtLogon;
    job.Triggers.Add(job.ours ? *trigger : logon);
    return job;
}

QString escapedValue(const QString &text)
{
    QString value = text;
    return value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
}
} // namespace

AutostartFolder::AutostartFolder(const QString &folder)
    : m_folder(folder)
{
}

QString AutostartFolder::standardFolder()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/autostart");
}

QList<ScheduledJob> AutostartFolder::jobs() const
{
    QList<ScheduledJob> jobs;
    const QDir dir(m_folder);
    for (const QString &name : dir.entryList({ "*.desktop" }, QDir::Files, QDir::Name))
        jobs.append(jobOfEntry(dir.filePath(name)));
    return jobs;
}

QString AutostartFolder::freeFileName(const QString &name) const
{
    // Lower-cases the name, turns each run of characters other than a-z and 0-9 into one hyphen,
    // and keeps 60 characters. "Backup Job!" gives "calidora-backup-job-.desktop", then
    // "calidora-backup-job--2.desktop", then "-3" and so on while a file of that name exists.
    QString base = name.toLower();
    base.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
    base = QStringLiteral("calidora-") + base.left(60);
    QString path = QDir(m_folder).filePath(base + QStringLiteral(".desktop"));
    for (int n = 2; QFile::exists(path); ++n)
        path = QDir(m_folder).filePath(base + QStringLiteral("-%1.desktop").arg(n));
    return path;
}

QString AutostartFolder::add(const ScheduledJob &job) const
{
    if (!QDir().mkpath(m_folder))
        throw ScheduleError(9165, m_folder);
    const QString path = freeFileName(job.Name);
    QStringList exec { ShellWords::desktopQuote(job.ApplicationName) };
    for (const QString &parameter : job.Parameters)
        exec.append(ShellWords::desktopQuote(parameter));
    const QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\n"
                                        "Comment=Created by %3\nX-GNOME-Autostart-enabled=true\n"
                                        "%4=%5\n")
                             .arg(escapedValue(job.Name), exec.join(QLatin1Char(' ')),
                                 escapedValue(job.Creator), kJobKey, job.Triggers.Item(1).record());
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves no partial entry.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        throw ScheduleError(9165, path);
    return path;
}

void AutostartFolder::remove(const ScheduledJob &job) const
{
    // A file that is already gone throws 9168 with the job's name. A file that cannot be deleted
    // throws 9165 with its path.
    if (!QFile::exists(job.FileName))
        throw ScheduleError(9168, job.Name);
    if (!QFile::remove(job.FileName))
        throw ScheduleError(9165, job.FileName);
}
