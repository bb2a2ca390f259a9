#pragma once

#include <QDate>
#include <QString>

// The two count labels under the custodian grid.
class NotificationCounts
{
public:
    // How many custodians are checked for mailing (126, 3301 to 3303).
    static QString toSend(int checked, int rows, const QDate &through);
    // How many custodians have no address (empty, 3304 or 3305).
    static QString missing(int missing);
};
