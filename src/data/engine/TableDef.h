#pragma once

#include "Field.h"

#include <QList>
#include <QString>
#include <memory>

class DbConnection;

// The definition of one table: its fields in table order. A field can be renamed: the table
// is rebuilt in one transaction, keeping rows, keys, indexes, relationships, triggers and the
// stored queries that name the field.
class TableDef
{
public:
    TableDef(std::shared_ptr<DbConnection> conn, QString name);

    QString name() const { return m_name; }
    int fieldCount() const { return int(m_fields.size()); }
    const FieldDef &field(int ordinal) const; // 3265 when out of range
    const FieldDef &field(const QString &name) const;
    int indexOf(const QString &fieldName) const; // -1 when missing, case-insensitive
    QList<FieldDef> fields() const { return m_fields; }
    // Renames a field (3265 when missing, 3001 on an empty name or a name already taken).
    void renameField(int ordinal, const QString &newName);
    void renameField(const QString &oldName, const QString &newName);
    // Reads the definition again.
    void refresh();

private:
    void rebuild(const QString &oldName, const QString &newName);

    std::shared_ptr<DbConnection> m_conn;
    QString m_name;
    QList<FieldDef> m_fields;
};
