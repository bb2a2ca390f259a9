/*
 * Builds the two count labels from numbered messages, putting the number before the message text
 * only where the count is above one.
 */
#include "NotificationCounts.h"

#include "Messages.h"
#include "ShortDate.h"

QString NotificationCounts::toSend(int checked, int rows, const QDate &through)
{
    // With no rows, message 126 is followed by the short date and a period, whatever the value of
    // checked.
    if (rows == 0)
        return GetMessage(126) + QLatin1Char(' ') + ShortDateText(through) + QLatin1Char('.');
    if (checked == 0)
        return GetMessage(3301);
    if (checked == 1)
        return GetMessage(3302);
    return QString::number(checked) + QLatin1Char(' ') + GetMessage(3303);
}

QString NotificationCounts::missing(int missing)
{
    if (missing <= 0)
        return {};
    if (missing == 1)
        return GetMessage(3304);
    return QString::number(missing) + QLatin1Char(' ') + GetMessage(3305);
}
