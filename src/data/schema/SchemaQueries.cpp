/*
 * Builds the SQL text for a data file's stored queries, the triggers that let qryItems and
 * qryIcons be written through, and the secondary indexes. queries() gathers StoredQuery records
 * (name, column list, SELECT body) from three sources: a qryPastDue text the caller has already
 * converted, two views built from ItemMaster's current columns, and a set of fixed queries.
 * createView() then turns each record into a CREATE VIEW statement. Every identifier passes
 * through SchemaTables::quoted, and the audit views take their columns from the Audit Trail
 * layout. Nothing here runs SQL; each function only returns statement text.
 */
#include "SchemaQueries.h"

#include "SchemaTables.h"

namespace
{

// Short alias so the long statement builders stay readable. It doubles any embedded double quote
// and wraps the name in double quotes.
QString q(const QString &name)
{
    return SchemaTables::quoted(name);
}

// Quotes each name, puts the prefix before it and joins the results with a comma and a space.
// {"Item No", "Description"} with prefix "i." gives i."Item No", i."Description"; an empty list
// gives an empty string.
QString columnList(const QStringList &columns, const QString &prefix = {})
{
    QStringList quotedColumns;
    for (const QString &column : columns)
        quotedColumns.append(prefix + q(column));
    return quotedColumns.join(QStringLiteral(", "));
}

// The item's open due date: the latest due date of its open rows. The partial index on open
// due rows answers it with one seek per item.
const char *const kOpenDueDate = "(SELECT Max(h.\"Date Due\") FROM History h WHERE h.\"Item No\" = "
                                 "i.\"Item No\" AND h.\"Date Done\" IS NULL AND h.\"Date Due\" IS "
                                 "NOT NULL)";
// Yields 1 when the item has a history row that went out and has not come back, else 0. Like
// kOpenDueDate it refers to the outer alias i, so both only work inside a SELECT over ItemMaster
// aliased i.
const char *const kItemOut = "EXISTS (SELECT 1 FROM History h WHERE h.\"Item No\" = i.\"Item No\" "
                             "AND h.\"Date Back\" IS NULL AND h.\"Date Out\" IS NOT NULL)";

// Views Audit Trail rows for one Action value, with every column of the table layout in layout
// order, so the view follows changes to that layout. The action text is placed between single
// quotes as given.
StoredQuery auditQuery(const QString &name, const QString &action)
{
    const QStringList columns = SchemaTables::table(QStringLiteral("Audit Trail")).columnNames();
    return { name, columns,
        QStringLiteral("SELECT %1 FROM \"Audit Trail\" WHERE \"Action\" = '%2'")
            .arg(columnList(columns), action) };
}

// Both views take their columns from the caller's current field list, so fields that are added or
// renamed appear in them without a change here.
QList<StoredQuery> itemQueries(const QStringList &itemColumns)
{
    QStringList withDue = itemColumns;
    // These two names line up with the two subquery expressions added after the field list below.
    // CREATE VIEW with a column list needs as many names as the select list has columns, so the
    // two lists must stay in step.
    withDue << QStringLiteral("Date Due") << QStringLiteral("Item Out");
    return {
        { QStringLiteral("qryItems"), itemColumns,
            QStringLiteral("SELECT %1 FROM ItemMaster").arg(columnList(itemColumns)) },
        { QStringLiteral("qryItemMasterWithDueDates"), withDue,
            QStringLiteral("SELECT %1, %2, %3 FROM ItemMaster i")
                .arg(columnList(itemColumns, QStringLiteral("i.")), QLatin1String(kOpenDueDate),
                    QLatin1String(kItemOut)) },
    };
}

QList<StoredQuery> fixedQueries()
{
    // qryMasterItems lists only items that some row names in Part Of. qryIcons uses an inner join,
    // so a key word with no matching Icon row is left out; the icon's own file column is named
    // IconIconFileName because view column names must differ. qryItemInOrOut gives one row per
    // history row that has a Date Out, with Item Out set to 1 while Date Back is empty. In
    // qryCustodianNotification, the left join keeps items whose custodian has no Custodian row,
    // with a null EmailAddress. The Item Type IS NULL test keeps untyped items, which NOT LIKE
    // alone drops because it yields NULL for them.
    return {
        { QStringLiteral("qryItemNumbers"), { QStringLiteral("Item No") },
            QStringLiteral("SELECT \"Item No\" FROM ItemMaster") },
        { QStringLiteral("qryStandards"),
            { QStringLiteral("Item No"), QStringLiteral("Standard Type") },
            QStringLiteral("SELECT \"Item No\", \"Standard Type\" FROM ItemMaster") },
        { QStringLiteral("qryMaxItemNo"), { QStringLiteral("MaxItemNo") },
            QStringLiteral("SELECT Max(\"Item No\") FROM ItemMaster") },
        { QStringLiteral("qryMasterItems"),
            { QStringLiteral("Item No"), QStringLiteral("Description") },
            QStringLiteral("SELECT m.\"Item No\", m.Description FROM ItemMaster m WHERE EXISTS "
                           "(SELECT 1 FROM ItemMaster p WHERE p.\"Part Of\" = m.\"Item No\")") },
        { QStringLiteral("qryIcons"),
            { QStringLiteral("KeyWord"), QStringLiteral("IconFileName"),
                QStringLiteral("IconIconFileName"), QStringLiteral("IconBlob"),
                QStringLiteral("Intrinsic") },
            QStringLiteral(
                "SELECT k.KeyWord, k.IconFileName, c.IconFileName, c.IconBlob, k.Intrinsic "
                "FROM Keyword k INNER JOIN Icon c ON k.IconFileName = c.IconFileName") },
        { QStringLiteral("qryItemInOrOut"),
            { QStringLiteral("Item No"), QStringLiteral("Description"), QStringLiteral("Custodian"),
                QStringLiteral("Location"), QStringLiteral("Contract Agency"),
                QStringLiteral("Date Out"), QStringLiteral("Date Back"),
                QStringLiteral("Item Out") },
            QStringLiteral(
                "SELECT i.\"Item No\", i.Description, i.Custodian, i.Location, "
                "h.\"Contract Agency\", h.\"Date Out\", h.\"Date Back\", "
                "CASE WHEN h.\"Date Back\" IS NULL THEN 1 ELSE 0 END "
                "FROM ItemMaster i INNER JOIN History h ON h.\"Item No\" = i.\"Item No\" "
                "WHERE h.\"Date Out\" IS NOT NULL") },
        { QStringLiteral("qryCustodianNotification"),
            { QStringLiteral("Custodian"), QStringLiteral("EmailAddress"),
                QStringLiteral("Item No"), QStringLiteral("Description"),
                QStringLiteral("Manufacturer"), QStringLiteral("Model Number"),
                QStringLiteral("Serial No"), QStringLiteral("Location"),
                QStringLiteral("Department"), QStringLiteral("Date Due") },
            QStringLiteral("SELECT i.Custodian, c.EmailAddress, i.\"Item No\", i.Description, "
                           "i.Manufacturer, i.\"Model Number\", i.\"Serial No\", i.Location, "
                           "i.Department, h.\"Date Due\" FROM ItemMaster i "
                           "INNER JOIN History h ON h.\"Item No\" = i.\"Item No\" "
                           "LEFT JOIN Custodian c ON c.Custodian = i.Custodian "
                           "WHERE i.Status = 'Active' AND h.\"Date Done\" IS NULL "
                           "AND h.\"Date Due\" IS NOT NULL AND (i.\"Item Type\" IS NULL "
                           "OR i.\"Item Type\" NOT LIKE 'Cal Not Req')") },
        auditQuery(QStringLiteral("qryDeletions"), QStringLiteral("Delete")),
        auditQuery(QStringLiteral("qryEdits"), QStringLiteral("Edit")),
        auditQuery(QStringLiteral("qryAdditions"), QStringLiteral("Add")),
        auditQuery(QStringLiteral("qryUndeletes"), QStringLiteral("Undele")),
    };
}

} // namespace

// Kept in the bracket-quoted dialect; queries() takes the converted form as pastDueSql. It groups
// by item, status and Date Done, then keeps the group of an active item whose Date Done is empty
// and whose latest Date Due is set. Each item therefore yields at most one row, carrying its
// latest open due date.
QString SchemaQueries::pastDueJetText()
{
    return QStringLiteral(
        "SELECT History.[Item No], Max(History.[Date Due]) AS [Date Due] FROM ItemMaster INNER "
        "JOIN History ON ItemMaster.[Item No] = History.[Item No] GROUP BY History.[Item No], "
        "ItemMaster.Status, History.[Date Done] HAVING ((Not (Max(History.[Date Due])) Is Null) "
        "AND ((ItemMaster.Status)='Active') AND ((History.[Date Done]) Is Null));");
}

// qryPastDue's two column names are fixed here, so pastDueSql must return exactly two columns: the
// item number, then the due date. The result lists qryPastDue first, then the item views, then the
// fixed queries.
QList<StoredQuery> SchemaQueries::queries(const QStringList &itemColumns, const QString &pastDueSql)
{
    QList<StoredQuery> all { { QStringLiteral("qryPastDue"),
        { QStringLiteral("Item No"), QStringLiteral("Date Due") }, pastDueSql } };
    all.append(itemQueries(itemColumns));
    all.append(fixedQueries());
    return all;
}

QString SchemaQueries::createView(const StoredQuery &query)
{
    QString select = query.select.trimmed();
    // One trailing semicolon is dropped because the body is embedded after AS in a single
    // statement. A select of "SELECT 1;" becomes CREATE VIEW "v" ("c") AS SELECT 1.
    if (select.endsWith(';'))
        select.chop(1);
    return QStringLiteral("CREATE VIEW %1 (%2) AS %3")
        .arg(q(query.name), columnList(query.columns), select);
}

// Builds INSTEAD OF triggers that pass writes on qryItems through to ItemMaster. The update and
// delete triggers take the first name in itemColumns as the key they match rows on.
QStringList SchemaQueries::itemTriggers(const QStringList &itemColumns)
{
    QStringList assignments;
    for (const QString &column : itemColumns)
        assignments.append(q(column) + QStringLiteral(" = NEW.") + q(column));
    const QString key = q(itemColumns.value(0));
    return {
        QStringLiteral("CREATE TRIGGER qryItems_insert INSTEAD OF INSERT ON qryItems BEGIN "
                       "INSERT INTO ItemMaster (%1) VALUES (%2); END")
            .arg(columnList(itemColumns), columnList(itemColumns, QStringLiteral("NEW."))),
        QStringLiteral("CREATE TRIGGER qryItems_update INSTEAD OF UPDATE ON qryItems BEGIN "
                       "UPDATE ItemMaster SET %1 WHERE %2 = OLD.%2; END")
            .arg(assignments.join(QStringLiteral(", ")), key),
        QStringLiteral("CREATE TRIGGER qryItems_delete INSTEAD OF DELETE ON qryItems BEGIN "
                       "DELETE FROM ItemMaster WHERE %1 = OLD.%1; END")
            .arg(key),
    };
}

// The insert trigger adds an Icon row only when IconIconFileName is set and that file is not yet
// stored; it uses INSERT ... SELECT ... WHERE so that no row is produced otherwise. The key word
// then takes IconFileName, falling back to IconIconFileName, and Intrinsic defaults to 0. The
// update trigger rewrites the Icon row found by the old file name and the Keyword row found by the
// old key word. The delete trigger removes the key word first, so the NOT EXISTS test that follows
// sees only the key words that remain.
QStringList SchemaQueries::iconTriggers()
{
    // A row with an icon side adds the icon file when it is new; a row with only the key-word
    // side names an icon that is already stored. Deleting a key word removes its icon file
    // once no other key word shows it.
    return {
        QStringLiteral(
            "CREATE TRIGGER qryIcons_insert INSTEAD OF INSERT ON qryIcons BEGIN "
            "INSERT INTO Icon (IconFileName, IconBlob) SELECT NEW.IconIconFileName, NEW.IconBlob "
            "WHERE NEW.IconIconFileName IS NOT NULL AND NOT EXISTS "
            "(SELECT 1 FROM Icon WHERE IconFileName = NEW.IconIconFileName); "
            "INSERT INTO Keyword (KeyWord, IconFileName, Intrinsic) VALUES (NEW.KeyWord, "
            "coalesce(NEW.IconFileName, NEW.IconIconFileName), coalesce(NEW.Intrinsic, 0)); END"),
        QStringLiteral(
            "CREATE TRIGGER qryIcons_update INSTEAD OF UPDATE ON qryIcons BEGIN "
            "UPDATE Icon SET IconFileName = NEW.IconIconFileName, IconBlob = NEW.IconBlob "
            "WHERE IconFileName = OLD.IconIconFileName; "
            "UPDATE Keyword SET KeyWord = NEW.KeyWord, IconFileName = NEW.IconFileName, "
            "Intrinsic = NEW.Intrinsic WHERE KeyWord = OLD.KeyWord; END"),
        QStringLiteral("CREATE TRIGGER qryIcons_delete INSTEAD OF DELETE ON qryIcons BEGIN "
                       "DELETE FROM Keyword WHERE KeyWord = OLD.KeyWord; "
                       "DELETE FROM Icon WHERE IconFileName = OLD.IconIconFileName AND NOT EXISTS "
                       "(SELECT 1 FROM Keyword WHERE IconFileName = OLD.IconIconFileName); END"),
    };
}

// The partial indexes repeat the WHERE tests of kOpenDueDate, kItemOut and
// qryCustodianNotification, because a partial index is used only when a query's WHERE implies the
// index's own.
QStringList SchemaQueries::indexes()
{
    return {
        // One item's history, and the open due row and the row that is out, per item. The
        // partial indexes carry every column their queries test, so that those queries read
        // the small index alone and never the history rows.
        QStringLiteral("CREATE INDEX idxHistoryItem ON History (\"Item No\", \"Date Due\")"),
        QStringLiteral("CREATE INDEX idxHistoryOpenDue ON History (\"Item No\", \"Date Due\", "
                       "\"Date Done\") WHERE \"Date Done\" IS NULL AND \"Date Due\" IS NOT NULL"),
        QStringLiteral("CREATE INDEX idxHistoryOpenDueByDate ON History (\"Date Due\", "
                       "\"Item No\", \"Date Done\") WHERE \"Date Done\" IS NULL AND "
                       "\"Date Due\" IS NOT NULL"),
        QStringLiteral("CREATE INDEX idxHistoryOut ON History (\"Item No\", \"Date Out\", "
                       "\"Date Back\") WHERE \"Date Back\" IS NULL AND \"Date Out\" IS NOT NULL"),
        // Completed actions by date (activity reports); open rows are served above.
        QStringLiteral("CREATE INDEX idxHistoryDateDone ON History (\"Date Done\") "
                       "WHERE \"Date Done\" IS NOT NULL"),
        QStringLiteral("CREATE INDEX idxItemLinksType ON \"Item Links\" (\"Link Type\")"),
        QStringLiteral("CREATE INDEX idxItemLinksItem ON \"Item Links\" (\"Item No\", "
                       "\"Date Created\")"),
        QStringLiteral("CREATE INDEX idxAuditTable ON \"Audit Trail\" (\"Table Name\", "
                       "\"Time Stamp\")"),
        QStringLiteral("CREATE INDEX idxAuditTime ON \"Audit Trail\" (\"Time Stamp\")"),
        QStringLiteral("CREATE INDEX idxAuditAction ON \"Audit Trail\" (\"Action\")"),
        QStringLiteral("CREATE INDEX idxHolidayDate ON Holiday (\"Date\")"),
        // Status with the key: whether an item is active is read from the index alone.
        QStringLiteral("CREATE INDEX idxItemStatus ON ItemMaster (Status, \"Item No\")"),
        QStringLiteral("CREATE INDEX idxItemDescription ON ItemMaster (Description)"),
        QStringLiteral("CREATE INDEX idxItemManufacturer ON ItemMaster (Manufacturer)"),
        QStringLiteral("CREATE INDEX idxItemType ON ItemMaster (\"Item Type\")"),
        QStringLiteral("CREATE INDEX idxItemCustodian ON ItemMaster (Custodian)"),
        QStringLiteral("CREATE INDEX idxItemLocation ON ItemMaster (Location)"),
        QStringLiteral("CREATE INDEX idxItemContractAgency ON ItemMaster (\"Contract Agency\")"),
        QStringLiteral("CREATE INDEX idxItemCategory ON ItemMaster (Category)"),
        QStringLiteral("CREATE INDEX idxItemDepartment ON ItemMaster (Department)"),
        QStringLiteral("CREATE INDEX idxItemDiscipline ON ItemMaster (\"Metrology Discipline\")"),
        QStringLiteral("CREATE INDEX idxItemStandardType ON ItemMaster (\"Standard Type\")"),
        QStringLiteral("CREATE INDEX idxItemPartOf ON ItemMaster (\"Part Of\")"),
        QStringLiteral("CREATE INDEX idxItemSerialNo ON ItemMaster (\"Serial No\")"),
        QStringLiteral("CREATE INDEX idxItemAssetNumber ON ItemMaster (\"Asset Number\")"),
    };
}
