/*
 * Keeps a source's ordered key list and a key-to-position hash built only when first needed.
 * Changes that shift positions mark the hash stale, while appendKey adds the new last position to
 * a built hash.
 */
#include "RecordsetSource.h"

#include <algorithm>

long RecordsetSource::positionOf(qint64 key) const
{
    // Rebuilds the whole hash in one pass after any change that marked it stale.
    if (!m_indexed) {
        m_index.clear();
        m_index.reserve(m_keys.size());
        for (long i = 0; i < long(m_keys.size()); ++i)
            m_index.insert(m_keys.at(i), i);
        m_indexed = true;
    }
    return m_index.value(key, -1);
}

void RecordsetSource::setKeys(QList<qint64> keys)
{
    m_keys = std::move(keys);
    m_indexed = false;
}

void RecordsetSource::appendKey(qint64 key)
{
    m_keys.append(key);
    if (m_indexed)
        m_index.insert(key, long(m_keys.size()) - 1);
}

void RecordsetSource::replaceKey(long pos, qint64 key)
{
    m_keys[pos] = key;
    m_indexed = false;
}

void RecordsetSource::removeKey(long pos)
{
    m_keys.removeAt(pos);
    m_indexed = false;
}

QList<long> RecordsetSource::positionsOf(const QList<qint64> &keys) const
{
    QList<long> out;
    out.reserve(keys.size());
    for (qint64 k : keys) {
        const long p = positionOf(k);
        if (p >= 0)
            out.append(p);
    }
    // Keys missing from the list are skipped, and positions come back ascending.
    std::sort(out.begin(), out.end());
    return out;
}
