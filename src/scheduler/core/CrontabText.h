#pragma once

#include "ScheduledJob.h"

#include <QByteArray>
#include <QList>
#include <optional>

// The user's crontab as text: the jobs it holds, and the text with a job added or taken out.
// Every line that is not part of the job added or removed stays exactly as it was, byte for
// byte: comments, variable settings, blank lines, entries of other programs, lines this program
// does not understand.
//
// A job of this program is a tag line followed by its entry, one pair per trigger:
//   # calidora-job: kind=weekly;begin=2026-12-13;at=08:00;every=2;days=mon,fri;name=Weekly
//   0 8 * * 1,5 DISPLAY=:0 '/usr/bin/calidora' '--run-day=kind=weekly;...' -StatusReport
// A tag whose next line is not an entry is an ordinary comment.
namespace CrontabText
{
// The prefix of a tag line.
QByteArray tagPrefix();
// The jobs of the text, in the order of their first lines. Entries of other programs are jobs
// named after the program they run (names are not made unique here).
QList<ScheduledJob> jobs(const QByteArray &text);
// The lines that make a job of this program (its triggers other than "At log-on").
QByteArrayList blockLines(const ScheduledJob &job, const QString &checker);
// The text with the job's lines appended.
QByteArray added(const QByteArray &text, const ScheduledJob &job, const QString &checker);
// The text without the job's lines (found as they were read); nullopt when they are no longer
// there.
std::optional<QByteArray> removed(const QByteArray &text, const ScheduledJob &job);
} // namespace CrontabText
