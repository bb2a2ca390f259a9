#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The tables of a data file, field by field in table order. Declared types are the ones the
// engine layer maps to its field types: LONG, COUNTER, TEXT(n), TEXT, LONGTEXT (memo; it keeps
// text affinity, so a memo that looks like a number stays text), DATE, DATETIME, CURRENCY,
// DOUBLE, YESNO, BLOB.
struct ColumnLayout {
    QString name;
    QString type;
    QString constraints; // e.g. "NOT NULL PRIMARY KEY", a REFERENCES clause
};

struct TableLayout {
    QString name;
    QList<ColumnLayout> columns;

    QStringList columnNames() const;
};

// The lookup tables, in the order the ItemMaster fields they serve appear.
struct LookupLayout {
    QString table; // also the name of its field 0 and of the served field
    int width; // width of field 0
    bool served; // related to the ItemMaster field of the same name
};

class SchemaTables
{
public:
    static const QList<TableLayout> &all();
    static const TableLayout &table(const QString &name);
    static const QList<LookupLayout> &lookups();

    // "TEXT(n)" for a width, "TEXT" without one.
    static QString text(int width = 0);
    // Quotes an identifier for SQL: "Item No".
    static QString quoted(const QString &name);
    // CREATE TABLE text of one table.
    static QString createStatement(const TableLayout &table);
};
