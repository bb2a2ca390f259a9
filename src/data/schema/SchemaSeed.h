#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Database;
struct FirstUser;

// The rows a new data file contains: the values the program treats specially ("Active",
// "Cal Not Req", "N/A", "Other"), the intrinsic rows of Metrology Discipline and Standard
// Type, usual statuses, item types and link types, the intrinsic icons with their key words
// and the first user.
class SchemaSeed
{
public:
    static void insert(Database &db, const FirstUser &firstUser);

    // Values of one lookup table a new file holds (empty for tables left to the user).
    static QStringList lookupValues(const QString &table);
    // Lookup tables whose supplied rows are intrinsic.
    static bool isIntrinsicTable(const QString &table);
};
