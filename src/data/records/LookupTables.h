#pragma once

#include <QString>
#include <QStringList>

class Database;

// The lookup tables: the allowed values of the item fields chosen from lists. A table's value
// is its field 0, whose name is read from the table. Values are compared exactly, without
// regard to case: "*" and "?" in a value are characters like any other.
//
// Every change is recorded in the audit trail in the same transaction as the change. Nothing
// here asks or shows: the windows ask their questions first, and every failure throws
// (DbError, AuditError) with nothing changed.
class LookupTables
{
public:
    // The name of field 0 of a table.
    static QString valueField(Database &db, const QString &table);

    // The given field of every row of a table, in table order.
    static QStringList values(Database &db, const QString &table, int fieldIndex = 0);

    // Whether a value is in a table (exact, case-insensitive).
    static bool contains(Database &db, const QString &table, const QString &value);

    // The refusal text for changing a protected value ("Cal Not Req" in Item Type, "Active" in
    // Status, intrinsic Metrology Discipline and Standard Type rows), with its message id;
    // empty text and 0 when the value may be changed. word is "edited" or "deleted".
    struct Refusal {
        long id = 0;
        QString text;
    };
    static Refusal protection(
        Database &db, const QString &table, const QString &value, const QString &word);

    // Adds a value with its "Add" audit row: 3022 when it exists, 3163 when it is too long.
    static void addValue(Database &db, const QString &table, const QString &value);
    // Renames a value with its "Edit" audit row (items follow through the relationship). A
    // protected value is refused with 3317 and its refusal text.
    static void renameValue(
        Database &db, const QString &table, const QString &oldValue, const QString &newValue);
    // Deletes a value with its "Delete" audit row: 3200 while items use it; a protected value
    // is refused with 3317 and its refusal text.
    static void deleteValue(Database &db, const QString &table, const QString &value);

private:
    static void refuseProtected(
        Database &db, const QString &table, const QString &value, const QString &word);
};
