/*
 * Holds every row of a query in memory under keys it numbers itself from m_nextKey, which reload
 * never resets, so a key is not reused within one source. The constructor loads at once through
 * reload, and row only reads the held copy. With a write target and key column, insert, update and
 * remove send SQL built from the writable dirty fields to the target first and only then change
 * the held rows and key list, so a write that throws leaves the copy as it was. matching tests a
 * condition against each held row in turn.
 */
#include "MaterializedSource.h"

#include "DbConnection.h"
#include "DbError.h"
#include "JetSql.h"
#include "SourceFields.h"
#include "SqlStatement.h"

MaterializedSource::MaterializedSource(std::shared_ptr<DbConnection> conn, const QString &sql,
    const QString &writeTarget, int keyColumn, const QVariantList &params)
    : RecordsetSource(std::move(conn), params)
    , m_sql(sql)
    , m_target(writeTarget)
    , m_keyColumn(keyColumn)
{
    reload();
}

void MaterializedSource::reload()
{
    auto st = m_conn->prepare(m_sql);
    st->bindAll(m_params);
    m_fields = SourceFields::of(*st, *m_conn);
    m_rows.clear();
    QList<qint64> keys;
    const int n = st->columnCount();
    // Field types are inferred from row values only while inferTypes keeps answering true; once it
    // answers false, later rows are not inspected.
    bool untyped = true;
    while (st->step()) {
        QVariantList values;
        values.reserve(n);
        for (int i = 0; i < n; ++i)
            values.append(st->value(i));
        if (untyped)
            untyped = SourceFields::inferTypes(m_fields, values);
        // Keys go on from m_nextKey, so after a requery the first row's key is the count of rows
        // read before, not 0.
        m_rows.insert(m_nextKey, values);
        keys.append(m_nextKey++);
    }
    setKeys(std::move(keys));
}

const QVariantList &MaterializedSource::row(long pos)
{
    auto it = m_rows.constFind(keyAt(pos));
    if (it == m_rows.constEnd())
        throw DbError::of(DbError::RecordDeleted);
    return it.value();
}

qint64 MaterializedSource::insert(const QVariantList &values, const QList<bool> &dirty)
{
    if (!updatable())
        throw DbError::of(DbError::ReadOnly);
    const QList<int> cols = SourceFields::writable(m_fields, dirty, QString());
    QStringList names, marks;
    QVariantList params;
    for (int i : cols) {
        names.append(JetSql::quoteIdentifier(m_fields.at(i).name));
        marks.append(QStringLiteral("?"));
        params.append(values.at(i));
    }
    QString sql = QStringLiteral("INSERT INTO %1").arg(JetSql::quoteIdentifier(m_target));
    // With no writable field set, the row is added with the table's defaults only.
    sql += cols.isEmpty() ? QStringLiteral(" DEFAULT VALUES")
                          : QStringLiteral(" (%1) VALUES (%2)")
                                .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    m_conn->write(sql, params);
    QVariantList row = values;
    // An autoincrement field the caller did not set takes the new rowid in the held copy, so the
    // held row shows the value the table assigned.
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).autoIncrement && !dirty.value(i))
            row[i] = m_conn->lastInsertRowId();
    m_rows.insert(m_nextKey, row);
    appendKey(m_nextKey);
    return m_nextKey++;
}

void MaterializedSource::update(long pos, const QVariantList &values, const QList<bool> &dirty)
{
    if (!updatable())
        throw DbError::of(DbError::ReadOnly);
    const QList<int> cols = SourceFields::writable(m_fields, dirty, QString());
    // Nothing writable was set: no statement runs and the held row stays unchanged.
    if (cols.isEmpty())
        return;
    QVariantList &stored = m_rows[keyAt(pos)];
    QStringList sets;
    QVariantList params;
    for (int i : cols) {
        sets.append(JetSql::quoteIdentifier(m_fields.at(i).name) + QStringLiteral(" = ?"));
        params.append(values.at(i));
    }
    // The WHERE value is the key column as held, not as edited, so a change to the key column
    // itself still finds the old row.
    params.append(stored.at(m_keyColumn));
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                            .arg(JetSql::quoteIdentifier(m_target), sets.join(QStringLiteral(", ")),
                                JetSql::quoteIdentifier(m_fields.at(m_keyColumn).name));
    m_conn->write(sql, params);
    for (int i : cols)
        stored[i] = values.at(i);
}

void MaterializedSource::remove(long pos)
{
    if (!updatable())
        throw DbError::of(DbError::ReadOnly);
    const qint64 key = keyAt(pos);
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                            .arg(JetSql::quoteIdentifier(m_target),
                                JetSql::quoteIdentifier(m_fields.at(m_keyColumn).name));
    // Deletes by the held key-column value, then drops both the held row and its position; later
    // positions shift down by one.
    m_conn->write(sql, { m_rows.value(key).at(m_keyColumn) });
    m_rows.remove(key);
    removeKey(pos);
}

// The condition is evaluated on each held row, its values bound under the field names.
QList<long> MaterializedSource::matching(const QString &condition)
{
    // Each field becomes a numbered parameter under its quoted name, e.g. fields Id and Name give
    // ?1 AS Id, ?2 AS Name, so the condition can name fields and qualify them with the target
    // name, or src when there is none.
    QStringList columns;
    for (int i = 0; i < m_fields.size(); ++i)
        columns.append(QStringLiteral("?%1 AS %2")
                           .arg(i + 1)
                           .arg(JetSql::quoteIdentifier(m_fields.at(i).name)));
    const QString alias
        = JetSql::quoteIdentifier(m_target.isEmpty() ? QStringLiteral("src") : m_target);
    auto st = m_conn->prepare(QStringLiteral("SELECT (%1) FROM (SELECT %2) AS %3")
                                  .arg(condition, columns.join(QStringLiteral(", ")), alias));
    QList<long> out;
    for (long pos = 0; pos < count(); ++pos) {
        const QVariantList &values = row(pos);
        // One prepared statement serves every row: it is reset and rebound per row, and the row
        // counts when the first column is nonzero.
        st->reset();
        for (int i = 0; i < values.size(); ++i)
            st->bind(i + 1, values.at(i));
        if (st->step() && st->integer(0) != 0)
            out.append(pos);
    }
    return out;
}
