/*
 * Builds the item tree's rows for the Super Find groupings. values lists the value nodes of a
 * grouping and children the nodes under one, both through rowsOf, which runs cached, bound
 * statements on the open connection. Table and column names come only from the fixed grouping list
 * and a table's own field list, and are quoted. Node texts reach SQL only as bound parameters or
 * through the blank-field condition. leadingNumber and linkTarget take apart the texts that
 * nodeText builds.
 */
#include "ItemTreeQueries.h"

#include "Database.h"
#include "DbConnection.h"
#include "DbError.h"
#include "SchemaTables.h"
#include "SqlStatement.h"

namespace
{

const QString kMasterItems = QStringLiteral("Master Items");
const QString kLinkType = QStringLiteral("Link Type");

QString q(const QString &name)
{
    return SchemaTables::quoted(name);
}

// Throws ObjectClosed when there is no open connection, so every query below fails with a DbError
// rather than running.
DbConnection &connectionOf(Database &db)
{
    const std::shared_ptr<DbConnection> connection = db.connection();
    if (!connection || !connection->isOpen())
        throw DbError::of(DbError::ObjectClosed);
    return *connection;
}

// Runs a statement and makes one row of each result row. Column 0 is the item number when
// withNumber is set (then column 1 is the text), else column 0 is the text.
QList<ItemTreeRow> rowsOf(
    Database &db, const QString &sql, const QVariantList &params, bool withNumber, bool links)
{
    // The cached statement is shared across calls, so it is reset after stepping to leave it ready
    // for the next bind.
    SqlStatement &statement = connectionOf(db).cached(sql);
    statement.bindAll(params);
    QList<ItemTreeRow> rows;
    while (statement.step()) {
        ItemTreeRow row;
        if (withNumber) {
            row.itemNo = statement.integer(0);
            const QString text = statement.value(1).toString();
            // Item rows show as "number -- text"; for links the raw text is also kept as the
            // address.
            row.text = ItemTreeQueries::nodeText(row.itemNo, text);
            if (links)
                row.link = text;
        } else {
            row.text = statement.value(0).toString();
            // An empty value shows as "!Blank Field", which valueCondition maps back to an empty
            // or Null column.
            if (row.text.isEmpty())
                row.text = ItemTreeQueries::blankField();
        }
        rows.append(row);
    }
    statement.reset();
    return rows;
}

// The name of field 0 of a lookup table, read from the table.
QString valueField(Database &db, const QString &table)
{
    const QList<FieldDef> fields = connectionOf(db).tableFields(table);
    if (fields.isEmpty())
        throw DbError::of(DbError::NoSuchObject, table);
    return fields.first().name;
}

// The condition that picks the rows of a value node on a column: the bound value, or an
// empty or Null column for "!Blank Field".
QString valueCondition(const QString &column, const QString &nodeText, QVariantList &params)
{
    // Both the empty text and the blank marker select empty or Null. A real value adds one bound
    // parameter: "Lab" gives "<column> = ?" with params ["Lab"].
    if (nodeText.isEmpty() || nodeText == ItemTreeQueries::blankField())
        return QStringLiteral("(%1 IS NULL OR %1 = '')").arg(q(column));
    params.append(nodeText);
    return q(column) + QStringLiteral(" = ?");
}

} // namespace

QString ItemTreeQueries::blankField()
{
    return QStringLiteral("!Blank Field");
}

const QStringList &ItemTreeQueries::groupings()
{
    static const QStringList captions = { QStringLiteral("Contract Agency"),
        QStringLiteral("Category"), QStringLiteral("Custodian"), QStringLiteral("Department"),
        QStringLiteral("Item Type"), kLinkType, QStringLiteral("Location"),
        QStringLiteral("Manufacturer"), kMasterItems, QStringLiteral("Metrology Discipline"),
        QStringLiteral("Standard Type"), QStringLiteral("Status") };
    return captions;
}

bool ItemTreeQueries::isGrouping(const QString &caption)
{
    return groupings().contains(caption);
}

bool ItemTreeQueries::isLinkGrouping(const QString &caption)
{
    return caption == kLinkType;
}

bool ItemTreeQueries::isMasterItems(const QString &caption)
{
    return caption == kMasterItems;
}

QList<ItemTreeRow> ItemTreeQueries::values(Database &db, const QString &grouping)
{
    // Checked first because the grouping caption is used as a table name below.
    if (!isGrouping(grouping))
        throw DbError::of(DbError::NoSuchObject, grouping);
    if (isMasterItems(grouping))
        return rowsOf(db,
            QStringLiteral("SELECT \"Item No\", Description FROM qryMasterItems "
                           "ORDER BY \"Item No\""),
            {}, true, false);
    const QString field = q(valueField(db, grouping));
    return rowsOf(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(field, q(grouping)), {},
        false, false);
}

QList<ItemTreeRow> ItemTreeQueries::children(
    Database &db, const QString &grouping, const QString &nodeText)
{
    if (!isGrouping(grouping))
        throw DbError::of(DbError::NoSuchObject, grouping);
    QVariantList params;
    if (isMasterItems(grouping)) {
        // The node text is "number -- description"; a text without a leading number gives 0 and no
        // children.
        const qint64 master = leadingNumber(nodeText);
        if (master == 0)
            return {};
        return rowsOf(db,
            QStringLiteral("SELECT \"Item No\", Description FROM ItemMaster "
                           "WHERE \"Part Of\" = ? ORDER BY \"Item No\""),
            { master }, true, false);
    }
    // Link Type filters the Item Links table on its Link Type column instead of ItemMaster.
    if (isLinkGrouping(grouping)) {
        const QString where = valueCondition(grouping, nodeText, params);
        return rowsOf(db,
            QStringLiteral("SELECT \"Item No\", Link FROM \"Item Links\" WHERE %1 "
                           "ORDER BY \"Item No\", ID")
                .arg(where),
            params, true, true);
    }
    const QString where = valueCondition(grouping, nodeText, params);
    return rowsOf(db,
        QStringLiteral("SELECT \"Item No\", Description FROM ItemMaster WHERE %1 "
                       "ORDER BY \"Item No\"")
            .arg(where),
        params, true, false);
}

QString ItemTreeQueries::linkTarget(const QString &nodeText)
{
    const qsizetype dash = nodeText.indexOf(QLatin1Char('-'));
    if (dash < 0)
        return {};
    // Skips the dash and the two characters after it: "12 -- x" has its first dash at index 3, so
    // the text from index 6 is returned.
    return nodeText.mid(dash + 3);
}

qint64 ItemTreeQueries::leadingNumber(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    const qsizetype start = i;
    // Stops after 18 digits so toLongLong cannot overflow; "  42 -- Caliper" reads "42".
    while (i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9')
        && i - start < 18)
        ++i;
    return text.mid(start, i - start).toLongLong();
}

QString ItemTreeQueries::nodeText(qint64 itemNo, const QString &text)
{
    return QString::number(itemNo) + QStringLiteral(" -- ") + text;
}
