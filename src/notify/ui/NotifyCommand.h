#pragma once

#include <QStringList>

class QTextStream;

// The notification without its window, for the scheduler and scripts:
//
//   calidora -NotifyCustodians [-Test] [-Through YYYY-MM-DD]
//
// Opens the data file of the settings (no log-in, as the status report), takes the saved
// notification settings, mails every custodian who has an address and actions due on or
// before the date (today plus the saved "NowThrough" days unless -Through gives it; -Test
// mails the sender instead), and prints the status lines. Exit code 0 when the run completed,
// 1 when a failure ended it, 2 when it could not start.
class NotifyCommand
{
public:
    static bool matches(const QStringList &arguments);
    static int run(const QStringList &arguments, QTextStream &out);
};
