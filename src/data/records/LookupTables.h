#pragma once

#include <QString>
#include <QStringList>

class Database;

// The lookup tables: the allowed values of the item fields chosen from lists. A table's value
// is its field 0, whose name is read from the table. Values are compared exactly, without
// regard to case: "*" and "?" in a value are characters like any other.
//
// Every change is recorded in the audit trail in the same transaction as the change.
class LookupTables
{
public:
    // Answers of AddToLTable.
    enum AddResult : int { Empty = 0, Exists = 1, Added = 2, Declined = 3, Error = 4 };

    // The lookup table of a combo box of the item windows, by its control index (the
    // ItemMaster ordinal); any other index means "Link Type".
    static QString tableForControl(int controlIndex);
    // The name of field 0 of a table.
    static QString valueField(Database &db, const QString &table);

    // The given field of every row of a table, in table order. A failure is reported under
    // "FillLookupList" and the values read so far are answered.
    static QStringList FillLookupList(Database &db, const QString &table, int fieldIndex = 0);

    // Whether a value is in a table (exact, case-insensitive).
    static bool contains(Database &db, const QString &table, const QString &value);

    // The text typed into a lookup combo box: Empty when blank, Exists when the table has it,
    // otherwise asks message 9125 and answers Added (row and audit "Add" written) or Declined;
    // Error after a failure (reported under "AddToLTable").
    static AddResult AddToLTable(Database &db, int controlIndex, const QString &text);

    // The refusal text for changing a protected value ("Cal Not Req" in Item Type, "Active" in
    // Status, intrinsic Metrology Discipline and Standard Type rows), with its message id;
    // empty text and 0 when the value may be changed. word is "edited" or "deleted".
    struct Refusal {
        long id = 0;
        QString text;
    };
    static Refusal protection(
        Database &db, const QString &table, const QString &value, const QString &word);

    // Adds a value typed into the lookup window: 9039 when empty, 9129 with an apostrophe,
    // 9040 when it exists. True when added.
    static bool addValue(Database &db, const QString &table, const QString &value);
    // Renames a value (items follow through the relationship); protected values refused.
    static bool renameValue(
        Database &db, const QString &table, const QString &oldValue, const QString &newValue);
    // Deletes a value after message 606; protected values are refused before the question; a
    // value items still use shows 9042/9043 and leaves both tables unchanged.
    static bool deleteValue(Database &db, const QString &table, const QString &value);

private:
    static bool refused(
        Database &db, const QString &table, const QString &value, const QString &word);
};
