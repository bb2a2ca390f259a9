/*
 * Breaks a tokenized SELECT into its outer clauses by scanning the tokens at parenthesis depth
 * zero. It keeps the select list, WHERE and ORDER BY texts without their keywords, and decides
 * whether the statement reads one table plainly. The constructor splits the clauses first, then
 * hands the list tokens to splitItems, which cuts them at outer commas into item texts, bare
 * expressions and aliases. viewSelect stands apart: it returns the text after the first AS of a
 * CREATE VIEW statement.
 */
#include "SelectShape.h"

#include <QSet>

using Token = JetSql::Token;
using Kind = JetSql::Kind;

namespace
{
// Quoted identifiers and string literals count as names here, as well as bare words.
bool isName(const Token &t)
{
    return t.kind == Kind::Word || t.kind == Kind::Identifier || t.kind == Kind::String;
}

QString trimmedRender(const QList<Token> &t)
{
    return JetSql::render(t).trimmed();
}
} // namespace

SelectShape::SelectShape(const QList<Token> &tokens)
{
    // Split at the clause keywords of the outer level.
    enum Clause { Head, List, From, Where, Group, Having, Order, Other };
    // Indexed by Clause. Head gathers anything before SELECT and Other gathers compound or LIMIT
    // tails; either one being non-empty later rules out a single-table shape.
    QList<Token> parts[Other + 1];
    Clause clause = Head;
    int depth = 0;
    bool distinct = false;
    for (int i = 0; i < tokens.size(); ++i) {
        const Token &t = tokens.at(i);
        // Depth keeps keywords of a subquery from switching clauses: in "WHERE x IN (SELECT y FROM
        // t)" the inner SELECT and FROM are at depth 1 and stay in Where.
        if (t.isOp("("))
            ++depth;
        if (t.isOp(")"))
            --depth;
        if (depth == 0 && t.kind == Kind::Word) {
            Clause next = clause;
            // SELECT moves on only from Head, and FROM only from List. WHERE, GROUP, HAVING and
            // ORDER switch from any clause.
            if (t.is("SELECT") && clause == Head)
                next = List;
            else if (t.is("FROM") && clause == List)
                next = From;
            else if (t.is("WHERE"))
                next = Where;
            else if (t.is("GROUP"))
                next = Group;
            else if (t.is("HAVING"))
                next = Having;
            else if (t.is("ORDER"))
                next = Order;
            else if (t.is("UNION") || t.is("INTERSECT") || t.is("EXCEPT") || t.is("LIMIT"))
                next = Other;
            else if (clause == List && parts[List].isEmpty() && (t.is("DISTINCT") || t.is("ALL")))
                distinct = distinct || t.is("DISTINCT");
            // The block is also entered for SELECT, DISTINCT and ALL when the clause stays the
            // same, so that these can be dropped from the text below.
            if (next != clause || t.is("SELECT") || t.is("DISTINCT") || t.is("ALL")) {
                if (next != clause)
                    clause = next;
                if (clause == Order && t.is("ORDER"))
                    continue;
                // Clause keywords other than the compound ones and LIMIT are not kept in any part.
                // This is why where() and orderBy() come without keywords.
                if (t.is("SELECT") || t.is("FROM") || t.is("WHERE") || t.is("GROUP")
                    || t.is("HAVING"))
                    continue;
                // DISTINCT or ALL is dropped from the list text only while just whitespace
                // precedes it in the list.
                if ((t.is("DISTINCT") || t.is("ALL")) && clause == List
                    && trimmedRender(parts[List]).isEmpty())
                    continue;
            }
        }
        // BY is dropped only as the first non-space token of ORDER or GROUP, so "ORDER BY a DESC"
        // leaves "a DESC".
        if ((clause == Order || clause == Group) && t.is("BY")
            && trimmedRender(parts[clause]).isEmpty())
            continue;
        parts[clause].append(t);
    }
    m_list = trimmedRender(parts[List]);
    splitItems(parts[List]);
    m_where = trimmedRender(parts[Where]);
    m_orderBy = trimmedRender(parts[Order]);
    QList<Token> from;
    // Spaces are removed so that the shape of FROM is judged by its tokens. "Orders" gives name
    // and qualifier Orders; "Orders o" and "Orders AS o" both give name Orders and qualifier o.
    for (const auto &t : parts[From])
        if (t.kind != Kind::Space)
            from.append(t);
    const bool plainFrom = (from.size() == 1 && isName(from.at(0)))
        || (from.size() == 2 && isName(from.at(0)) && isName(from.at(1)))
        || (from.size() == 3 && isName(from.at(0)) && from.at(1).is("AS") && isName(from.at(2)));
    if (plainFrom) {
        m_from = from.first().text;
        m_qualifier = from.last().text;
    }
    // A two-token FROM such as "t LEFT" passes the plain test because the second word looks like
    // an alias. A join word clears m_from, and that also makes m_single false.
    static const char *joins[]
        = { "JOIN", "INNER", "LEFT", "RIGHT", "OUTER", "CROSS", "NATURAL", "ON" };
    for (const auto &t : from)
        for (const char *j : joins)
            if (t.is(j))
                m_from.clear();
    // WHERE and ORDER BY are allowed in a single-table shape. Grouping, HAVING, compounds, LIMIT,
    // an empty list or text before SELECT are not.
    m_single = plainFrom && !m_from.isEmpty() && !distinct && parts[Group].isEmpty()
        && parts[Having].isEmpty() && parts[Other].isEmpty() && !m_list.isEmpty()
        && trimmedRender(parts[Head]).isEmpty();
    // ORDER BY may name a column by an alias of the select list.
    QSet<QString> aliases;
    // Takes the word after each AS token of the list, skipping spaces, and lower-cases it so the
    // match below ignores case.
    for (int i = 0; i + 1 < parts[List].size(); ++i) {
        if (parts[List].at(i).is("AS")) {
            int j = i + 1;
            while (j < parts[List].size() && parts[List].at(j).kind == Kind::Space)
                ++j;
            if (j < parts[List].size())
                aliases.insert(parts[List].at(j).text.toLower());
        }
    }
    // Any name token in ORDER BY that equals a list alias sets the flag.
    for (const auto &t : parts[Order])
        if (isName(t) && aliases.contains(t.text.toLower()))
            m_orderUsesAlias = true;
}

// flush runs at each outer comma and once at the end, so an empty list still yields one empty item
// and clears m_plainItems.
void SelectShape::splitItems(const QList<Token> &list)
{
    QList<Token> item;
    int depth = 0;
    const auto flush = [this, &item] {
        QList<Token> solid;
        for (const auto &t : item)
            if (t.kind != Kind::Space)
                solid.append(t);
        // "name", "table.name", "*" or "table.*"
        const auto column = [](const Token &t) { return isName(t) || t.isOp("*"); };
        // Plain means one name or "*", or name "." name-or-"*": "t.*" is plain, while "x AS y" and
        // "a+b" are not.
        const bool plain = (solid.size() == 1 && column(solid.at(0)))
            || (solid.size() == 3 && isName(solid.at(0)) && solid.at(1).isOp(".")
                && column(solid.at(2)));
        // Starts true and is ANDed over the items, so a single non-plain item clears it.
        m_plainItems = m_plainItems && plain;
        m_items.append(trimmedRender(item));
        // The expression without its alias ("x AS y", or "x y" after an expression).
        QList<Token> expression = solid;
        const int n = int(solid.size());
        // The alias is cut off in two cases. "price * qty AS total" has AS second from the end,
        // leaving the first three tokens. "sum(x) s" ends in a name after ")", leaving "sum(x)".
        // "t.a" keeps its last name because a "." precedes it.
        if (n >= 3 && solid.at(n - 2).is("AS"))
            expression = solid.mid(0, n - 2);
        else if (n >= 2 && isName(solid.at(n - 1)) && !solid.at(n - 2).isOp(".")
            && (solid.at(n - 2).isOp(")") || isName(solid.at(n - 2))))
            expression = solid.mid(0, n - 1);
        // The alias is the last token's text only when something was cut off.
        m_aliases.append(expression.size() < solid.size() ? solid.last().text : QString());
        // The expression is rebuilt from non-space tokens joined by single spaces, so "sum(x)"
        // becomes "sum ( x )".
        QString text;
        for (const auto &t : expression)
            text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + JetSql::render({ t });
        m_expressions.append(text);
        item.clear();
    };
    for (const auto &t : list) {
        // Commas inside parentheses, such as in function arguments, do not split items.
        depth += t.isOp("(") ? 1 : t.isOp(")") ? -1 : 0;
        if (depth == 0 && t.isOp(","))
            flush();
        else
            item.append(t);
    }
    flush();
}

QString SelectShape::viewSelect(const QString &createViewSql)
{
    // Everything after the first AS token is returned. Text without any AS gives an empty string.
    const auto tokens = JetSql::tokenizeSqlite(createViewSql);
    for (int i = 0; i < tokens.size(); ++i)
        if (tokens.at(i).is("AS"))
            return JetSql::render(tokens.mid(i + 1)).trimmed();
    return QString();
}
