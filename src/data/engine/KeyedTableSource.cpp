/*
 * Serves a recordset's rows by rowid key. The constructor builds the queries, and reload reads
 * every matching key, in order, into the base class's key list. Rows themselves are read lazily,
 * in chunks of up to 64 keys, into a cache keyed by rowid. The cache is dropped whenever the
 * connection's change count moves or it grows past the limit. Inserts, updates and deletes address
 * the row by rowid and then adjust the key list to match. Conditions given by select-list alias
 * are rewritten to their expressions before they run.
 */
#include "KeyedTableSource.h"

#include "DbConnection.h"
#include "DbError.h"
#include "JetSql.h"
#include "SelectShape.h"
#include "SourceFields.h"
#include "SqlStatement.h"

namespace
{
// When this is exceeded the whole cache is cleared rather than trimmed.
constexpr int CacheLimit = 4096;
// Rows are read in runs: each statement takes a lock on the file, so one per row would cost
// more than the reading itself.
constexpr int ChunkRows = 64;
} // namespace

KeyedTableSource::~KeyedTableSource() = default;

KeyedTableSource::KeyedTableSource(std::shared_ptr<DbConnection> conn, const QString &table,
    const QString &list, const QString &from, const QString &qualifier, const QString &where,
    const QString &orderBy, bool orderNeedsList, bool updatable, const QVariantList &params)
    : RecordsetSource(std::move(conn), params)
    , m_table(table)
    , m_from(from)
    , m_list(list)
    , m_qualifier(qualifier)
    , m_updatable(updatable)
{
    // With qualifier t this is "t".rowid, the key every query selects or filters on.
    m_qualified = JetSql::quoteIdentifier(qualifier) + QStringLiteral(".rowid");
    m_keySql
        = QStringLiteral("SELECT %1%2 FROM %3")
              .arg(m_qualified, orderNeedsList ? QStringLiteral(", ") + list : QString(), from);
    if (!where.isEmpty())
        m_keySql += QStringLiteral(" WHERE ") + where;
    if (!orderBy.isEmpty())
        m_keySql += QStringLiteral(" ORDER BY ") + orderBy;
    // This query is only prepared to learn the fields; rows are read through m_chunkSql.
    m_rowSql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(list, from, m_qualified);
    m_fields = SourceFields::of(*m_conn->prepare(m_rowSql), *m_conn);
    const SelectShape shape(JetSql::tokenizeSqlite(QStringLiteral("SELECT %1 FROM t").arg(list)));
    for (int i = 0; i < shape.selectAliases().size(); ++i) {
        const QString alias = shape.selectAliases().at(i);
        const QString expression = shape.selectExpressions().at(i);
        // Only renamed expressions are kept, such as "Price*2 AS Total", which maps total to
        // Price*2. An alias that merely repeats its own column name is skipped.
        if (!alias.isEmpty() && expression != JetSql::quoteIdentifier(alias)
            && expression.compare(alias, Qt::CaseInsensitive) != 0)
            m_aliasExpressions.insert(alias.toLower(), expression);
    }
    m_chunkSql = QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 IN (%4)")
                     .arg(m_qualified, list, from,
                         QStringList(ChunkRows, QStringLiteral("?")).join(QLatin1Char(',')));
    // reload must come after m_chunkSql is set, because inferTypes reads a chunk.
    reload();
}

void KeyedTableSource::reload()
{
    auto st = m_conn->prepare(m_keySql);
    st->bindAll(m_params);
    QList<qint64> keys;
    while (st->step())
        keys.append(st->integer(0));
    setKeys(std::move(keys));
    m_cache.clear();
    // With m_lastFetch at -1, the next chunk is read forward from its position.
    m_lastFetch = -1;
    inferTypes();
}

// Expressions of the select list have no declared type: the first rows tell it.
void KeyedTableSource::inferTypes()
{
    const bool untyped = std::any_of(m_fields.cbegin(), m_fields.cend(),
        [](const FieldDef &f) { return f.declaredType.isEmpty() && !f.typeInferred; });
    if (!untyped || count() == 0)
        return;
    fetchAround(0);
    // Resetting m_lastFetch keeps this read from setting the direction of the first real move.
    m_lastFetch = -1;
    for (const auto &values : std::as_const(m_cache))
        if (!SourceFields::inferTypes(m_fields, values))
            break;
}

void KeyedTableSource::dropCacheIfStale()
{
    const qint64 stamp = m_conn->changeCount();
    // A different change count means a write happened on the connection since the cache was
    // filled, so every cached row may be stale.
    if (stamp != m_cacheStamp || m_cache.size() > CacheLimit) {
        m_cache.clear();
        m_cacheStamp = stamp;
    }
}

const QVariantList &KeyedTableSource::row(long pos)
{
    dropCacheIfStale();
    const qint64 key = keyAt(pos);
    auto it = m_cache.constFind(key);
    if (it == m_cache.constEnd()) {
        fetchAround(pos);
        it = m_cache.constFind(key);
        // If the chunk read does not bring the key back, its row no longer exists.
        if (it == m_cache.constEnd())
            throw DbError::of(DbError::RecordDeleted);
    }
    return it.value();
}

// Reads the row at pos with the rows that follow it, or precede it when moving backwards.
void KeyedTableSource::fetchAround(long pos)
{
    const bool backwards = m_lastFetch >= 0 && pos < m_lastFetch;
    m_lastFetch = pos;
    // Forward from 100 reads positions 100 to 163. Backward from 100 after a read at 130 reads 37
    // to 100.
    const long first = backwards ? std::max(0L, pos - ChunkRows + 1) : pos;
    const long last = std::min(count() - 1, first + ChunkRows - 1);
    if (!m_chunk)
        m_chunk = m_conn->prepare(m_chunkSql);
    m_chunk->reset();
    for (int i = 0; i < ChunkRows; ++i)
        m_chunk->bind(i + 1, keyAt(std::min(first + i, last)));
    const int n = m_chunk->columnCount();
    while (m_chunk->step()) {
        QVariantList values;
        values.reserve(n - 1);
        for (int c = 1; c < n; ++c)
            values.append(m_chunk->value(c));
        m_cache.insert(m_chunk->integer(0), std::move(values));
    }
    // Resetting again ends the statement so it stops holding its lock between reads.
    m_chunk->reset();
}

QString KeyedTableSource::column(int field) const
{
    // Writes go to the base column, never to a select-list alias.
    return JetSql::quoteIdentifier(m_fields.at(field).baseColumn);
}

qint64 KeyedTableSource::insert(const QVariantList &values, const QList<bool> &dirty)
{
    const QList<int> cols = SourceFields::writable(m_fields, dirty, m_table);
    QString sql = QStringLiteral("INSERT INTO %1").arg(JetSql::quoteIdentifier(m_table));
    QStringList names, marks;
    QVariantList params;
    for (int i : cols) {
        names.append(column(i));
        marks.append(QStringLiteral("?"));
        params.append(values.at(i));
    }
    // With no writable dirty field, the row is inserted with the table's defaults.
    if (cols.isEmpty())
        sql += QStringLiteral(" DEFAULT VALUES");
    else
        sql += QStringLiteral(" (%1) VALUES (%2)")
                   .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    m_conn->write(sql, params);
    const qint64 key = m_conn->lastInsertRowId();
    // The new key goes to the end of the list whatever the sort order.
    appendKey(key);
    return key;
}

void KeyedTableSource::update(long pos, const QVariantList &values, const QList<bool> &dirty)
{
    const QList<int> cols = SourceFields::writable(m_fields, dirty, m_table);
    if (cols.isEmpty())
        return;
    QStringList sets;
    QVariantList params;
    qint64 newKey = keyAt(pos);
    for (int i : cols) {
        sets.append(column(i) + QStringLiteral(" = ?"));
        params.append(values.at(i));
        // Setting the counter column, which SQLite makes an alias of rowid, moves the row to a new
        // key.
        if (m_fields.at(i).autoIncrement && values.at(i).isValid())
            newKey = values.at(i).toLongLong();
    }
    params.append(keyAt(pos));
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                            .arg(JetSql::quoteIdentifier(m_table), sets.join(QStringLiteral(", ")));
    // Zero rows changed means the row was already gone.
    if (m_conn->write(sql, params) == 0)
        throw DbError::of(DbError::RecordDeleted);
    if (newKey != keyAt(pos))
        replaceKey(pos, newKey);
}

void KeyedTableSource::remove(long pos)
{
    const QString sql
        = QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(JetSql::quoteIdentifier(m_table));
    if (m_conn->write(sql, { keyAt(pos) }) == 0)
        throw DbError::of(DbError::RecordDeleted);
    removeKey(pos);
}

// The condition runs against the whole FROM clause without this recordset's WHERE or parameters.
QList<long> KeyedTableSource::matching(const QString &condition)
{
    // Keys outside this recordset's list are dropped by positionsOf.
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE (%3)")
                            .arg(m_qualified, m_from, withAliasesResolved(condition));
    auto st = m_conn->prepare(sql);
    QList<qint64> keys;
    while (st->step())
        keys.append(st->integer(0));
    return positionsOf(keys);
}

// A condition may name a column of the select list by its alias (a view's column names,
// "x AS y"): such names are replaced by their expressions, which the table can evaluate.
QString KeyedTableSource::withAliasesResolved(const QString &condition) const
{
    if (m_aliasExpressions.isEmpty())
        return condition;
    QList<JetSql::Token> tokens = JetSql::tokenizeSqlite(condition);
    for (int i = 0; i < tokens.size(); ++i) {
        JetSql::Token &t = tokens[i];
        if (t.kind != JetSql::Kind::Word && t.kind != JetSql::Kind::Identifier)
            continue;
        const bool qualified = (i > 0 && tokens.at(i - 1).isOp("."))
            || (i + 1 < tokens.size() && tokens.at(i + 1).isOp("."));
        const auto it = m_aliasExpressions.constFind(t.text.toLower());
        if (!qualified && it != m_aliasExpressions.constEnd())
            t = JetSql::Token { JetSql::Kind::Word,
                QLatin1Char('(') + it.value() + QLatin1Char(')') };
    }
    return JetSql::render(tokens);
}
