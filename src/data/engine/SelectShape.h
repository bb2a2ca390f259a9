#pragma once

#include "JetSql.h"

#include <QString>
#include <QStringList>

// The parts of a translated SELECT statement, and whether it reads a single table plainly
// (no join, grouping, DISTINCT or compound), so that its rows can be keyed by the table's rowid.
class SelectShape
{
public:
    explicit SelectShape(const QList<JetSql::Token> &tokens);

    bool isSingleTable() const { return m_single; }
    QString selectList() const { return m_list; } // SQLite text
    // The items of the select list (SQLite texts), split at its outer commas.
    QStringList selectItems() const { return m_items; }
    // The same items without their aliases.
    QStringList selectExpressions() const { return m_expressions; }
    // The alias of each item, empty where it has none.
    QStringList selectAliases() const { return m_aliases; }
    // Whether every item is a plain column name (no expression, no alias).
    bool itemsArePlainColumns() const { return m_plainItems; }
    QString fromName() const { return m_from; } // the table or view named
    QString qualifier() const { return m_qualifier; } // alias, or the name as written
    QString where() const { return m_where; } // without the keyword, may be empty
    QString orderBy() const { return m_orderBy; } // without the keywords, may be empty
    bool orderUsesListAlias() const { return m_orderUsesAlias; }
    // The SELECT text of a stored view ("CREATE VIEW x AS SELECT ...").
    static QString viewSelect(const QString &createViewSql);

private:
    void splitItems(const QList<JetSql::Token> &list);

    bool m_single = false;
    QString m_list;
    QStringList m_items;
    QStringList m_expressions;
    QStringList m_aliases;
    bool m_plainItems = true;
    QString m_from;
    QString m_qualifier;
    QString m_where;
    QString m_orderBy;
    bool m_orderUsesAlias = false;
};
