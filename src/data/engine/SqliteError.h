#pragma once

#include "DbError.h"

struct sqlite3;

// A write to a data file that was renamed or replaced since it was opened (another copy of
// the program compacted it or changed its password): the connection holds the old file.
constexpr long FileReplaced = 9172;

// The DbError of an SQLite result code, with the connection's message. A foreign-key failure
// maps to 3200 (a parent row changed or deleted) unless the caller knows better.
DbError sqliteError(sqlite3 *db, int rc);
// The number a trigger gave in RAISE(ABORT, '<number> <text>'), or 0.
long raisedNumber(const QString &message, QString *text = nullptr);
