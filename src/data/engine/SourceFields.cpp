/*
 * Builds the field definitions of a prepared statement's result columns, checks which changed
 * columns may be written back, and gives untyped columns a type from their values. of() starts
 * from each column's declared type and origin. It then swaps in the origin table's column
 * definition while keeping the result name. Table definitions are fetched once per table and held
 * in a local hash for the call.
 */
#include "SourceFields.h"

#include "DbConnection.h"
#include "DbError.h"
#include "SqlStatement.h"
#include "ValueCodec.h"

QList<FieldDef> SourceFields::of(const SqlStatement &st, const DbConnection &conn)
{
    QList<FieldDef> fields;
    QHash<QString, QList<FieldDef>> tables;
    for (int i = 0; i < st.columnCount(); ++i) {
        FieldDef f = FieldDef::fromDeclaredType(st.columnName(i), st.declaredType(i));
        f.baseTable = st.originTable(i);
        f.baseColumn = st.originColumn(i);
        if (!f.baseTable.isEmpty()) {
            auto it = tables.find(f.baseTable);
            // A query with three columns of one table asks the connection for that table's fields
            // only once.
            if (it == tables.end())
                it = tables.insert(f.baseTable, conn.tableFields(f.baseTable));
            for (const auto &col : it.value()) {
                // The match ignores case. Without a match the column keeps its declared-type
                // definition with the origin filled in.
                if (col.name.compare(f.baseColumn, Qt::CaseInsensitive) == 0) {
                    const QString name = f.name;
                    f = col;
                    // Keeps the result's name, for example an alias, instead of the table column's
                    // name.
                    f.name = name;
                    break;
                }
            }
        }
        fields.append(f);
    }
    return fields;
}

QList<int> SourceFields::writable(
    const QList<FieldDef> &fields, const QList<bool> &dirty, const QString &table)
{
    QList<int> out;
    for (int i = 0; i < fields.size(); ++i) {
        // dirty.value(i) is false past the end of the list, so fields without a dirty entry are
        // skipped.
        if (!dirty.value(i))
            continue;
        const FieldDef &f = fields.at(i);
        // The first dirty expression column, or dirty column of another table, throws with its
        // name, so no partial list is returned.
        if (f.baseColumn.isEmpty()
            || (!table.isEmpty() && f.baseTable.compare(table, Qt::CaseInsensitive) != 0))
            throw DbError::of(DbError::FieldNotUpdatable, f.name);
        out.append(i);
    }
    return out;
}

bool SourceFields::inferTypes(QList<FieldDef> &fields, const QVariantList &row)
{
    bool open = false;
    for (int i = 0; i < fields.size() && i < row.size(); ++i) {
        FieldDef &f = fields[i];
        // Declared or already inferred fields are left alone. A NULL value leaves the field open
        // for a later row and makes the result true.
        if (!f.declaredType.isEmpty() || f.typeInferred)
            continue;
        const QVariant &v = row.at(i);
        if (!v.isValid()) {
            open = true;
            continue;
        }
        f.typeInferred = true;
        switch (v.typeId()) {
        case QMetaType::LongLong:
            f.type = dbLong;
            break;
        case QMetaType::Double:
            f.type = dbDouble;
            break;
        case QMetaType::QByteArray:
            f.type = dbLongBinary;
            break;
        // Any other value type is treated as text and becomes a date when it parses as an ISO
        // date; timeStamp is set when that date carried a time.
        default: {
            const QVariant d = ValueCodec::parseIsoDate(v.toString());
            f.type = d.isValid() ? dbDate : dbText;
            f.timeStamp = d.typeId() == QMetaType::QDateTime;
        }
        }
    }
    return open;
}
