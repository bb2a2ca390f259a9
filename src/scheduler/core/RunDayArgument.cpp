/*
 * Cuts the "--run-day=" prefix with mid and reads the rest with JobTrigger::fromRecord. The
 * argument is taken off the list before the day is judged, so later parsing never sees it.
 */
#include "RunDayArgument.h"

#include "JobTrigger.h"

std::optional<int> TakeRunDayArgument(QStringList &arguments, const QDate &today)
{
    static const QString option = QStringLiteral("--run-day=");
    if (arguments.isEmpty() || !arguments.first().startsWith(option))
        return std::nullopt;
    const auto trigger = JobTrigger::fromRecord(arguments.takeFirst().mid(option.size()));
    if (!trigger || !trigger->isRunDay(today))
        return 1;
    if (arguments.isEmpty())
        return 0;
    return std::nullopt;
}
