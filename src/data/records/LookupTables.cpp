#include "LookupTables.h"

#include "AuditFilter.h"
#include "AuditTrail.h"
#include "Database.h"
#include "DbError.h"
#include "Helpers.h"
#include "Messages.h"
#include "ProcedureStack.h"
#include "Recordset.h"
#include "TableDef.h"
#include "Transaction.h"

#include <QHash>

namespace
{

const QString kModule = QStringLiteral("modLookups");

QString bracketed(const QString &name)
{
    return QLatin1Char('[') + name + QLatin1Char(']');
}

int say(quint32 style, long id, const QString &before = {}, const QString &after = {})
{
    return ShowMessage(
        QString(), QStringLiteral("Empty"), style | MsgNoLog, before + GetMessage(id) + after, id);
}

// Adds a row with field 0 = value through a recordset, so that the field's width is checked
// (3163) like any typed value.
void insertValue(Database &db, const QString &table, const QString &value)
{
    auto rs = db.openRecordset(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(bracketed(table)),
        RecordsetType::Dynaset);
    rs->addNew();
    rs->setValue(0, value);
    rs->update();
}

} // namespace

QString LookupTables::tableForControl(int controlIndex)
{
    static const QHash<int, QString> tables = {
        { 2, QStringLiteral("Manufacturer") },
        { 4, QStringLiteral("Item Type") },
        { 5, QStringLiteral("Custodian") },
        { 6, QStringLiteral("Location") },
        { 8, QStringLiteral("Status") },
        { 9, QStringLiteral("Contract Agency") },
        { 12, QStringLiteral("Category") },
        { 21, QStringLiteral("Department") },
        { 22, QStringLiteral("Metrology Discipline") },
        { 24, QStringLiteral("Standard Type") },
    };
    return tables.value(controlIndex, QStringLiteral("Link Type"));
}

QString LookupTables::valueField(Database &db, const QString &table)
{
    if (!db.hasTable(table))
        throw DbError::of(DbError::NoSuchObject, table);
    return db.tableDef(table).fields().value(0).name;
}

QStringList LookupTables::FillLookupList(Database &db, const QString &table, int fieldIndex)
{
    ProcGuard guard(QStringLiteral("FillLookupList"), kModule);
    QStringList values;
    try {
        if (!db.hasTable(table))
            throw DbError::of(DbError::NoSuchObject, table);
        auto rs = db.openRecordset(
            QStringLiteral("SELECT * FROM %1").arg(bracketed(table)), RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext())
            values.append(AuditTrail::valueText(rs->value(fieldIndex)));
    } catch (const DbError &e) {
        ReportError(QStringLiteral("FillLookupList"), e.number(), e.description());
    }
    return values;
}

bool LookupTables::contains(Database &db, const QString &table, const QString &value)
{
    const QString field = valueField(db, table);
    const qint64 count = db.scalar(QStringLiteral("SELECT Count(*) FROM %1 WHERE %2 Like ?")
                                       .arg(bracketed(table), bracketed(field)),
                               { AuditFilter::likeLiteral(value) })
                             .toLongLong();
    return count > 0;
}

LookupTables::AddResult LookupTables::AddToLTable(
    Database &db, int controlIndex, const QString &text)
{
    ProcGuard guard(QStringLiteral("AddToLTable"), kModule);
    if (text.isEmpty())
        return Empty;
    const QString table = tableForControl(controlIndex);
    try {
        if (contains(db, table, text))
            return Exists;
        const int answer = ShowMessage(QString(), QStringLiteral("Empty"),
            MsgYesNo | MsgQuestion | MsgNoLog, text + QLatin1Char(' ') + GetMessage(9125), 9125);
        if (answer != AnsYes)
            return Declined;
        Transaction t(db);
        insertValue(db, table, text);
        if (!AuditTrail(db).Add(table, text))
            return Error;
        t.commit();
        return Added;
    } catch (const DbError &e) {
        ReportError(QStringLiteral("AddToLTable"), e.number(), e.description());
        return Error;
    }
}

LookupTables::Refusal LookupTables::protection(
    Database &db, const QString &table, const QString &value, const QString &word)
{
    const auto is = [](const QString &a, const char *b) {
        return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
    };
    if (table == QLatin1String("Item Type") && is(value, "Cal Not Req"))
        return { 9038, GetMessage(9038) + QLatin1Char(' ') + word + QLatin1Char('.') };
    if (table == QLatin1String("Status") && is(value, "Active"))
        return { 9037, GetMessage(9037) + QLatin1Char(' ') + word + QLatin1Char('.') };
    const bool discipline = table == QLatin1String("Metrology Discipline");
    if (discipline || table == QLatin1String("Standard Type")) {
        const QVariant intrinsic
            = db.scalar(QStringLiteral("SELECT Intrinsic FROM %1 WHERE %2 Like ?")
                            .arg(bracketed(table), bracketed(valueField(db, table))),
                { AuditFilter::likeLiteral(value) });
        if (intrinsic.toBool()) {
            const long id = discipline ? 9132 : 9021;
            return { id, value + QLatin1Char(' ') + GetMessage(id) };
        }
    }
    return {};
}

bool LookupTables::refused(
    Database &db, const QString &table, const QString &value, const QString &word)
{
    const Refusal r = protection(db, table, value, word);
    if (r.id == 0)
        return false;
    ShowMessage(QString(), QStringLiteral("Empty"), MsgNoLog, r.text, r.id);
    return true;
}

bool LookupTables::addValue(Database &db, const QString &table, const QString &value)
{
    ProcGuard guard(QStringLiteral("cmdAdd_Click"), QStringLiteral("frmLookups"));
    if (value.isEmpty()) {
        say(MsgOk, 9039);
        return false;
    }
    if (value.contains(QLatin1Char('\''))) {
        say(MsgOk, 9129);
        return false;
    }
    try {
        Transaction t(db);
        insertValue(db, table, value);
        if (!AuditTrail(db).Add(table, value))
            return false;
        t.commit();
        return true;
    } catch (const DbError &e) {
        if (e.number() == DbError::DuplicateKey)
            say(MsgCritical, 9040, QLatin1Char('\'') + value + QLatin1Char(' '),
                QLatin1Char(' ') + table);
        else
            ReportError(QStringLiteral("cmdAdd_Click"), e.number(), e.description());
        return false;
    }
}

bool LookupTables::renameValue(
    Database &db, const QString &table, const QString &oldValue, const QString &newValue)
{
    ProcGuard guard(QStringLiteral("cmdEdit_Click"), QStringLiteral("frmLookups"));
    try {
        if (newValue.isEmpty() || refused(db, table, oldValue, QStringLiteral("edited")))
            return false;
        const QString field = valueField(db, table);
        Transaction t(db);
        auto rs = db.openRecordset(
            QStringLiteral("SELECT * FROM %1 WHERE %2 = '%3'")
                .arg(bracketed(table), bracketed(field), DoubleApostrophes(oldValue)),
            RecordsetType::Dynaset);
        if (rs->eof())
            throw DbError::of(DbError::NoCurrentRecord);
        rs->edit();
        rs->setValue(0, newValue);
        rs->update();
        if (!AuditTrail(db).RecordChange(table, oldValue, field, oldValue, newValue))
            return false;
        t.commit();
        return true;
    } catch (const DbError &e) {
        ReportError(QStringLiteral("cmdEdit_Click"), e.number(), e.description());
        return false;
    }
}

bool LookupTables::deleteValue(Database &db, const QString &table, const QString &value)
{
    ProcGuard guard(QStringLiteral("cmdDelete_Click"), QStringLiteral("frmLookups"));
    try {
        if (refused(db, table, value, QStringLiteral("deleted")))
            return false;
        if (ShowMessage(QString(), QStringLiteral("Empty"), MsgYesNo | MsgQuestion | MsgNoLog,
                GetMessage(606) + QLatin1Char(' ') + value + QLatin1Char('?'), 606)
            != AnsYes)
            return false;
        const QString field = valueField(db, table);
        Transaction t(db);
        auto row = db.openRecordset(
            QStringLiteral("SELECT * FROM %1 WHERE %2 = '%3'")
                .arg(bracketed(table), bracketed(field), DoubleApostrophes(value)),
            RecordsetType::Snapshot);
        if (row->eof() || !AuditTrail(db).RecordDeletion(table, *row))
            return false;
        db.execute(
            QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(bracketed(table), bracketed(field)),
            { value });
        t.commit();
        return true;
    } catch (const DbError &e) {
        if (e.number() == DbError::RelatedRecordsExist)
            say(MsgCritical, 9042, value + QLatin1Char(' '),
                QLatin1Char(' ') + table + QLatin1Char(' ') + GetMessage(9043));
        else
            ReportError(QStringLiteral("cmdDelete_Click"), e.number(), e.description());
        return false;
    }
}
