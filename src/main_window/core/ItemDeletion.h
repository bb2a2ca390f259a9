#pragma once

#include <QString>

class Database;
class PrimaryItems;

// Deleting the current item of the main recordset: its deletion and that of each of its
// history rows are written to the audit trail, then the history rows and the item are
// deleted, all in one transaction: when an audit row cannot be written, AuditError leaves and
// nothing is deleted. Afterwards the current item is the next one, or the last
// one when the deleted item was the last.
class ItemDeletion
{
public:
    enum class Result {
        Deleted,
        NoItems, // nothing to delete
        HasLinks, // the item still has related rows (file links); nothing was deleted
    };

    // engineText receives the engine's own text for HasLinks.
    static Result deleteCurrent(Database &db, PrimaryItems &items, QString *engineText = nullptr);
};
