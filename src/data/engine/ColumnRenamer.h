#pragma once

#include <QString>
#include <QStringList>

// Rewrites the SQL of schema objects for a renamed column of one table, on tokens:
// the table's own definition and its indexes, and the views and triggers that name the column
// (qualified by the table, one of its aliases, NEW or OLD, or unqualified where no other
// table of the statement has a column of that name).
class ColumnRenamer
{
public:
    ColumnRenamer(QString table, QString oldName, QString newName);

    // The CREATE TABLE statement, the table name replaced by newTable.
    QString table(const QString &createSql, const QString &newTable) const;
    // A CREATE INDEX statement on the table.
    QString index(const QString &createSql) const;
    // A view or trigger; otherTables lists the tables of the statement (besides this one)
    // that also have a column of the old name.
    QString statement(const QString &createSql, const QStringList &otherTables) const;
    // Whether a statement names the table at all.
    bool mentionsTable(const QString &createSql) const;

private:
    bool isOld(const QString &name) const;
    QString m_table;
    QString m_old;
    QString m_new;
};
