/*
 * Builds a report's sort list. `split` parses "{Table.Field}" texts, and `load` gathers the
 * intrinsic fields, then the two given fields when user fields are flagged. It then numbers each
 * entry by its table's place among the report's tables and the field's place in that table.
 */
#include "ReportSortFields.h"

#include "Report.h"
#include "ReportProperties.h"

#include <QHash>
#include <QStringList>

bool ReportSortFields::split(const QString &engineField, QString *table, QString *field)
{
    const QString text = engineField.trimmed();
    // The search starts at index 1, past the opening brace. `dot < 2` rejects an empty table name
    // such as "{.F}".
    const qsizetype dot = text.indexOf(QLatin1Char('.'), 1);
    if (!text.startsWith(QLatin1Char('{')) || !text.endsWith(QLatin1Char('}')) || dot < 2)
        return false;
    *table = text.mid(1, dot - 1);
    *field = text.mid(dot + 1, text.size() - dot - 2);
    return !field->isEmpty();
}

QList<ReportSortField> ReportSortFields::load(Report &report, const ReportProperties &properties,
    const QString &field1, const QString &field2)
{
    QList<ReportSortField> entries;
    for (const QString &item :
        properties.text(QStringLiteral("IntrinsicReportFields")).split(QLatin1Char(','))) {
        ReportSortField entry;
        if (split(item, &entry.table, &entry.field))
            entries.append(entry);
    }
    if (properties.flag(QStringLiteral("HasUserFields"))) {
        QString table = properties.text(QStringLiteral("AddFieldsTableName"));
        // Without a named additional-fields table, the user fields are taken to be in the report's
        // first table.
        if (table.isEmpty() && !report.tableNames().isEmpty())
            table = report.tableNames().first();
        for (const QString &field : { field1, field2 }) {
            if (!field.isEmpty())
                entries.append(ReportSortField { table, field });
        }
    }
    const QStringList tables = report.tableNames();
    // Each table's field names are read once, then reused for later entries of the same table.
    QHash<QString, QStringList> fieldsOf;
    for (ReportSortField &entry : entries) {
        entry.tablePosition = int(tables.indexOf(entry.table)) + 1;
        // An entry whose table is not among the report's tables keeps `fieldPosition` 0 as well.
        if (entry.tablePosition == 0)
            continue;
        if (!fieldsOf.contains(entry.table))
            fieldsOf.insert(entry.table, report.tableFieldNames(entry.table));
        entry.fieldPosition = int(fieldsOf.value(entry.table).indexOf(entry.field)) + 1;
    }
    return entries;
}
