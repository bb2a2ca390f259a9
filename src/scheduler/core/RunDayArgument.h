#pragma once

#include <QDate>
#include <QStringList>
#include <optional>

// The start of the program by a job whose run days cron cannot select alone: its first argument
// is "--run-day=" and the trigger's record. Takes that argument off the front of arguments and
// answers the exit code when the program is to end at once: 1, quietly, on a day that is not a
// run day (or with a record it cannot read); 0 on a run day when nothing else was asked (the
// check before another program). nullopt: go on with the remaining arguments.
std::optional<int> TakeRunDayArgument(QStringList &arguments, const QDate &today);
