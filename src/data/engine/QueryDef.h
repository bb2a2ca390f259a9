#pragma once

#include <QString>

// A stored query: a view of the data file, with its SQLite text.
struct QueryDef {
    QString name;
    QString sql; // the CREATE VIEW statement as stored
};
