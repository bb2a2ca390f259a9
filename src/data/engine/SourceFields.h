#pragma once

#include "Field.h"

#include <QList>

class DbConnection;
class SqlStatement;

// The fields of a prepared query: names, declared types and the table columns they come
// from; a column of a table takes that column's definition (width, counter).
class SourceFields
{
public:
    static QList<FieldDef> of(const SqlStatement &st, const DbConnection &conn);
    // Gives the columns without a declared type (expressions) the type of their first value
    // in the rows seen: an ISO date text is a date, an integer a long, a real a double.
    // Answers whether a column is still without a type.
    static bool inferTypes(QList<FieldDef> &fields, const QVariantList &row);
    // The columns written by a change: ordinals of dirty fields, checked to be columns of table
    // (any table when table is empty).
    static QList<int> writable(
        const QList<FieldDef> &fields, const QList<bool> &dirty, const QString &table);
};
