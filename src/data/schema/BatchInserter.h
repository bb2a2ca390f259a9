#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

class Database;

// Adds many rows to one table with few statements: rows are gathered and written as
// multi-row INSERTs of as many rows as the engine's parameter limit allows.
// The caller holds the transaction.
class BatchInserter
{
public:
    BatchInserter(Database &db, const QString &table, const QStringList &columns);
    ~BatchInserter();
    BatchInserter(const BatchInserter &) = delete;
    BatchInserter &operator=(const BatchInserter &) = delete;

    // One row, its values in the order of the columns.
    void add(const QVariantList &row);
    // Writes what is gathered; also done by the destructor when no exception is pending.
    void flush();
    qint64 rowsWritten() const { return m_written; }
    // Rows that the rows of this one refer to: they are written first at every flush.
    void writeAfter(BatchInserter *parent) { m_parent = parent; }

private:
    QString statementFor(int rows) const;

    Database &m_db;
    QString m_prefix;
    QString m_rowPlaceholders;
    int m_columns;
    int m_rowsPerStatement;
    QString m_fullStatement;
    QVariantList m_pending;
    BatchInserter *m_parent = nullptr;
    qint64 m_written = 0;
};
