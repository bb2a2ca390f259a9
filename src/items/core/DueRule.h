#pragma once

#include "ShortDate.h"

#include <QDate>
#include <QString>
#include <QVariant>

// Past due after the due date; near due from EarlyWarningInterval days before it up to it.
enum class DueState { Normal, NearDue, PastDue };

DueState DueStateOf(const QDate &due, const QDate &today, int warningDays);
// With today from the clock and the warning days of the run.
DueState DueStateNow(const QDate &due);

// The picture key of a state: "PASTDUE", "CAUTION", or empty for normal.
QString DuePicture(DueState state);
// The colour of a state as a colour value (0xBBGGRR): 255 red, 40400 orange; -1 = normal colour.
int DueColourValue(DueState state);

// The text of a value for the screen and the audit trail: dates as ShortDateText, null empty.
QString ValueText(const QVariant &value);
// A money value as the grids show it: the CurrencySymbol of the run before the amount with two
// decimals in the user's number format; empty for an empty value. valueText is ValueText of the
// value (a number in the C format); a text that is not a number is shown as it is.
QString CurrencyText(const QString &valueText);
// The next due date as shown: "MM/YYYY" when monthYear is set, else ShortDateText.
QString NextDueText(const QDate &date, bool monthYear);
