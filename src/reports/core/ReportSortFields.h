#pragma once

#include <QList>
#include <QString>

class Report;
class ReportProperties;

// One entry of the report window's sort list.
struct ReportSortField {
    QString table;
    QString field;
    int fieldPosition = 0; // in its table, from 1; 0 when the table has no such field
    int tablePosition = 0; // among the report's tables, from 1; 0 when not one of them
    QString engineField() const
    {
        return QLatin1Char('{') + table + QLatin1Char('.') + field + QLatin1Char('}');
    }
};

// The sort list of a report: its IntrinsicReportFields, then, when it has user fields, the
// two additional fields of its additional-fields table.
class ReportSortFields
{
public:
    static QList<ReportSortField> load(Report &report, const ReportProperties &properties,
        const QString &field1, const QString &field2);
    // Splits "{Table.Field}" at the first "." after its first character; false when it is not
    // of that form.
    static bool split(const QString &engineField, QString *table, QString *field);
};
