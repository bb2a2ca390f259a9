#pragma once

#include <QString>
#include <QStringList>

class Database;

// A value typed into a lookup combo box of the item windows (Form View, Tabular grid): the
// window's side of the lookup tables, which asks and reports while LookupTables only reads
// and writes.
class LookupEntry
{
public:
    // Answers of AddToLTable.
    enum AddResult : int { Empty = 0, Exists = 1, Added = 2, Declined = 3, Error = 4 };

    // The lookup table of a combo box by its control index (the ItemMaster ordinal); any
    // other index means "Link Type".
    static QString tableForControl(int controlIndex);

    // The given field of every row of a table, in table order. A failure is reported under
    // "FillLookupList" and answers no values.
    static QStringList FillLookupList(Database &db, const QString &table, int fieldIndex = 0);

    // The text typed into a lookup combo box: Empty when blank, Exists when the table has it,
    // otherwise asks message 9125 and answers Added (row and audit "Add" written) or Declined;
    // Error after a failure (reported under "AddToLTable", nothing added).
    static AddResult AddToLTable(Database &db, int controlIndex, const QString &text);
};
