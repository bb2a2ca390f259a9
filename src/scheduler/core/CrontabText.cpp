/*
 * Parses crontab text into jobs and edits it line by line. jobs() takes a tag line from readTag
 * together with the entry right after it as one trigger of this program's job; addOurs joins such
 * triggers by name. Any other entry becomes a foreign job, and every job keeps its exact source
 * lines. removed() looks for those lines again, and added() appends the tag and entry pairs that
 * blockLines builds per trigger.
 */
#include "CrontabText.h"

#include "JobCommand.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace
{
const QByteArray kTag = QByteArrayLiteral("# calidora-job: ");
const QString kNameField = QStringLiteral(";name=");

// The lines of a text; a final line break does not start another line.
QByteArrayList linesOf(const QByteArray &text)
{
    QByteArrayList lines = text.split('\n');
    // Only a final line break leaves an empty last piece: "a\nb\n" gives two lines, not three.
    // textOf puts that break back.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QByteArray textOf(const QByteArrayList &lines)
{
    return lines.isEmpty() ? QByteArray() : lines.join('\n') + '\n';
}

// The time fields and the command of an entry line; false for comments, blank lines, variable
// settings and anything else.
bool splitEntry(const QByteArray &line, QString &time, QString &command)
{
    static const QRegularExpression entry(
        QStringLiteral("^\\s*(@[a-z]+|(?:[0-9A-Za-z*/,-]+\\s+){4}[0-9A-Za-z*/,-]+)\\s+(\\S.*)$"));
    static const QRegularExpression assignment(QStringLiteral("^\\s*[A-Za-z_][A-Za-z0-9_]*\\s*="));
    const QString text = QString::fromUtf8(line);
    // Comments and variable settings are ruled out first. An entry then needs an @word, or five
    // fields of digits, letters, '*', '/', ',' and '-', before a command starting with a
    // non-blank. Runs of blanks in the time are collapsed.
    if (text.trimmed().startsWith(QLatin1Char('#')) || assignment.match(text).hasMatch())
        return false;
    const QRegularExpressionMatch m = entry.match(text);
    if (!m.hasMatch())
        return false;
    time = m.captured(1).simplified();
    command = m.captured(2);
    return true;
}

// The name and trigger of a tag line; false when the line is not a tag this program wrote.
bool readTag(const QByteArray &line, QString &name, JobTrigger &trigger)
{
    if (!line.startsWith(kTag))
        return false;
    const QString text = QString::fromUtf8(line.mid(kTag.size()));
    // The record is everything before the first ";name=", and the name is everything after it. An
    // unparsable record or an empty name makes the line an ordinary comment.
    const qsizetype at = text.indexOf(kNameField);
    if (at < 0)
        return false;
    const auto record = JobTrigger::fromRecord(text.left(at));
    name = text.mid(at + kNameField.size());
    if (!record || name.isEmpty())
        return false;
    trigger = *record;
    return true;
}

ScheduledJob foreignJob(const QByteArray &line, const QString &time, const QString &command)
{
    ScheduledJob job;
    job.lines = { line };
    job.Triggers.Add(JobTrigger::fromCron(time));
    // When no program can be read, the whole command becomes the program. The name is the
    // program's file name ("/usr/bin/backup.sh --all" gives "backup.sh"), or "cron job" when that
    // is empty.
    if (!JobCommand::readCronCommand(command, job))
        job.ApplicationName = command;
    job.Name = QFileInfo(job.ApplicationName).fileName();
    if (job.Name.isEmpty())
        job.Name = QStringLiteral("cron job");
    return job;
}

// Adds a trigger of one of this program's jobs, joining the job of the same name.
void addOurs(QList<ScheduledJob> &jobs, const QString &name, const JobTrigger &trigger,
    const QByteArrayList &lines, const QString &command)
{
    // Pairs are appended in reading order, so job.lines stays a list of tag and entry pairs that
    // removed() steps through two at a time.
    for (ScheduledJob &job : jobs)
        if (job.ours && job.Name == name) {
            job.Triggers.Add(trigger);
            job.lines += lines;
            return;
        }
    ScheduledJob job;
    job.Name = name;
    job.ours = true;
    job.lines = lines;
    job.Triggers.Add(trigger);
    JobCommand::readCronCommand(command, job);
    jobs.append(job);
}
} // namespace

QByteArray CrontabText::tagPrefix()
{
    return kTag;
}

QList<ScheduledJob> CrontabText::jobs(const QByteArray &text)
{
    QList<ScheduledJob> jobs;
    const QByteArrayList lines = linesOf(text);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString name, time, command;
        JobTrigger trigger;
        if (readTag(lines[i], name, trigger) && i + 1 < lines.size()
            && splitEntry(lines[i + 1], time, command)) {
            addOurs(jobs, name, trigger, { lines[i], lines[i + 1] }, command);
            // Skips the entry just consumed. A tag with no entry after it is a comment to
            // splitEntry, so it makes no job.
            ++i;
        } else if (splitEntry(lines[i], time, command)) {
            jobs.append(foreignJob(lines[i], time, command));
        }
    }
    return jobs;
}

QByteArrayList CrontabText::blockLines(const ScheduledJob &job, const QString &checker)
{
    QByteArrayList lines;
    for (const JobTrigger &trigger : job.Triggers) {
        // Log-on triggers belong to the autostart folder, so a job with only those yields no
        // lines.
        if (trigger.TriggerType == JobTrigger::Kind::AtLogon)
            continue;
        lines.append(kTag + (trigger.record() + kNameField + job.Name).toUtf8());
        lines.append((trigger.cronFields() + QLatin1Char(' ')
            + JobCommand::cronCommand(job, trigger, checker))
                         .toUtf8());
    }
    return lines;
}

QByteArray CrontabText::added(
    const QByteArray &text, const ScheduledJob &job, const QString &checker)
{
    QByteArray result = text;
    if (!result.isEmpty() && !result.endsWith('\n'))
        result += '\n';
    return result + textOf(blockLines(job, checker));
}

std::optional<QByteArray> CrontabText::removed(const QByteArray &text, const ScheduledJob &job)
{
    QByteArrayList lines = linesOf(text);
    // A job's lines were read as pairs (tag and entry) or as one foreign line.
    const qsizetype step = job.ours ? 2 : 1;
    for (qsizetype part = 0; part + step <= job.lines.size(); part += step) {
        const QByteArrayList wanted = job.lines.mid(part, step);
        qsizetype at = -1;
        for (qsizetype i = 0; i + step <= lines.size() && at < 0; ++i)
            if (lines.mid(i, step) == wanted)
                at = i;
        if (at < 0)
            return std::nullopt;
        lines.remove(at, step);
    }
    // cron needs the last line ended too.
    return textOf(lines);
}
