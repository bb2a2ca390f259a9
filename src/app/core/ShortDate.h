#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// Dates and times as the user reads them, in the user's locale (QLocale()). Dates take the
// locale's short date form with the year always in four digits ("3/5/2006" in the United
// States, "05.03.2006" in Germany, "05/03/2006" in Britain), so that no date reads as another
// century or is cut short in a report column. Stored and machine texts (SQL literals, report
// formulas, settings, audit values) keep their own fixed forms and do not come through here.

// The locale's short date format with a four-digit year, for QLocale and QDateEdit.
QString ShortDateFormat();
// A date in ShortDateFormat; empty for an invalid date.
QString ShortDateText(const QDate &date);
// A date typed by the user (short date form, or "yyyy-MM-dd"); invalid when it is no date.
QDate ParseShortDate(const QString &text);
// A time in the locale's short time form, with the seconds when asked ("2:05:09 PM",
// "14:05:09"); empty for an invalid time.
QString ShortTimeText(const QTime &time, bool seconds = false);
// ShortDateText, a blank and ShortTimeText with seconds; empty for an invalid stamp.
QString ShortDateTimeText(const QDateTime &stamp);
