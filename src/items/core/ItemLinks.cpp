/*
 * Reads and edits rows of the Item Links table through Database. rows lists an item's links; add
 * inserts one with a fixed type and today's date; change updates one named column; remove deletes
 * one row. change and remove work inside an AuditedChange that is committed only after the write.
 * A column name for change is checked against the live table's fields before it is put into SQL
 * text.
 */
#include "ItemLinks.h"

#include "AuditedChange.h"
#include "Clock.h"
#include "Database.h"
#include "DbConnection.h"
#include "DbError.h"
#include "Helpers.h"
#include "JetSql.h"
#include "Recordset.h"
#include "cApp.h"

const QString ItemLinks::kTable = QStringLiteral("Item Links");

namespace
{
QVariant key(qint64 id)
{
    return QVariant::fromValue(id);
}
} // namespace

ItemLinks::ItemLinks(Database &db)
    : m_db(db)
{
}

QStringList ItemLinks::columns() const
{
    QStringList names;
    // The field list is read from the connection on every call.
    for (const FieldDef &field : m_db.connection()->tableFields(kTable))
        names << field.name;
    return names;
}

QList<QVariantList> ItemLinks::rows(long itemNo) const
{
    // ID DESC orders links created on the same day, so the newest insert comes first.
    auto rs = m_db.openRecordset(QStringLiteral("SELECT * FROM [Item Links] WHERE [Item No] = ? "
                                                "ORDER BY [Date Created] DESC, ID DESC;"),
        RecordsetType::Snapshot, { QVariant::fromValue(qint64(itemNo)) });
    QList<QVariantList> out;
    for (; !rs->eof(); rs->moveNext()) {
        QVariantList row;
        for (int i = 0; i < rs->fieldCount(); ++i)
            row << rs->value(i);
        out << row;
    }
    return out;
}

qint64 ItemLinks::add(long itemNo, const QString &path)
{
    m_db.execute(QStringLiteral("INSERT INTO [Item Links] ([Item No], [Link Type], Link, "
                                "[Date Created], [Created By]) VALUES (?, ?, ?, ?, ?)"),
        { QVariant::fromValue(qint64(itemNo)), QStringLiteral("Other"), path, Clock::today(),
            NullIfEmpty(App().UserFullName()) });
    // Read right after the insert, so it answers this row's ID.
    return m_db.lastInsertId();
}

QString ItemLinks::knownColumn(const QString &column) const
{
    // Matches ignoring case but returns the table's own spelling. Only a real field name,
    // bracketed, ever reaches the UPDATE text; an unknown name throws.
    for (const QString &name : columns())
        if (name.compare(column, Qt::CaseInsensitive) == 0)
            return name;
    throw DbError::of(DbError::ItemNotFound, column);
}

void ItemLinks::change(
    qint64 id, const QString &column, const QVariant &oldValue, const QVariant &newValue)
{
    const QString name = knownColumn(column);
    AuditedChange audited(m_db, kTable, QString::number(id));
    const int changed = m_db.execute(
        QStringLiteral("UPDATE [Item Links] SET %1 = ? WHERE ID = ?").arg(BracketName(name)),
        { NullIfEmpty(newValue), key(id) });
    // No row with this ID throws before any audit field is recorded or committed.
    if (changed == 0)
        throw DbError::of(DbError::NoCurrentRecord);
    // Null old and new values are recorded as empty text.
    audited.setField(name, EmptyIfNull(oldValue), EmptyIfNull(newValue));
    audited.commit();
}

void ItemLinks::remove(qint64 id)
{
    auto rs = m_db.openRecordset(QStringLiteral("SELECT * FROM [Item Links] WHERE ID = ?"),
        RecordsetType::Snapshot, { key(id) });
    if (rs->eof())
        throw DbError::of(DbError::NoCurrentRecord);
    // The whole row is captured before the delete so the audit entry can hold the deleted values.
    QVariantList row;
    for (int i = 0; i < rs->fieldCount(); ++i)
        row << rs->value(i);
    AuditedChange audited(m_db, kTable, QString::number(id));
    audited.deleting(row);
    m_db.execute(QStringLiteral("DELETE FROM [Item Links] WHERE ID = ?"), { key(id) });
    audited.commit();
}
