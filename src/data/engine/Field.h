#pragma once

#include <QString>
#include <QVariant>

class Recordset;

// Field type numbers as the program knows them.
enum FieldType : int {
    dbBoolean = 1, // yes/no, handed out as bool
    dbByte = 2,
    dbInteger = 3,
    dbLong = 4, // also counters (autoIncrement set)
    dbCurrency = 5, // handed out as double, stored exactly as 1/10000 units
    dbSingle = 6,
    dbDouble = 7,
    dbDate = 8, // QDate, or QDateTime when the value has a time of day
    dbBinary = 9,
    dbText = 10,
    dbLongBinary = 11, // QByteArray
    dbMemo = 12,
};

// Whether a field type holds numbers (whole, currency or floating).
constexpr bool IsNumberType(int type)
{
    return type >= dbByte && type <= dbDouble;
}

// What is known of one column: its name, type, text width and whether it counts itself.
// The type comes from the column's declared type: YESNO, BYTE, SHORT, LONG, INTEGER, CURRENCY,
// SINGLE, DOUBLE, DATE, DATETIME, TEXT(n), MEMO, BLOB (and the usual SQL synonyms). A column
// "INTEGER PRIMARY KEY" is a counter: type dbLong with autoIncrement.
struct FieldDef {
    QString name;
    int type = dbText;
    int size = 0; // characters of a text field, bytes of a number
    bool autoIncrement = false;
    bool timeStamp = false; // a date with time of day (DATETIME)
    bool typeInferred = false; // an expression's type, taken from its values
    QString declaredType;
    QString baseTable; // the table the column comes from, empty for an expression
    QString baseColumn;

    // The type of a declared column type ("TEXT(20)" → dbText, size 20).
    static FieldDef fromDeclaredType(const QString &name, const QString &declared);
};

// One field of a recordset's current row: a light handle, valid while its recordset is open.
class Field
{
public:
    Field(Recordset *recordset, int ordinal)
        : m_rs(recordset)
        , m_ordinal(ordinal)
    {
    }

    QString name() const;
    int type() const;
    int size() const;
    int ordinal() const { return m_ordinal; }
    const FieldDef &def() const;
    // The value of the current row (or of the pending edit); a null QVariant is no value.
    QVariant value() const;
    // Writes into the pending AddNew or Edit (3020 without one).
    void setValue(const QVariant &value);

private:
    Recordset *m_rs;
    int m_ordinal;
};
