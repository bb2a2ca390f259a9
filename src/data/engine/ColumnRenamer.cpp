/*
 * Renames one column in the stored SQL of schema objects by walking SQLite tokens, swapping
 * matching name tokens for an identifier of the new name and rendering the tokens back. table
 * tracks parenthesis depth to tell column definitions and constraint lists apart from the table
 * name and from REFERENCES lists of other tables. index renames matching names inside parentheses.
 * statement uses qualifiers and aliases to decide whether a name belongs to the table. Names
 * compare without case, and space tokens are kept as they were.
 */
#include "ColumnRenamer.h"

#include "JetSql.h"

#include <QSet>

using Token = JetSql::Token;
using Kind = JetSql::Kind;

namespace
{
bool isName(const Token &t)
{
    return t.kind == Kind::Word || t.kind == Kind::Identifier;
}

// Index of the next non-space token after i, or -1 past the end; previousSolid is the same walk
// backward.
int nextSolid(const QList<Token> &t, int i)
{
    for (++i; i < t.size(); ++i)
        if (t.at(i).kind != Kind::Space)
            return i;
    return -1;
}

int previousSolid(const QList<Token> &t, int i)
{
    for (--i; i >= 0; --i)
        if (t.at(i).kind != Kind::Space)
            return i;
    return -1;
}
} // namespace

ColumnRenamer::ColumnRenamer(QString table, QString oldName, QString newName)
    : m_table(std::move(table))
    , m_old(std::move(oldName))
    , m_new(std::move(newName))
{
}

bool ColumnRenamer::isOld(const QString &name) const
{
    return name.compare(m_old, Qt::CaseInsensitive) == 0;
}

QString ColumnRenamer::table(const QString &createSql, const QString &newTable) const
{
    QList<Token> t = JetSql::tokenizeSqlite(createSql);
    int depth = 0;
    bool nameDone = false;
    int skipParenAt = -1; // the column list after REFERENCES belongs to the other table
    bool columnStart = false; // the next name at depth 1 starts a column definition
    for (int i = 0; i < t.size(); ++i) {
        Token &tok = t[i];
        if (tok.kind == Kind::Space)
            continue;
        // starts says whether this token is the first after a "(" opening depth 1 or after a
        // depth-1 comma; it is cleared for every other token, so a type name after the column name
        // is never taken as a column.
        const bool starts = columnStart;
        columnStart = false;
        if (tok.isOp("(")) {
            ++depth;
            columnStart = depth == 1;
            continue;
        }
        if (tok.isOp(",") && depth == 1) {
            columnStart = true;
            continue;
        }
        if (tok.isOp(")")) {
            // Compared before depth drops, because skipParenAt holds the depth inside that list.
            if (depth == skipParenAt)
                skipParenAt = -1;
            --depth;
            continue;
        }
        if (!isName(tok))
            continue;
        // The first name at depth 0 that is not one of these keywords is the table name: in
        // "CREATE TEMP TABLE IF NOT EXISTS t (...)" it is t.
        if (!nameDone && depth == 0 && !tok.is("CREATE") && !tok.is("TABLE") && !tok.is("IF")
            && !tok.is("NOT") && !tok.is("EXISTS") && !tok.is("TEMP") && !tok.is("TEMPORARY")) {
            tok = Token { Kind::Identifier, newTable };
            nameDone = true;
            continue;
        }
        // i moves onto the parent table's name so that name is skipped. If "(" follows, the names
        // in that list are kept until its ")" closes. Renaming a to x turns "CREATE TABLE t (a
        // INT, b INT REFERENCES p (a))" into "... (x INT, b INT REFERENCES p (a))".
        if (tok.is("REFERENCES")) {
            const int parent = nextSolid(t, i);
            const int open = parent < 0 ? -1 : nextSolid(t, parent);
            if (open >= 0 && t.at(open).isOp("("))
                skipParenAt = depth + 1;
            i = parent < 0 ? i : parent;
            continue;
        }
        // Depth 2 and deeper covers column names in constraint lists and expressions, such as
        // PRIMARY KEY (a) or CHECK (a > 0).
        if (((depth == 1 && starts) || depth >= 2) && skipParenAt < 0 && isOld(tok.text))
            tok = Token { Kind::Identifier, m_new };
    }
    return JetSql::render(t);
}

QString ColumnRenamer::index(const QString &createSql) const
{
    QList<Token> t = JetSql::tokenizeSqlite(createSql);
    int depth = 0;
    for (auto &tok : t) {
        // Depth rises on the "(" itself, so only names inside the parentheses are renamed; the
        // index and table names at depth 0 stay.
        depth += tok.isOp("(") ? 1 : tok.isOp(")") ? -1 : 0;
        if (depth >= 1 && isName(tok) && isOld(tok.text))
            tok = Token { Kind::Identifier, m_new };
    }
    return JetSql::render(t);
}

bool ColumnRenamer::mentionsTable(const QString &createSql) const
{
    // Any name token counts, wherever it stands.
    for (const auto &tok : JetSql::tokenizeSqlite(createSql))
        if (isName(tok) && tok.text.compare(m_table, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString ColumnRenamer::statement(const QString &createSql, const QStringList &otherTables) const
{
    QList<Token> t = JetSql::tokenizeSqlite(createSql);
    // Names that stand for the table: itself, its aliases, and NEW/OLD of triggers.
    QSet<QString> own = { m_table.toLower(), QStringLiteral("new"), QStringLiteral("old") };
    for (int i = 0; i < t.size(); ++i) {
        // First pass: after each occurrence of the table's name, the next name (past an optional
        // AS) is taken as an alias unless it is one of the clause keywords; "FROM t o" adds o.
        if (!isName(t.at(i)) || t.at(i).text.compare(m_table, Qt::CaseInsensitive) != 0)
            continue;
        int a = nextSolid(t, i);
        if (a >= 0 && t.at(a).is("AS"))
            a = nextSolid(t, a);
        if (a >= 0 && t.at(a).kind == Kind::Identifier)
            own.insert(t.at(a).text.toLower());
        else if (a >= 0 && t.at(a).kind == Kind::Word && !t.at(a).is("ON") && !t.at(a).is("WHERE")
            && !t.at(a).is("INNER") && !t.at(a).is("LEFT") && !t.at(a).is("JOIN")
            && !t.at(a).is("GROUP") && !t.at(a).is("ORDER") && !t.at(a).is("FOR")
            && !t.at(a).is("BEGIN") && !t.at(a).is("WHEN"))
            own.insert(t.at(a).text.toLower());
    }
    const bool unqualifiedIsOurs = otherTables.isEmpty();
    // Second pass: "o.a" is renamed only when o is the table, one of its aliases, NEW or OLD; a
    // bare "a" is renamed only when no other table of the statement has a column a.
    for (int i = 0; i < t.size(); ++i) {
        if (!isName(t.at(i)) || !isOld(t.at(i).text))
            continue;
        const int before = previousSolid(t, i);
        const int after = nextSolid(t, i);
        if (after >= 0 && t.at(after).isOp("."))
            continue; // a table or alias of that name
        if (before >= 0 && t.at(before).is("AS"))
            continue; // an alias being defined
        bool ours = unqualifiedIsOurs;
        if (before >= 0 && t.at(before).isOp(".")) {
            const int q = previousSolid(t, before);
            ours = q >= 0 && own.contains(t.at(q).text.toLower());
        }
        if (ours)
            t[i] = Token { Kind::Identifier, m_new };
    }
    return JetSql::render(t);
}
