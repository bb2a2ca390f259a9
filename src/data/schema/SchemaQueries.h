#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The stored queries of a data file as views, the triggers that make qryItems and qryIcons
// updatable, and the indexes behind the queries the program runs most.
struct StoredQuery {
    QString name;
    QStringList columns; // the view's column names, in order
    QString select; // SQL text of the view body
};

class SchemaQueries
{
public:
    // The text of qryPastDue as the program keeps it, in the program's SQL dialect.
    static QString pastDueJetText();

    // Every stored query; `pastDueSql` is qryPastDue's text already in the engine's dialect.
    // `itemColumns` are ItemMaster's current field names in table order.
    static QList<StoredQuery> queries(const QStringList &itemColumns, const QString &pastDueSql);

    // CREATE VIEW text of a query.
    static QString createView(const StoredQuery &query);

    // Triggers that pass inserts, updates and deletes on qryItems and qryIcons to the tables.
    static QStringList itemTriggers(const QStringList &itemColumns);
    static QStringList iconTriggers();

    static QStringList indexes();
};
