/*
 * Serves in-memory rows through the RowSource interface. fieldNames lists the columns of one
 * table. fetch maps each requested field to its column and copies just those columns out of every
 * row, in the requested order.
 */
#include "MemoryRowSource.h"

#include "ReportError.h"

QStringList MemoryRowSource::fieldNames(const QString &table)
{
    QStringList names;
    for (const FieldName &column : m_columns) {
        // Table names match without case, and fields come out in column order.
        if (column.table.compare(table, Qt::CaseInsensitive) == 0)
            names.append(column.field);
    }
    return names;
}

QList<QVector<QVariant>> MemoryRowSource::fetch(const RowQuery &query)
{
    QVector<int> ordinals;
    for (const FieldName &field : query.fields) {
        const int ordinal = int(m_columns.indexOf(field));
        // An unknown field stops the fetch before any row is copied.
        if (ordinal < 0)
            throw ReportError(ReportError::fieldNotKnownText(), ReportError::FieldNotKnown);
        ordinals.append(ordinal);
    }
    QList<QVector<QVariant>> rows;
    rows.reserve(m_rows.size());
    for (const QVector<QVariant> &source : m_rows) {
        QVector<QVariant> row;
        row.reserve(ordinals.size());
        for (int ordinal : ordinals)
            row.append(source.value(ordinal));
        rows.append(row);
    }
    return rows;
}
