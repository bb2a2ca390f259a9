/*
 * Builds the texts handed to the report engine: each named report's record selection formula, the
 * replacement value for each formula field the program fills, and the heading that says how far
 * ahead the due list reaches. The report's name picks the selection formula, and for the reports
 * that takesItemType lists an item-type condition is then appended. Strings go through literal,
 * which quotes them, while field references and the dates from ReportDate go into the formula text
 * without quotes.
 */
#include "ReportFormulas.h"

#include "Helpers.h"
#include "Messages.h"

namespace
{

// Open actions due by 'to': due on or before that date, not yet done, on an active item. Both
// "Action Items Due" and "Action Notices" (when past due is shown) use this formula.
QString openActionsDueBy(const QDate &to)
{
    return QStringLiteral("{History.Date Due} <= ") + ReportDate(to)
        + QStringLiteral(" AND IsNull({History.Date Done}) AND {ItemMaster.Status} = 'Active'");
}

// Calendar months from one date to another, counting month boundaries crossed.
int monthsBetween(const QDate &from, const QDate &to)
{
    // Days of the month are ignored, so month 11 of one year to month 2 of the next gives 12 + 2 -
    // 11 = 3, and the last day of a month to the first of the next gives 1.
    return (to.year() - from.year()) * 12 + to.month() - from.month();
}

bool takesItemType(const QString &report)
{
    // The reports whose selection formula gets the item-type condition. Names are compared
    // exactly, case included.
    static const QStringList reports = { QStringLiteral("Action Items Due"),
        QStringLiteral("Item Listing"), QStringLiteral("Activity Report"),
        QStringLiteral("Off Premises"), QStringLiteral("Action Notices") };
    return reports.contains(report);
}

} // namespace

QString ReportFormulas::dontGroup()
{
    return QStringLiteral("Don't Group");
}

QString ReportFormulas::literal(const QString &text)
{
    // The text is wrapped in apostrophes after its own apostrophes are doubled, so it's becomes
    // 'it''s'.
    return QLatin1Char('\'') + DoubleApostrophes(text) + QLatin1Char('\'');
}

QString ReportFormulas::itemTypeCondition(const QString &itemType)
{
    // An empty type adds nothing. "All" only excludes the literal type '*'. Any other name must
    // match exactly. The result begins with " AND ", so it is only ever appended to a formula.
    if (itemType.isEmpty())
        return QString();
    if (itemType == QStringLiteral("All"))
        return QStringLiteral(" AND {ItemMaster.Item Type} <> '*'");
    return QStringLiteral(" AND {ItemMaster.Item Type} = ") + literal(itemType);
}

QString ReportFormulas::selectionFormula(
    const QString &report, const ReportChoices &c, const QDate &today)
{
    QString formula;
    // Each branch sets the whole formula. A name that no branch lists leaves the formula empty.
    if (report == QStringLiteral("Action Items Due")) {
        formula = openActionsDueBy(c.to);
        // Without past due, today becomes the lower bound, so the list runs from today to c.to.
        if (!c.showPastDue)
            // Due today is not past due: those items stay on the list.
            formula += QStringLiteral(" AND {History.Date Due} >= ") + ReportDate(today);
    } else if (report == QStringLiteral("Item Listing")) {
        formula = QStringLiteral("{ItemMaster.Item No} > 0");
    } else if (report == QStringLiteral("Contract Agencies")) {
        formula = QStringLiteral("{Contract Agency.Contract Agency} Like '*' ");
    } else if (report == QStringLiteral("Manufacturers")) {
        formula = QStringLiteral("{Manufacturer.Manufacturer} Like '*' ");
    } else if (report == QStringLiteral("Activity Report")) {
        // Done dates within c.from to c.to, on active items that had a due date.
        formula = QStringLiteral("{ItemMaster.Status} = 'Active' AND {History.Date Done} in ")
            + ReportDate(c.from) + QStringLiteral(" to ") + ReportDate(c.to)
            + QStringLiteral(" AND Not IsNull({History.Date Due})");
    } else if (report == QStringLiteral("Off Premises")) {
        formula = QStringLiteral("IsNull({History.Date Out}) = False AND IsNull({History.Date "
                                 "Done}) = True AND IsNull({History.Date Back}) = True");
    } else if (report == QStringLiteral("Action Notices")) {
        // With past due shown, this is the same open-actions formula as "Action Items Due".
        // Otherwise due dates are bounded on both sides by c.from and c.to.
        formula = c.showPastDue ? openActionsDueBy(c.to)
                                : QStringLiteral("{History.Date Due} >=") + ReportDate(c.from)
                + QStringLiteral("AND {History.Date Due} <= ") + ReportDate(c.to)
                + QStringLiteral("AND IsNull({History.Date Done}) AND {ItemMaster.Status} = "
                                 "'Active'");
    } else if (report == QStringLiteral("User Listing")) {
        formula = QStringLiteral("Length({UserList.UserName}) > 0");
    }
    if (takesItemType(report))
        formula += itemTypeCondition(c.itemType);
    return formula;
}

QString ReportFormulas::nextDaysText(const QDate &date, const QDate &today)
{
    // Negative when date lies before today.
    const qint64 days = today.daysTo(date);
    // Spans of exactly 7, 14, 21, 30 or 31 days each get their own message, and 0 days gets a
    // fixed text.
    switch (days) {
    case 0:
        // Items due today are not past due.
        return QStringLiteral("Items Due Today");
    case 7:
        return GetMessage(3456);
    case 14:
        return GetMessage(3457);
    case 21:
        return GetMessage(3458);
    case 30:
    case 31:
        return GetMessage(3459);
    default:
        break;
    }
    // Other spans of 1 to 29 days are shown in days: 10 gives message 3455 followed by " 10 Days".
    // Negative spans and anything over 31 days are shown in calendar months from monthsBetween.
    if (days > 0 && days < 30)
        return GetMessage(3455) + QStringLiteral(" %1 Days").arg(days);
    return GetMessage(3455) + QStringLiteral(" %1 Months").arg(monthsBetween(today, date));
}

std::optional<QString> ReportFormulas::formulaFieldValue(
    const QString &field, const ReportChoices &c, const QDate &today, const QString &companyName)
{
    // Matching ignores case but keeps the braces and @, so "{@ItemType}" and "{@itemtype}" match
    // while "ItemType" does not.
    const QString name = field.toLower();
    // Grouping is on for any entry other than "Don't Group", an empty groupBy included.
    const bool grouped = c.groupBy != dontGroup();
    if (name == QStringLiteral("{@itemtype}"))
        return literal(c.itemType);
    if (name == QStringLiteral("{@summaryonly}"))
        return literal(c.summary ? QStringLiteral("True") : QStringLiteral("False"));
    if (name == QStringLiteral("{@numberofdays}"))
        return QString::number(today.daysTo(c.to));
    if (name == QStringLiteral("{@nextdays}"))
        return literal(nextDaysText(c.to, today));
    if (name == QStringLiteral("{@pastdueincluded}"))
        return literal((c.showPastDue ? QString() : QStringLiteral("Not ")) + GetMessage(3460));
    if (name == QStringLiteral("{@companyname}"))
        return literal(companyName);
    // Inserted unquoted as a reference to that ItemMaster field, so the report prints the field's
    // value rather than its name.
    if (name == QStringLiteral("{@userselectedfield1}"))
        return QStringLiteral("{ItemMaster.") + c.field1 + QLatin1Char('}');
    if (name == QStringLiteral("{@userselectedfield2}"))
        return QStringLiteral("{ItemMaster.") + c.field2 + QLatin1Char('}');
    if (name == QStringLiteral("{@userselectedfieldname1}"))
        return literal(c.field1);
    if (name == QStringLiteral("{@userselectedfieldname2}"))
        return literal(c.field2);
    if (name == QStringLiteral("{@fromdate}"))
        return ReportDate(c.from);
    if (name == QStringLiteral("{@todate}"))
        return ReportDate(c.to);
    if (name == QStringLiteral("{@reporttitle}"))
        return literal(c.title);
    // When grouped there is no value, so the report keeps its own subtotal formula. When not
    // grouped, the formula becomes an empty string.
    if (name == QStringLiteral("{@group subtotal}"))
        return grouped ? std::nullopt : std::optional<QString>(QStringLiteral("''"));
    if (name == QStringLiteral("{@groupfieldname}"))
        return literal(grouped ? c.groupBy : QString());
    // Any other field keeps the formula the report has.
    return std::nullopt;
}
