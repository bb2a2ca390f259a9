#pragma once

#include "JetSql.h"

#include <QStringList>
#include <QVariant>

class DbConnection;

// Currency columns hold whole 1/10000 units. A statement written by the program compares and
// assigns money in plain amounts: the literals compared with a currency column, and the
// parameters assigned to or compared with one ("[Actual Cost] = ?", "SET [Actual Cost] = ?",
// "INSERT INTO t ([Actual Cost]) VALUES (?)"), are turned into those units.
class CurrencyUnits
{
public:
    // The names of the currency columns of every table.
    static QStringList columns(const DbConnection &conn);
    // Scales the literals of the tokens and converts the parameters in place.
    static void apply(
        QList<JetSql::Token> &tokens, QVariantList &params, const QStringList &columns);
};
