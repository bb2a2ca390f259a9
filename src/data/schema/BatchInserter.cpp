/*
 * Gathers rows in one flat value list and writes them as multi-row INSERTs. The SQL is built once
 * for a full batch and on demand for a shorter last one. A flush first flushes the parent set by
 * writeAfter, so parent rows always precede their children.
 */
#include "BatchInserter.h"

#include "Database.h"
#include "DbConnection.h"
#include "SchemaTables.h"
#include "SqlStatement.h"

#include <exception>
#include <stdexcept>

namespace
{

constexpr int kMaxParameters = 999; // SQLite's limit on "?" per statement

} // namespace

BatchInserter::BatchInserter(Database &db, const QString &table, const QStringList &columns)
    : m_db(db)
    , m_columns(int(columns.size()))
    , m_rowsPerStatement(std::max(1, kMaxParameters / std::max(1, int(columns.size()))))
{
    QStringList quoted;
    for (const QString &column : columns)
        quoted.append(SchemaTables::quoted(column));
    m_prefix = QStringLiteral("INSERT INTO %1 (%2) VALUES ")
                   .arg(SchemaTables::quoted(table), quoted.join(QStringLiteral(", ")));
    m_rowPlaceholders = '(' + QStringList(m_columns, QStringLiteral("?")).join(',') + ')';
    m_fullStatement = statementFor(m_rowsPerStatement);
    m_pending.reserve(m_rowsPerStatement * m_columns);
}

BatchInserter::~BatchInserter()
{
    // Nothing is written while the stack unwinds from an exception.
    if (std::uncaught_exceptions() == 0 && !m_pending.isEmpty()) {
        try {
            flush();
        } catch (...) {
            // A destructor must not throw; callers that need to know call flush() themselves.
        }
    }
}

void BatchInserter::add(const QVariantList &row)
{
    if (row.size() != m_columns)
        throw std::invalid_argument("a row of the wrong width");
    m_pending.append(row);
    if (m_pending.size() >= m_rowsPerStatement * m_columns)
        flush();
}

void BatchInserter::flush()
{
    if (m_pending.isEmpty())
        return;
    if (m_parent)
        m_parent->flush();
    const int rows = int(m_pending.size()) / m_columns;
    const QString sql = rows == m_rowsPerStatement ? m_fullStatement : statementFor(rows);
    QVariantList params;
    // Swapping hands the values over and leaves m_pending empty; its capacity is reserved again
    // below.
    params.swap(m_pending);
    SqlStatement &statement = m_db.connection()->cached(sql);
    statement.bindAll(params);
    statement.step();
    // m_written counts rows, not parameters: 994 values over 7 columns add 142.
    m_written += rows;
    m_pending.reserve(m_rowsPerStatement * m_columns);
}

QString BatchInserter::statementFor(int rows) const
{
    return m_prefix + QStringList(rows, m_rowPlaceholders).join(',');
}
