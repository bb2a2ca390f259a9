#pragma once

#include "RecordsetSource.h"

class SqlStatement;

// Rows of one table keyed by rowid: the key list comes from one query, rows are read by key
// with a small cache, writes go to the table by rowid.
class KeyedTableSource : public RecordsetSource
{
public:
    // table: the stored table name; list, from, where, orderBy: SQLite texts of the SELECT.
    KeyedTableSource(std::shared_ptr<DbConnection> conn, const QString &table, const QString &list,
        const QString &from, const QString &qualifier, const QString &where, const QString &orderBy,
        bool orderNeedsList, bool updatable, const QVariantList &params = {});

    ~KeyedTableSource() override;

    const QVariantList &row(long pos) override;
    void reload() override;
    bool updatable() const override { return m_updatable; }
    qint64 insert(const QVariantList &values, const QList<bool> &dirty) override;
    void update(long pos, const QVariantList &values, const QList<bool> &dirty) override;
    void remove(long pos) override;
    QList<long> matching(const QString &condition) override;

private:
    QString column(int field) const;
    void dropCacheIfStale();
    void fetchAround(long pos);
    void inferTypes();
    QString withAliasesResolved(const QString &condition) const;

    QString m_table;
    QString m_keySql;
    QString m_rowSql;
    QString m_chunkSql; // rows of a run of keys at once
    std::unique_ptr<SqlStatement> m_chunk;
    long m_lastFetch = -1;
    QString m_qualified; // qualifier.rowid
    QString m_from;
    QString m_list;
    QString m_qualifier;
    QHash<QString, QString> m_aliasExpressions; // alias (lower case) → its expression
    bool m_updatable;
    QHash<qint64, QVariantList> m_cache;
    qint64 m_cacheStamp = -1;
};
