/*
 * Builds the Jet SQL that the audit viewer runs. source picks the stored query for an action, and
 * statement joins with AND the conditions for tables, value texts, the date range and an item
 * number; the date range is always present.
 */
#include "AuditFilter.h"

#include "JetSql.h"

namespace
{

QString dateLiteral(const QDate &date)
{
    // This is a Jet date literal, in month/day/year order between # signs.
    return QStringLiteral("#%1/%2/%3#").arg(date.month()).arg(date.day()).arg(date.year());
}

} // namespace

QString AuditFilter::source(Action action)
{
    switch (action) {
    case Action::Deletions:
        return QStringLiteral("qryDeletions");
    case Action::Edits:
        return QStringLiteral("qryEdits");
    case Action::Additions:
        return QStringLiteral("qryAdditions");
    case Action::Undeletes:
        return QStringLiteral("qryUndeletes");
    case Action::All:
        break;
    }
    // Action::All reads the table itself instead of a stored query.
    return QStringLiteral("[Audit Trail]");
}

QString AuditFilter::likeLiteral(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('#')
            || c == QLatin1Char('['))
            out += QLatin1Char('[') + c + QLatin1Char(']');
        else
            out += c;
    }
    return out;
}

QString AuditFilter::statement() const
{
    QStringList conditions;
    if (!tables.isEmpty()) {
        QStringList quoted;
        for (const QString &t : tables)
            quoted.append(JetSql::quoteString(t));
        conditions.append(QStringLiteral("([Table Name] IN (%1))").arg(quoted.join(", ")));
    }
    // Empty texts add no condition. A typed text is wrapped in "*" on both sides, so it matches
    // anywhere in the value.
    const auto contains = [&](const QString &field, const QString &text) {
        if (!text.isEmpty())
            conditions.append(QStringLiteral("(%1 Like %2)")
                                  .arg(field,
                                      JetSql::quoteString(QLatin1Char('*') + likeLiteral(text)
                                          + QLatin1Char('*'))));
    };
    contains(QStringLiteral("[Old Value]"), oldContains);
    contains(QStringLiteral("[New Value]"), newContains);
    // The end is andDate plus one day, so times during the And day still fall inside the range.
    conditions.append(QStringLiteral("([Time Stamp] BETWEEN %1 AND %2)")
                          .arg(dateLiteral(between), dateLiteral(andDate.addDays(1))));
    if (itemNo > 0)
        conditions.append(QStringLiteral("([Record ID] = '%1')").arg(itemNo));
    return QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY [Audit ID]")
        .arg(source(action), conditions.join(QStringLiteral(" AND ")));
}
