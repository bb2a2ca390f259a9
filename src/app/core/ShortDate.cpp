/*
 * Formats and parses dates and times in the user's locale. ShortDateText and ParseShortDate share
 * ShortDateFormat, which widens a two-digit year to four, so written dates read back the same way.
 * Parsing falls back to the locale's own short form and then ISO dates. Times with seconds insert
 * them after the minutes.
 */
#include "ShortDate.h"

#include <QLocale>

namespace
{

// The locale's short time format with the seconds after the minutes, separated as the hours
// and minutes are.
QString timeFormatWithSeconds()
{
    QString format = QLocale().timeFormat(QLocale::ShortFormat);
    // A format that already shows seconds is returned unchanged.
    if (format.contains(u's'))
        return format;
    const qsizetype minutes = format.indexOf(QLatin1String("mm"));
    // Without "mm" there is no place to put the seconds, so the short form stays as it is.
    if (minutes < 0)
        return format;
    // The character before "mm" is reused when it is not a letter: "h:mm AP" gives "h:mm:ss AP"
    // and "HH.mm" gives "HH.mm.ss"; otherwise ':' is used.
    const QChar separator = minutes > 0 && !format.at(minutes - 1).isLetter()
        ? format.at(minutes - 1)
        : QLatin1Char(':');
    return format.insert(minutes + 2, separator + QStringLiteral("ss"));
}

} // namespace

QString ShortDateFormat()
{
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // The check keeps "yyyy" from growing to "yyyyyyyy"; "M/d/yy" becomes "M/d/yyyy".
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

QString ShortDateText(const QDate &date)
{
    return date.isValid() ? QLocale().toString(date, ShortDateFormat()) : QString();
}

QDate ParseShortDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Blank input returns an invalid date without trying any format.
    if (trimmed.isEmpty())
        return QDate();
    QDate date = QLocale().toDate(trimmed, ShortDateFormat());
    if (!date.isValid())
        date = QLocale().toDate(trimmed, QLocale::ShortFormat);
    if (!date.isValid())
        date = QDate::fromString(trimmed, Qt::ISODate);
    return date;
}

QString ShortTimeText(const QTime &time, bool seconds)
{
    if (!time.isValid())
        return QString();
    return seconds ? QLocale().toString(time, timeFormatWithSeconds())
                   : QLocale().toString(time, QLocale::ShortFormat);
}

QString ShortDateTimeText(const QDateTime &stamp)
{
    if (!stamp.isValid())
        return QString();
    return ShortDateText(stamp.date()) + QLatin1Char(' ') + ShortTimeText(stamp.time(), true);
}
