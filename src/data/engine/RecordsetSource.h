#pragma once

#include "Field.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

class DbConnection;

// Where a recordset's rows come from: an ordered list of row keys, the row of a key, and the
// writes. Values are in their stored form. Positions are 0-based indexes into the key list.
class RecordsetSource
{
public:
    // params: values of the "?" in the source's SQL, in order.
    RecordsetSource(std::shared_ptr<DbConnection> conn, QVariantList params)
        : m_conn(std::move(conn))
        , m_params(std::move(params))
    {
    }
    virtual ~RecordsetSource() = default;

    const QList<FieldDef> &fields() const { return m_fields; }
    long count() const { return long(m_keys.size()); }
    qint64 keyAt(long pos) const { return m_keys.at(pos); }
    long positionOf(qint64 key) const; // -1 when the key is not in the list

    // The row at a position (3167 when it has been deleted meanwhile).
    virtual const QVariantList &row(long pos) = 0;
    // Reads the key list again.
    virtual void reload() = 0;
    virtual bool updatable() const = 0;
    // Writes: the stored values of every field, and which ones were set.
    // insert answers the new row's key, which it appends to the list.
    virtual qint64 insert(const QVariantList &values, const QList<bool> &dirty) = 0;
    virtual void update(long pos, const QVariantList &values, const QList<bool> &dirty) = 0;
    // Deletes the row and drops its key from the list.
    virtual void remove(long pos) = 0;
    // Positions (ascending) of the rows for which an SQLite condition holds.
    virtual QList<long> matching(const QString &condition) = 0;

protected:
    void setKeys(QList<qint64> keys);
    void appendKey(qint64 key);
    void replaceKey(long pos, qint64 key);
    void removeKey(long pos);
    // Positions of the given keys, ascending.
    QList<long> positionsOf(const QList<qint64> &keys) const;

    std::shared_ptr<DbConnection> m_conn;
    QVariantList m_params;
    QList<FieldDef> m_fields;

private:
    QList<qint64> m_keys;
    mutable QHash<qint64, long> m_index; // built on first use
    mutable bool m_indexed = false;
};
