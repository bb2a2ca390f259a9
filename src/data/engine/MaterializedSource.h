#pragma once

#include "RecordsetSource.h"

// Rows read once and held: snapshots, and queries whose rows have no single table key.
// When given a writable object (a table, or a view with INSTEAD OF triggers) and a key
// column that identifies its rows, writes go to that object by the key column.
class MaterializedSource : public RecordsetSource
{
public:
    MaterializedSource(std::shared_ptr<DbConnection> conn, const QString &sql,
        const QString &writeTarget = QString(), int keyColumn = -1,
        const QVariantList &params = {});

    const QVariantList &row(long pos) override;
    void reload() override;
    bool updatable() const override { return !m_target.isEmpty() && m_keyColumn >= 0; }
    qint64 insert(const QVariantList &values, const QList<bool> &dirty) override;
    void update(long pos, const QVariantList &values, const QList<bool> &dirty) override;
    void remove(long pos) override;
    QList<long> matching(const QString &condition) override;

private:
    QString m_sql;
    QString m_target;
    int m_keyColumn;
    QHash<qint64, QVariantList> m_rows; // by key
    qint64 m_nextKey = 0;
};
