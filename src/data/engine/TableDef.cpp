/*
 * Holds a table's field list and renames a field by rebuilding the table. renameField validates
 * the new name and turns foreign-key enforcement off. It runs rebuild inside a transaction, then
 * turns enforcement back on and reloads the fields, on success as well as on failure. rebuild
 * drops dependent views and triggers, copies the rows by rowid into a renamed copy and swaps it
 * in. It then restores the AUTOINCREMENT counter, recreates indexes, triggers and views, and
 * checks foreign keys before the commit.
 */
#include "TableDef.h"

#include "ColumnRenamer.h"
#include "DbConnection.h"
#include "DbError.h"
#include "JetSql.h"
#include "SqlStatement.h"

#include <QSet>

namespace
{
struct SchemaObject {
    QString type;
    QString name;
    QString table;
    QString sql;
};

QList<SchemaObject> schemaObjects(DbConnection &conn)
{
    // Objects without SQL, such as SQLite's automatic indexes, are skipped. The rowid order is
    // creation order, so objects are recreated after what they depend on.
    auto st = conn.prepare(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master "
                                          "WHERE sql IS NOT NULL ORDER BY rowid"));
    QList<SchemaObject> out;
    while (st->step())
        out.append({ st->value(0).toString(), st->value(1).toString(), st->value(2).toString(),
            st->value(3).toString() });
    return out;
}

// Tables other than table that the statement names and that have a column called column.
QStringList otherTablesWithColumn(DbConnection &conn, const QList<SchemaObject> &objects,
    const QString &sql, const QString &table, const QString &column)
{
    QStringList out;
    for (const auto &o : objects) {
        if (o.type != QLatin1String("table") || o.name.compare(table, Qt::CaseInsensitive) == 0)
            continue;
        // Only tables that the statement mentions are considered.
        if (!ColumnRenamer(o.name, column, column).mentionsTable(sql))
            continue;
        for (const auto &f : conn.tableFields(o.name))
            if (f.name.compare(column, Qt::CaseInsensitive) == 0)
                out.append(o.name);
    }
    return out;
}

qint64 sequenceOf(DbConnection &conn, const QString &table)
{
    // sqlite_sequence exists only once an AUTOINCREMENT table was created; -1 means there is no
    // counter to restore.
    if (conn.objectType(QStringLiteral("sqlite_sequence")).isEmpty())
        return -1;
    auto st = conn.prepare(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"));
    st->bind(1, table);
    return st->step() ? st->integer(0) : -1;
}
} // namespace

TableDef::TableDef(std::shared_ptr<DbConnection> conn, QString name)
    : m_conn(std::move(conn))
    , m_name(std::move(name))
{
    // Views and missing names are refused. The stored name is then replaced by what objectName
    // returns, so later comparisons and quoting use that form.
    if (m_conn->objectType(m_name) != QLatin1String("table"))
        throw DbError::of(DbError::NoSuchObject, m_name);
    m_name = m_conn->objectName(m_name);
    refresh();
}

void TableDef::refresh()
{
    m_conn->schemaChanged();
    m_fields = m_conn->tableFields(m_name);
}

const FieldDef &TableDef::field(int ordinal) const
{
    // An out-of-range ordinal raises ItemNotFound with the number as its text.
    if (ordinal < 0 || ordinal >= fieldCount())
        throw DbError::of(DbError::ItemNotFound, QString::number(ordinal));
    return m_fields.at(ordinal);
}

const FieldDef &TableDef::field(const QString &name) const
{
    const int i = indexOf(name);
    if (i < 0)
        throw DbError::of(DbError::ItemNotFound, name);
    return m_fields.at(i);
}

int TableDef::indexOf(const QString &fieldName) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TableDef::renameField(const QString &oldName, const QString &newName)
{
    const int i = indexOf(oldName);
    if (i < 0)
        throw DbError::of(DbError::ItemNotFound, oldName);
    renameField(i, newName);
}

// SQLite here cannot rename a column: the table is built again under the new column name in
// one transaction, with relationships unchecked while it is rebuilt and checked afterwards.
void TableDef::renameField(int ordinal, const QString &newName)
{
    const QString oldName = field(ordinal).name;
    const QString name = newName.trimmed();
    // The name is trimmed first, so "  Price " becomes "Price"; brackets are refused.
    if (name.isEmpty() || name.contains(QLatin1Char('[')) || name.contains(QLatin1Char(']')))
        throw DbError(DbError::InvalidArgument,
            QStringLiteral("'%1' is not a valid field name.").arg(newName));
    const int taken = indexOf(name);
    // A match on the same field is allowed, so "price" can become "Price": indexOf finds the same
    // ordinal, and the exact comparison below still differs.
    if (taken >= 0 && taken != ordinal)
        throw DbError(DbError::InvalidArgument,
            QStringLiteral("A field named '%1' already exists.").arg(name));
    if (name == oldName)
        return;
    if (m_conn->depth() > 0)
        throw DbError::of(DbError::InvalidOperation);
    m_conn->exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
    try {
        m_conn->begin();
        try {
            rebuild(oldName, name);
            m_conn->commit();
        } catch (...) {
            m_conn->rollback();
            throw;
        }
    } catch (...) {
        m_conn->exec(QStringLiteral("PRAGMA foreign_keys=ON"));
        refresh();
        throw;
    }
    m_conn->exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    refresh();
}

void TableDef::rebuild(const QString &oldName, const QString &newName)
{
    const ColumnRenamer renamer(m_name, oldName, newName);
    const QList<SchemaObject> objects = schemaObjects(*m_conn);
    const QString temp = QStringLiteral("calidora_rebuild");
    const QString quoted = JetSql::quoteIdentifier(m_name);
    // Read before the table is dropped, because DROP TABLE also removes its row in
    // sqlite_sequence.
    const qint64 sequence = sequenceOf(*m_conn, m_name);

    QStringList later; // indexes, triggers and views to create again, in their order
    // A trigger whose table is a view dropped earlier counts as the table's own and is recreated
    // too; rowid order puts the view before its triggers.
    QSet<QString> dropped = { m_name.toLower() }; // a view dropped takes its triggers along
    for (const auto &o : objects) {
        const bool ownObject = dropped.contains(o.table.toLower());
        // Indexes vanish with the dropped table; only their renamed SQL is kept for later.
        if (o.type == QLatin1String("index") && ownObject) {
            later.append(renamer.index(o.sql));
        } else if ((o.type == QLatin1String("view") || o.type == QLatin1String("trigger"))
            && (ownObject || renamer.mentionsTable(o.sql))) {
            if (o.type == QLatin1String("view"))
                dropped.insert(o.name.toLower());
            // Views and triggers on or naming the table are dropped before the table is, and their
            // rewritten SQL is queued.
            m_conn->exec(QStringLiteral("DROP %1 IF EXISTS %2")
                             .arg(o.type.toUpper(), JetSql::quoteIdentifier(o.name)));
            // renamer.statement is given the other named tables that also have a column with the
            // old name.
            const QStringList others
                = otherTablesWithColumn(*m_conn, objects, o.sql, m_name, oldName);
            later.append(renamer.statement(o.sql, others));
        }
    }
    QString createSql;
    for (const auto &o : objects)
        if (o.type == QLatin1String("table") && o.name.compare(m_name, Qt::CaseInsensitive) == 0)
            createSql = o.sql;
    // The copy is created from the original CREATE statement with the column renamed.
    m_conn->exec(renamer.table(createSql, temp));
    QStringList columns;
    for (const auto &f : m_fields)
        columns.append(JetSql::quoteIdentifier(f.name));
    QStringList target = columns;
    // The copy gets the same column order with the new name at the old ordinal: [id],[Nm] renamed
    // to Name gives [id],[Name]. Copying rowid keeps row ids and key values.
    target[indexOf(oldName)] = JetSql::quoteIdentifier(newName);
    m_conn->exec(
        QStringLiteral("INSERT INTO %1 (rowid, %2) SELECT rowid, %3 FROM %4")
            .arg(temp, target.join(QLatin1Char(',')), columns.join(QLatin1Char(',')), quoted));
    m_conn->exec(QStringLiteral("DROP TABLE %1").arg(quoted));
    m_conn->exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(temp, quoted));
    // max keeps the counter from going below the value that the old table had reached.
    if (sequence >= 0)
        m_conn->write(QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE name = ?"),
            { sequence, m_name });
    // Recreated in the same order in which they were read.
    for (const QString &sql : later)
        m_conn->exec(sql);
    m_conn->schemaChanged();
    // Any row from foreign_key_check aborts the rename. The error names column 2 of the first row,
    // the parent table, and the caller rolls back.
    auto check = m_conn->prepare(QStringLiteral("PRAGMA foreign_key_check"));
    if (check->step())
        throw DbError(DbError::RelatedRecordRequired,
            DbError::standardText(DbError::RelatedRecordRequired, check->value(2).toString()));
}
