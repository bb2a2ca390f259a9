/*
 * Links the item form's lookup controls to their lookup tables. tableForControl maps a control
 * index to a table name, FillLookupList reads a table's values for a list, and AddToLTable offers
 * to add typed text that the table lacks. Both database calls catch std::exception and show it
 * through PresentError, then return an empty list or Error instead of throwing.
 */
#include "LookupEntry.h"

#include "AuditedChange.h"
#include "LookupTables.h"
#include "Messages.h"
#include "ProcedureStack.h"

#include <QHash>

QString LookupEntry::tableForControl(int controlIndex)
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
    // Any index not listed falls back to Link Type.
    return tables.value(controlIndex, QStringLiteral("Link Type"));
}

QStringList LookupEntry::FillLookupList(Database &db, const QString &table, int fieldIndex)
{
    ProcGuard guard(QStringLiteral("FillLookupList"), QStringLiteral("modLookups"));
    try {
        return LookupTables::values(db, table, fieldIndex);
    } catch (const std::exception &error) {
        PresentError(AuditedChange::describe(QStringLiteral("FillLookupList"), error));
        return {};
    }
}

// The checks run in this order: Empty before any database access, Exists when the value is already
// stored, Declined unless the user answers yes to message 9125, and otherwise Added.
LookupEntry::AddResult LookupEntry::AddToLTable(Database &db, int controlIndex, const QString &text)
{
    const QString procedure = QStringLiteral("AddToLTable");
    ProcGuard guard(procedure, QStringLiteral("modLookups"));
    if (text.isEmpty())
        return Empty;
    const QString table = tableForControl(controlIndex);
    try {
        if (LookupTables::contains(db, table, text))
            return Exists;
        const int answer = ShowMessage(QString(), QStringLiteral("Empty"),
            MsgYesNo | MsgQuestion | MsgNoLog, text + QLatin1Char(' ') + GetMessage(9125), 9125);
        if (answer != AnsYes)
            return Declined;
        LookupTables::addValue(db, table, text);
        return Added;
    } catch (const std::exception &error) {
        PresentError(AuditedChange::describe(procedure, error));
        return Error;
    }
}
