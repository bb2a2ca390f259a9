#pragma once

#include "ReportDefinition.h"

#include <QList>
#include <QStringList>
#include <QVariant>
#include <QVector>

// A condition every wanted row meets, which a source may use to read fewer rows.
struct RowCondition {
    enum class Op { IsNull, IsNotNull, Less, LessOrEqual, Greater, GreaterOrEqual, Equal };
    FieldName field;
    Op op = Op::IsNull;
    QVariant value; // a QDate or a double; none for IsNull and IsNotNull
};

// What a report asks of its data: these fields of these tables, joined by these links. The
// conditions are a hint: a source may return rows that fail them (the report checks every
// row against its selection formula), never leave out a row that meets them.
struct RowQuery {
    QStringList tables;
    QList<ReportLink> links;
    QList<FieldName> fields;
    QList<RowCondition> conditions;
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
