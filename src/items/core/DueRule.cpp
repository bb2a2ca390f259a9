/*
 * Classifies a due date against today and a warning span, and turns the resulting state into a
 * picture key and a colour value. It also formats values, amounts and next-due dates as display
 * text. DueStateNow is the entry point for live screens: it fills in today and the warning
 * interval, so callers only pass the due date.
 */
#include "DueRule.h"

#include "Clock.h"
#include "cApp.h"

#include <QLocale>
#include <cmath>

DueState DueStateOf(const QDate &due, const QDate &today, int warningDays)
{
    // A missing due date is Normal rather than being compared as an invalid date.
    if (!due.isValid())
        return DueState::Normal;
    if (today > due)
        return DueState::PastDue;
    // Example: due on the 10th with warningDays 5 gives near due from the 5th through the 10th.
    // The past-due test above is strict, so the due date itself is still near due.
    if (due.addDays(-warningDays) <= today)
        return DueState::NearDue;
    return DueState::Normal;
}

DueState DueStateNow(const QDate &due)
{
    // Both today and the warning interval are read afresh on every call.
    return DueStateOf(due, Clock::today(), App().EarlyWarningInterval());
}

QString DuePicture(DueState state)
{
    switch (state) {
    case DueState::PastDue:
        return QStringLiteral("PASTDUE");
    case DueState::NearDue:
        return QStringLiteral("CAUTION");
    case DueState::Normal:
        break;
    }
    return QString();
}

int DueColourValue(DueState state)
{
    switch (state) {
    case DueState::PastDue:
        return 255;
    case DueState::NearDue:
        return 40400;
    case DueState::Normal:
        break;
    }
    return -1;
}

QString ValueText(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return QString();
    if (value.typeId() == QMetaType::QDate)
        return ShortDateText(value.toDate());
    // A date-time is shown by its date part only; the time is dropped.
    if (value.typeId() == QMetaType::QDateTime)
        return ShortDateText(value.toDateTime().date());
    return value.toString();
}

QString CurrencyText(const QString &valueText)
{
    if (valueText.isEmpty())
        return valueText;
    bool ok = false;
    const double amount = valueText.toDouble(&ok);
    if (!ok)
        return valueText;
    // The sign goes before the symbol: -12.5 becomes "-", then the symbol, then "12.50" in the
    // user's format.
    const QString number = QLocale().toString(std::abs(amount), 'f', 2);
    return (amount < 0 ? QStringLiteral("-") : QString()) + App().CurrencySymbol() + number;
}

QString NextDueText(const QDate &date, bool monthYear)
{
    return monthYear ? date.toString(QStringLiteral("MM/yyyy")) : ShortDateText(date);
}
