#pragma once

#include "Field.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

struct sqlite3;
class SqlStatement;

// The open SQLCipher connection that a database and its recordsets share.
class DbConnection
{
public:
    DbConnection() = default;
    ~DbConnection();
    DbConnection(const DbConnection &) = delete;
    DbConnection &operator=(const DbConnection &) = delete;

    // Opens and keys the file, probes the key, turns foreign keys on.
    void open(
        const QString &path, const QString &password, bool exclusive, bool readOnly, bool create);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    sqlite3 *handle() const;

    QString path() const { return m_path; }
    bool exclusive() const { return m_exclusive; }
    bool readOnly() const { return m_readOnly; }
    bool passwordMatches(const QString &password) const;
    void setPassword(const QString &password) { m_password = password; }

    // Runs SQLite SQL (several statements, no parameters).
    void exec(const QString &sql);
    // Runs one SQLite statement that writes; answers the rows changed. A foreign-key failure
    // is told apart: 3200 when rows of another table still refer to the changed or deleted
    // row, 3201 when the written row refers to a row that does not exist.
    int write(const QString &sql, const QVariantList &params = {});
    std::unique_ptr<SqlStatement> prepare(const QString &sql) const;
    // A prepared statement kept for reuse, reset before it is handed out.
    SqlStatement &cached(const QString &sql);
    qint64 lastInsertRowId() const;
    // Grows with every row changed through this connection.
    qint64 changeCount() const;

    // Transactions (nested ones are savepoints).
    void begin();
    void commit();
    void rollback();
    int depth() const { return m_depth; }

    // Schema.
    QString objectType(const QString &name) const; // "table", "view" or empty
    QString objectName(const QString &name) const; // the stored spelling
    QString objectSql(const QString &name) const;
    QList<FieldDef> tableFields(const QString &table) const;
    // Whether a column alone identifies a row of its table (primary key or unique index).
    bool isUniqueColumn(const QString &table, const QString &column) const;
    bool hasInsteadOfTriggers(const QString &view) const;
    // The names of the currency columns of every table (CurrencyUnits).
    QStringList currencyColumns() const;
    // Forgets what is known of the schema (after a change of it).
    void schemaChanged();

private:
    void key(const QString &password);
    void probe();
    int classifyForeignKeyFailure(const QString &sql, const QVariantList &params);

    sqlite3 *m_db = nullptr;
    QString m_path;
    QString m_password;
    bool m_exclusive = false;
    bool m_readOnly = false;
    int m_depth = 0;
    qint64 m_rollbacks = 0;
    QHash<QString, std::shared_ptr<SqlStatement>> m_cache;
    mutable QHash<QString, QList<FieldDef>> m_fieldCache;
    mutable std::optional<QStringList> m_currencyColumns;
};
