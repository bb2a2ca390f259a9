/*
 * Builds the display texts of the main window's status from plain values. Each method only joins
 * message texts, numbers and fixed spacing; none reads the database or keeps state.
 */
#include "StatusLine.h"

#include "Helpers.h"
#include "Messages.h"

QString StatusLine::navigation(bool editing, long itemNo, long count, const QString &sortText)
{
    // Any non-empty sortText is shown as given; only an empty one falls back to the default
    // order's name.
    const QString order = sortText.isEmpty() ? QStringLiteral("Item No") : sortText;
    // Five blanks lead the line, and sixty blanks separate the item part from the count part, so
    // the two halves sit apart in the panel.
    return QString(5, QLatin1Char(' '))
        + (editing ? QStringLiteral("Editing") : QStringLiteral("Viewing")) + QLatin1Char(' ')
        + GetMessage(8012) + QLatin1Char(' ') + QString::number(itemNo) + QLatin1Char(' ')
        + QString(60, QLatin1Char(' ')) + AppTitle() + QLatin1Char(' ') + GetMessage(8013)
        + QLatin1Char(' ') + QString::number(count) + QLatin1Char(' ') + GetMessage(8014)
        + QLatin1Char(' ') + order + QLatin1Char('.');
}

QString StatusLine::itemHeading(long itemNo, const QString &description)
{
    return GetMessage(8012) + QLatin1Char(' ') + QString::number(itemNo) + QStringLiteral(", ")
        + description;
}

QString StatusLine::dataFilePanel(const QString &pathAndFile)
{
    return ShortenPath(pathAndFile, 50);
}

QString StatusLine::pastDuePanel(long count)
{
    return GetMessage(8024) + QLatin1Char(' ') + QString::number(count) + QStringLiteral("  ");
}

QString StatusLine::pastDuePicture(long count)
{
    // A count of zero and a negative count both give NOPASTDUE.
    return count > 0 ? QStringLiteral("PASTDUE") : QStringLiteral("NOPASTDUE");
}

QString StatusLine::userPanel(const QString &fullName)
{
    return GetMessage(8025) + QLatin1Char(' ') + fullName + QStringLiteral("  ");
}
