/*
 * Deletes the main recordset's current item and its History rows in one audited transaction, then
 * repositions the recordset.
 */
#include "ItemDeletion.h"

#include "AuditError.h"
#include "AuditedChange.h"
#include "Database.h"
#include "DbError.h"
#include "PrimaryItems.h"
#include "Recordset.h"

ItemDeletion::Result ItemDeletion::deleteCurrent(
    Database &db, PrimaryItems &items, QString *engineText)
{
    if (!items.hasCurrent())
        return Result::NoItems;
    const long itemNo = items.itemNo();
    // Taken before the delete, because position and count change afterwards.
    const bool wasLast = items.position() == items.count();
    Recordset &rs = *items.rs();
    if (rs.editMode() != EditMode::None)
        rs.cancelUpdate();
    try {
        AuditedChange change(db, QStringLiteral("ItemMaster"), QString::number(itemNo));
        change.deletingItem(itemNo);
        db.execute(QStringLiteral("DELETE FROM History WHERE [Item No] = ?"),
            { QVariant::fromValue(qint64(itemNo)) });
        rs.deleteRecord();
        change.commit();
    } catch (const AuditError &) {
        throw;
    } catch (const DbError &error) {
        // Only engine error 3200 becomes HasLinks; any other DbError, and every AuditError,
        // propagates.
        if (error.number() != 3200)
            throw;
        if (engineText)
            *engineText = error.description();
        return Result::HasLinks;
    }
    if (items.count() > 0) {
        // After deleting the last row, moveLast lands on the new last item; otherwise moveNext,
        // with a fall back to the last row at eof.
        if (wasLast)
            rs.moveLast();
        else
            rs.moveNext();
        if (rs.eof())
            rs.moveLast();
    }
    return Result::Deleted;
}
