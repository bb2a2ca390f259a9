/*
 * Builds the structure and first rows of a new data file. create() adds the tables and indexes,
 * then the views and triggers, then the seed rows and the format version.
 */
#include "Schema.h"

#include "Database.h"
#include "JetSql.h"
#include "SchemaQueries.h"
#include "SchemaSeed.h"
#include "SchemaTables.h"
#include "Transaction.h"

namespace
{

void createTables(Database &db)
{
    for (const TableLayout &table : SchemaTables::all())
        db.executeNative(SchemaTables::createStatement(table));
    for (const QString &index : SchemaQueries::indexes())
        db.executeNative(index);
}

void createQueries(Database &db)
{
    // The stored queries and item triggers are built from ItemMaster's current columns, and the
    // past-due query is translated from its Jet text first.
    const QStringList itemColumns = SchemaTables::table(QStringLiteral("ItemMaster")).columnNames();
    const QString pastDue = JetSql::translate(SchemaQueries::pastDueJetText());
    for (const StoredQuery &query : SchemaQueries::queries(itemColumns, pastDue))
        db.executeNative(SchemaQueries::createView(query));
    for (const QString &trigger : SchemaQueries::itemTriggers(itemColumns))
        db.executeNative(trigger);
    for (const QString &trigger : SchemaQueries::iconTriggers())
        db.executeNative(trigger);
}

} // namespace

void Schema::create(Database &db, const FirstUser &firstUser)
{
    Transaction transaction(db);
    createTables(db);
    createQueries(db);
    SchemaSeed::insert(db, firstUser);
    // Set last and inside the transaction, so user_version is committed together with everything
    // else.
    db.setUserVersion(FormatVersion);
    transaction.commit();
}

bool Schema::isCurrentFormat(const Database &db)
{
    return db.hasQuery(formatQueryName());
}
