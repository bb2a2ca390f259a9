#pragma once

#include "ReportDefinition.h"

#include <QList>
#include <QStringList>
#include <QVariant>
#include <QVector>

// What a report asks of its data: these fields of these tables, joined by these links.
struct RowQuery {
    QStringList tables;
    QList<ReportLink> links;
    QList<FieldName> fields;
};

// Where a report's rows come from. Each row holds the asked fields in the asked order.
// Implementations throw ReportError (FieldNotKnown, DataFailure) rather than answer rows that
// do not match the query.
class RowSource
{
public:
    virtual ~RowSource() = default;
    // The field names of a table or stored query, in table order.
    virtual QStringList fieldNames(const QString &table) = 0;
    virtual QList<QVector<QVariant>> fetch(const RowQuery &query) = 0;
};
