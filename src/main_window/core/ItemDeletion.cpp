#include "ItemDeletion.h"

#include "AuditTrail.h"
#include "Database.h"
#include "DbError.h"
#include "PrimaryItems.h"
#include "Recordset.h"
#include "Transaction.h"

ItemDeletion::Result ItemDeletion::deleteCurrent(
    Database &db, PrimaryItems &items, QString *engineText)
{
    if (!items.hasCurrent())
        return Result::NoItems;
    const long itemNo = items.itemNo();
    const bool wasLast = items.position() == items.count();
    Recordset &rs = *items.rs();
    if (rs.editMode() != EditMode::None)
        rs.cancelUpdate();
    try {
        Transaction tx(db);
        if (!AuditTrail(db).RecordItemDeletion(itemNo))
            return Result::AuditFailed;
        db.execute(QStringLiteral("DELETE FROM History WHERE [Item No] = ?"),
            { QVariant::fromValue(qint64(itemNo)) });
        rs.deleteRecord();
        tx.commit();
    } catch (const DbError &error) {
        if (error.number() != 3200)
            throw;
        if (engineText)
            *engineText = error.description();
        return Result::HasLinks;
    }
    if (items.count() > 0) {
        if (wasLast)
            rs.moveLast();
        else
            rs.moveNext();
        if (rs.eof())
            rs.moveLast();
    }
    return Result::Deleted;
}
