#pragma once

#include "Database.h"

#include <QString>

// What the crash test compares after a kill: the row counts an action changes and the sum of
// the open History rows' item numbers, as one text. An action cut off by a kill must leave
// either the state before it or the state after it, never one in between.
inline QString CrashSignature(Database &db)
{
    auto n = [&](const char *sql) { return db.scalar(QLatin1String(sql)).toString(); };
    return n("SELECT Count(*) FROM ItemMaster") + '/' + n("SELECT Count(*) FROM History") + '/'
        + n("SELECT Count(*) FROM [Audit Trail]") + '/'
        + n("SELECT Count(*) FROM History WHERE [Date Done] Is Null") + '/'
        + n("SELECT Sum([Item No]) FROM History");
}
