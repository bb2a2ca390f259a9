#pragma once

#include "RowSource.h"

// Rows held in memory, already joined: each column is named by its table and field. Used for
// data that is not in a data file, and by tests of the layout.
class MemoryRowSource : public RowSource
{
public:
    MemoryRowSource(QList<FieldName> columns, QList<QVector<QVariant>> rows)
        : m_columns(std::move(columns))
        , m_rows(std::move(rows))
    {
    }

    QStringList fieldNames(const QString &table) override;
    QList<QVector<QVariant>> fetch(const RowQuery &query) override;

private:
    QList<FieldName> m_columns;
    QList<QVector<QVariant>> m_rows;
};
