/*
 * Converts money in program-written statements to the stored units of currency columns. columns
 * lists those columns across the schema, and parameterColumns finds, for each parameter, the
 * column it goes to. apply scales the literals through JetSql and converts the matching parameters
 * through ValueCodec with a currency field.
 */
#include "CurrencyUnits.h"

#include "DbConnection.h"
#include "SqlStatement.h"
#include "ValueCodec.h"

using Token = JetSql::Token;
using Kind = JetSql::Kind;

namespace
{
// Indexes of the non-space tokens, so parameterColumns can look at neighbours by position.
QList<int> solidIndexes(const QList<Token> &tokens)
{
    QList<int> out;
    for (int i = 0; i < tokens.size(); ++i)
        if (tokens.at(i).kind != Kind::Space)
            out.append(i);
    return out;
}

bool isName(const Token &t)
{
    return t.kind == Kind::Word || t.kind == Kind::Identifier;
}

bool isComparison(const Token &t)
{
    static const char *ops[] = { "=", "<>", "!=", "<", ">", "<=", ">=" };
    for (const char *op : ops)
        if (t.isOp(op))
            return true;
    return false;
}

// For each parameter (by its order), the column it is assigned to or compared with.
QStringList parameterColumns(const QList<Token> &tokens)
{
    const QList<int> s = solidIndexes(tokens);
    const auto at = [&](int k) -> const Token & { return tokens.at(s.at(k)); };
    QStringList columns;
    QStringList insertColumns;
    int valuesAt = -1; // the column of the current place in VALUES (...)
    int depth = 0;
    for (int k = 0; k < s.size(); ++k) {
        const Token &t = at(k);
        // In "INTO t (", the names up to the first ")" are the insert columns, in order.
        if (t.is("INTO") && k + 2 < s.size() && at(k + 2).isOp("(")) {
            for (int j = k + 3; j < s.size() && !at(j).isOp(")"); ++j)
                if (isName(at(j)))
                    insertColumns.append(at(j).text);
        }
        // From VALUES on, valuesAt is the place in the current row: a depth-1 "(" starts a row at
        // 0 and each depth-1 comma moves on, so "INSERT INTO t (a, b) VALUES (?, ?)" maps the
        // parameters to a and b.
        if (t.is("VALUES"))
            valuesAt = 0;
        if (t.isOp("(") && ++depth == 1 && valuesAt >= 0)
            valuesAt = 0; // each row of VALUES starts again
        if (t.isOp(")"))
            --depth;
        if (valuesAt >= 0 && depth == 1 && t.isOp(","))
            ++valuesAt;
        if (t.kind != Kind::Parameter)
            continue;
        QString column;
        if (valuesAt >= 0) {
            column = insertColumns.value(valuesAt);
        } else if (k >= 2 && isComparison(at(k - 1)) && isName(at(k - 2))) {
            column = at(k - 2).text;
        } else if (k + 2 < s.size() && isComparison(at(k + 1)) && isName(at(k + 2))) {
            const bool qualified = k + 4 < s.size() && at(k + 3).isOp(".");
            column = qualified ? at(k + 4).text : at(k + 2).text;
        }
        columns.append(column);
    }
    return columns;
}
} // namespace

QStringList CurrencyUnits::columns(const DbConnection &conn)
{
    QStringList names;
    auto st = conn.prepare(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'"));
    // A name is listed once however many tables have it, compared without case.
    while (st->step())
        for (const auto &f : conn.tableFields(st->value(0).toString()))
            if (f.type == dbCurrency && !names.contains(f.name, Qt::CaseInsensitive))
                names.append(f.name);
    return names;
}

void CurrencyUnits::apply(QList<Token> &tokens, QVariantList &params, const QStringList &columns)
{
    if (columns.isEmpty())
        return;
    // Literals are scaled even when there are no parameters.
    JetSql::scaleCurrencyLiterals(tokens, columns);
    if (params.isEmpty())
        return;
    FieldDef currency;
    currency.type = dbCurrency;
    const QStringList targets = parameterColumns(tokens);
    // Parameters past the end of targets, or without a currency target, are left as given.
    for (int i = 0; i < params.size() && i < targets.size(); ++i)
        if (!targets.at(i).isEmpty() && columns.contains(targets.at(i), Qt::CaseInsensitive))
            params[i] = ValueCodec::toStored(params.at(i), currency);
}
