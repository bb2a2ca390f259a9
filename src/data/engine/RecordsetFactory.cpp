/*
 * Decides, for a table name, view name or SQL text, whether rows are read by rowid through
 * KeyedTableSource or held by MaterializedSource, and writes the resolved type back into the
 * caller's variable. Rowid access is used when a source reduces to one base table: directly,
 * through views that pass every column of one table unchanged, or through a single-table select
 * whose list takes no parameters. Every snapshot and everything else is held in memory, writable
 * only for a view with INSTEAD OF triggers and a column whose origin is unique.
 */
#include "RecordsetFactory.h"

#include "CurrencyUnits.h"
#include "DbConnection.h"
#include "DbError.h"
#include "JetSql.h"
#include "KeyedTableSource.h"
#include "MaterializedSource.h"
#include "SelectShape.h"
#include "SqlStatement.h"

namespace
{
using Token = JetSql::Token;

QList<Token> solid(const QList<Token> &tokens)
{
    QList<Token> out;
    for (const auto &t : tokens)
        if (t.kind != JetSql::Kind::Space)
            out.append(t);
    return out;
}

QStringList columnNames(const DbConnection &conn, const QString &name)
{
    QStringList names;
    auto st
        = conn.prepare(QStringLiteral("PRAGMA table_info(%1)").arg(JetSql::quoteIdentifier(name)));
    while (st->step())
        names.append(st->value(1).toString());
    return names;
}

SelectShape viewShape(const DbConnection &conn, const QString &view)
{
    return SelectShape(JetSql::tokenizeSqlite(SelectShape::viewSelect(conn.objectSql(view))));
}

// The table under a name: the table itself, or the table of a view that shows every row and
// column of one table unchanged ("SELECT * FROM table", or all its columns in table order).
QString baseTable(const DbConnection &conn, const QString &name, int depth = 0)
{
    const QString type = conn.objectType(name);
    if (type == QLatin1String("table"))
        return conn.objectName(name);
    // Stops after five levels of views, answering no base table.
    if (type != QLatin1String("view") || depth > 4)
        return QString();
    const SelectShape view = viewShape(conn, name);
    if (!view.isSingleTable() || !view.where().isEmpty() || !view.itemsArePlainColumns())
        return QString();
    const QString table = baseTable(conn, view.fromName(), depth + 1);
    // Names must match in the same order, so a view that reorders or renames columns is not
    // treated as its table.
    if (table.isEmpty() || columnNames(conn, name) != columnNames(conn, table))
        return QString();
    return table;
}

std::unique_ptr<RecordsetSource> keyed(const std::shared_ptr<DbConnection> &conn,
    const SelectShape &shape, const QString &table, const QString &list,
    const QVariantList &params = {})
{
    const QString qualifier = shape.qualifier();
    QString from = JetSql::quoteIdentifier(table);
    // The alias keeps the query's own qualifier working in the WHERE and ORDER BY texts.
    if (qualifier.compare(table, Qt::CaseInsensitive) != 0)
        from += QStringLiteral(" AS ") + JetSql::quoteIdentifier(qualifier);
    return std::make_unique<KeyedTableSource>(conn, table, list, from, qualifier, shape.where(),
        shape.orderBy(), shape.orderUsesListAlias(), !conn->readOnly(), params);
}

// A column of the query that identifies the rows of the table it comes from.
int keyColumn(const DbConnection &conn, const QString &sql)
{
    auto st = conn.prepare(sql);
    for (int i = 0; i < st->columnCount(); ++i) {
        const QString table = st->originTable(i);
        // The first column whose origin column is unique in its table is chosen as the key.
        if (!table.isEmpty() && conn.isUniqueColumn(table, st->originColumn(i)))
            return i;
    }
    return -1;
}

// The select list of a view over one table, each item under the view's own column name.
QString viewList(
    const DbConnection &conn, const QString &view, const SelectShape &shape, const QString &table)
{
    const QStringList names = columnNames(conn, view);
    QStringList items = shape.selectExpressions();
    // A lone star is spelled out as qualified table columns so each can take the view's name.
    if (items == QStringList { QStringLiteral("*") }) {
        items.clear();
        for (const QString &column : columnNames(conn, table))
            items.append(JetSql::quoteIdentifier(shape.qualifier()) + QLatin1Char('.')
                + JetSql::quoteIdentifier(column));
    }
    // Item and column counts differ: no list, and the view is held in memory instead.
    if (items.size() != names.size())
        return QString();
    for (int i = 0; i < items.size(); ++i)
        items[i] += QStringLiteral(" AS ") + JetSql::quoteIdentifier(names.at(i));
    return items.join(QStringLiteral(", "));
}

std::unique_ptr<RecordsetSource> fromView(
    const std::shared_ptr<DbConnection> &conn, const QString &view, RecordsetType type)
{
    const QString all = QStringLiteral("SELECT * FROM ") + JetSql::quoteIdentifier(view);
    // A snapshot of a view is always held in memory, whatever its shape.
    if (type == RecordsetType::Snapshot)
        return std::make_unique<MaterializedSource>(conn, all);
    const SelectShape shape = viewShape(*conn, view);
    const QString table = shape.isSingleTable() ? baseTable(*conn, shape.fromName()) : QString();
    const QString list = table.isEmpty() ? QString() : viewList(*conn, view, shape, table);
    if (!list.isEmpty())
        return keyed(conn, shape, table, list);
    // Without INSTEAD OF triggers, or on a read-only connection, the held view has no target and
    // so is not updatable.
    const bool writable = !conn->readOnly() && conn->hasInsteadOfTriggers(view);
    return std::make_unique<MaterializedSource>(
        conn, all, writable ? view : QString(), writable ? keyColumn(*conn, all) : -1);
}

std::unique_ptr<RecordsetSource> fromName(
    const std::shared_ptr<DbConnection> &conn, const QString &name, RecordsetType &type)
{
    const QString kind = conn->objectType(name);
    if (kind.isEmpty())
        throw DbError::of(DbError::NoSuchObject, name);
    const QString stored = conn->objectName(name);
    if (kind == QLatin1String("view")) {
        // A view cannot open as a table-type recordset.
        if (type == RecordsetType::Table)
            throw DbError::of(DbError::InvalidOperation);
        if (type == RecordsetType::Default)
            type = RecordsetType::Dynaset;
        return fromView(conn, stored, type);
    }
    if (type == RecordsetType::Default)
        type = RecordsetType::Table;
    const QString quoted = JetSql::quoteIdentifier(stored);
    if (type == RecordsetType::Snapshot)
        return std::make_unique<MaterializedSource>(
            conn, QStringLiteral("SELECT * FROM ") + quoted);
    return std::make_unique<KeyedTableSource>(conn, stored, QStringLiteral("*"), quoted, stored,
        QString(), QString(), false, !conn->readOnly());
}
} // namespace

std::unique_ptr<RecordsetSource> RecordsetFactory::make(const std::shared_ptr<DbConnection> &conn,
    const QString &source, RecordsetType &type, const QVariantList &params)
{
    // Any value outside the four known types is rejected before the source is looked at.
    if (type != RecordsetType::Default && type != RecordsetType::Table
        && type != RecordsetType::Dynaset && type != RecordsetType::Snapshot)
        throw DbError::of(DbError::InvalidArgument);
    // A table or query name, blanks and all, as the program passes it.
    if (!conn->objectType(source.trimmed()).isEmpty() && params.isEmpty())
        return fromName(conn, source.trimmed(), type);
    QList<Token> tokens = JetSql::translateTokens(source);
    QVariantList values = params;
    CurrencyUnits::apply(tokens, values, conn->currencyColumns());
    const QList<Token> words = solid(tokens);
    // After translation a single bracketed or plain name, such as [Order Details], is opened as
    // that object.
    if (words.size() == 1
        && (words.first().kind == JetSql::Kind::Word
            || words.first().kind == JetSql::Kind::Identifier)
        && params.isEmpty())
        return fromName(conn, words.first().text, type);
    // SQL text cannot open as a table-type recordset.
    if (type == RecordsetType::Table)
        throw DbError::of(DbError::InvalidOperation);
    if (type == RecordsetType::Default)
        type = RecordsetType::Dynaset;
    const QString sql = JetSql::render(tokens);
    if (type == RecordsetType::Dynaset) {
        const SelectShape shape(tokens);
        const QString table
            = shape.isSingleTable() ? baseTable(*conn, shape.fromName()) : QString();
        // Parameters of the select list itself would be needed by every row read.
        const bool listTakesParameters
            = std::any_of(tokens.cbegin(), tokens.cend(),
                  [](const Token &t) { return t.kind == JetSql::Kind::Parameter; })
            && shape.selectList().contains(QLatin1Char('?'));
        // A select over one base table becomes rowid access carrying the parameter values;
        // otherwise the rows are held.
        if (!table.isEmpty() && !listTakesParameters)
            return keyed(conn, shape, table, shape.selectList(), values);
    }
    // Held sources made from SQL text have no write target, so they are never updatable.
    return std::make_unique<MaterializedSource>(conn, sql, QString(), -1, values);
}
