#pragma once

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

// The locale's short date format with a four-digit year.
QString ShortDateFormat();
// Dates as the user reads them: the locale's short date with a four-digit year.
QString ShortDateText(const QDate &date);
// A date typed by the user (short date form, or "yyyy-MM-dd"); invalid when it is no date.
QDate ParseShortDate(const QString &text);
// The text of a value for the screen and the audit trail: dates as ShortDateText, null empty.
QString ValueText(const QVariant &value);
// The next due date as shown: "MM/YYYY" when monthYear is set, else ShortDateText.
QString NextDueText(const QDate &date, bool monthYear);
