#pragma once

#include "Recordset.h"

#include <memory>

class DbConnection;
class RecordsetSource;

// Chooses how a recordset reaches its rows: by rowid of one table (tables, plain single-table
// queries and views over one table), or held in memory (snapshots, joins, groupings), writable
// through a view's INSTEAD OF triggers when the view shows a column that identifies its rows.
class RecordsetFactory
{
public:
    static std::unique_ptr<RecordsetSource> make(const std::shared_ptr<DbConnection> &conn,
        const QString &source, RecordsetType &type, const QVariantList &params = {});
};
