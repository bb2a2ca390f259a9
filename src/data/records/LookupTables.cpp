/*
 * Reads and changes the lookup tables whose first field holds the allowed value. Reads are plain
 * SQL with the table name bracketed. Each change first checks the protected values through
 * protection() and then opens an AuditedChange. It writes through a recordset or a statement,
 * reports the change and commits. A refusal therefore opens nothing, and any later throw leaves
 * the change rolled back.
 */
#include "LookupTables.h"

#include "AuditFilter.h"
#include "AuditTrail.h"
#include "AuditedChange.h"
#include "Database.h"
#include "DbError.h"
#include "Messages.h"
#include "Recordset.h"
#include "TableDef.h"

#include <QHash>

namespace
{

QString bracketed(const QString &name)
{
    return QLatin1Char('[') + name + QLatin1Char(']');
}

// Adds a row with field 0 = value through a recordset, so that the field's width is checked
// (3163) like any typed value.
void insertValue(Database &db, const QString &table, const QString &value)
{
    // The WHERE 1 = 0 query returns no rows; the dynaset is opened only to add one row through it.
    auto rs = db.openRecordset(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(bracketed(table)),
        RecordsetType::Dynaset);
    rs->addNew();
    rs->setValue(0, value);
    rs->update();
}

} // namespace

QString LookupTables::valueField(Database &db, const QString &table)
{
    if (!db.hasTable(table))
        throw DbError::of(DbError::NoSuchObject, table);
    return db.tableDef(table).fields().value(0).name;
}

QStringList LookupTables::values(Database &db, const QString &table, int fieldIndex)
{
    if (!db.hasTable(table))
        throw DbError::of(DbError::NoSuchObject, table);
    QStringList values;
    auto rs = db.openRecordset(
        QStringLiteral("SELECT * FROM %1").arg(bracketed(table)), RecordsetType::Snapshot);
    // Each value passes through AuditTrail::valueText, so the list holds the same texts the audit
    // rows show.
    for (; !rs->eof(); rs->moveNext())
        values.append(AuditTrail::valueText(rs->value(fieldIndex)));
    return values;
}

bool LookupTables::contains(Database &db, const QString &table, const QString &value)
{
    const QString field = valueField(db, table);
    // The value goes in as a bound parameter; only the table and field names are spliced into the
    // SQL text.
    const qint64 count = db.scalar(QStringLiteral("SELECT Count(*) FROM %1 WHERE %2 Like ?")
                                       .arg(bracketed(table), bracketed(field)),
                               { AuditFilter::likeLiteral(value) })
                             .toLongLong();
    return count > 0;
}

LookupTables::Refusal LookupTables::protection(
    Database &db, const QString &table, const QString &value, const QString &word)
{
    // Values are compared without regard to case, but table names exactly: "cal not req" in Item
    // Type is protected.
    const auto is = [](const QString &a, const char *b) {
        return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
    };
    if (table == QLatin1String("Item Type") && is(value, "Cal Not Req"))
        return { 9038, GetMessage(9038) + QLatin1Char(' ') + word + QLatin1Char('.') };
    if (table == QLatin1String("Status") && is(value, "Active"))
        return { 9037, GetMessage(9037) + QLatin1Char(' ') + word + QLatin1Char('.') };
    const bool discipline = table == QLatin1String("Metrology Discipline");
    if (discipline || table == QLatin1String("Standard Type")) {
        // These two tables are read for their Intrinsic column, and the row is found by the same
        // literal Like match as contains().
        const QVariant intrinsic
            = db.scalar(QStringLiteral("SELECT Intrinsic FROM %1 WHERE %2 Like ?")
                            .arg(bracketed(table), bracketed(valueField(db, table))),
                { AuditFilter::likeLiteral(value) });
        if (intrinsic.toBool()) {
            const long id = discipline ? 9132 : 9021;
            // Here the value leads the text: the value, a space, then the message of 9132 or 9021.
            return { id, value + QLatin1Char(' ') + GetMessage(id) };
        }
    }
    return {};
}

void LookupTables::refuseProtected(
    Database &db, const QString &table, const QString &value, const QString &word)
{
    const Refusal r = protection(db, table, value, word);
    if (r.id != 0)
        throw DbError(DbError::ValidationRule, r.text);
}

void LookupTables::addValue(Database &db, const QString &table, const QString &value)
{
    // The value itself is the record ID in the audit trail.
    AuditedChange change(db, table, value);
    insertValue(db, table, value);
    change.added();
    change.commit();
}

void LookupTables::renameValue(
    Database &db, const QString &table, const QString &oldValue, const QString &newValue)
{
    // The refusal comes before the AuditedChange, so a protected value opens no transaction.
    refuseProtected(db, table, oldValue, QStringLiteral("edited"));
    const QString field = valueField(db, table);
    AuditedChange change(db, table, oldValue);
    auto rs = db.openRecordset(
        QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(bracketed(table), bracketed(field)),
        RecordsetType::Dynaset, { oldValue });
    // When no row holds the old value, this throws and the change rolls back as it goes out of
    // scope.
    if (rs->eof())
        throw DbError::of(DbError::NoCurrentRecord);
    rs->edit();
    rs->setValue(0, newValue);
    rs->update();
    change.setField(field, oldValue, newValue);
    change.commit();
}

void LookupTables::deleteValue(Database &db, const QString &table, const QString &value)
{
    refuseProtected(db, table, value, QStringLiteral("deleted"));
    const QString field = valueField(db, table);
    AuditedChange change(db, table, value);
    // The row is read as a snapshot before the DELETE, so its values are still there for the
    // Delete row's image.
    auto row = db.openRecordset(
        QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(bracketed(table), bracketed(field)),
        RecordsetType::Snapshot, { value });
    if (row->eof())
        throw DbError::of(DbError::NoCurrentRecord);
    change.deleting(*row);
    db.execute(
        QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(bracketed(table), bracketed(field)),
        { value });
    change.commit();
}
