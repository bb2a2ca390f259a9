#pragma once

#include <QString>
#include <QStringList>

// Words of a command line as the POSIX shell (cron's commands) and desktop entries ("Exec=")
// read them.
namespace ShellWords
{
// One word for sh: unchanged when it holds only safe characters, else in single quotes (a
// quote inside written as '\'').
QString quote(const QString &word);
// The words of a sh command line: quotes and backslashes resolved; "&&", "||" and ";" as
// words of their own when they stand apart.
QStringList split(const QString &line);

// One argument of a desktop entry's Exec value (quoting, "%" doubled, then the value escapes).
QString desktopQuote(const QString &word);
// The arguments of an Exec value read from a desktop entry (value escapes already resolved by
// the reader); field codes such as "%f" are dropped.
QStringList desktopSplit(const QString &exec);
} // namespace ShellWords
