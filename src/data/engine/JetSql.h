#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct sqlite3;

// Translation of the program's Jet SQL into SQLite SQL, done on tokens:
// [names with blanks] become "quoted identifiers", #m/d/yyyy# dates become 'yyyy-mm-dd',
// strings in double quotes become 'single quoted', Like patterns with * and ? become LIKE
// with % and _ (a literal % or _ escaped), IsNull(x) becomes (x IS NULL), True/False 1/0,
// & becomes ||, Date() and Now() the clock's today and now, "= Null" and "<> Null" become
// IS NULL and IS NOT NULL (never true as comparisons), a trailing ";" is dropped.
// Everything else (Not, Between, Is Null, DISTINCT, GROUP BY, HAVING, Max, Count,
// INNER JOIN with parentheses, stored queries by name) has the same form in SQLite.
// A text that cannot be tokenized, or that nests parentheses, IsNull() or Like patterns more
// than MaxDepth levels deep, raises DbError 3075.
class JetSql
{
public:
    static constexpr int MaxDepth = 100;

    enum class Kind {
        Space,
        Word, // keyword or plain name
        Identifier, // quoted name: text holds the bare name
        String, // text holds the value, unquoted
        Number,
        Date, // text holds the ISO form
        Parameter, // ?
        Operator, // punctuation and operators
    };
    struct Token {
        Kind kind;
        QString text;
        bool is(const char *word) const; // a Word equal to word, without regard to case
        bool isOp(const char *op) const;
    };

    // The whole statement, or a criteria expression.
    static QString translate(const QString &jetSql);
    // The tokens of a Jet text (names and strings unquoted, dates as ISO text).
    static QList<Token> tokenize(const QString &jetSql);
    // The tokens of SQLite SQL ("double quotes" are names there, "#" is no date).
    static QList<Token> tokenizeSqlite(const QString &sqliteSql);
    // SQLite text of tokens.
    static QString render(const QList<Token> &tokens);
    // The tokens after translation, before rendering.
    static QList<Token> translateTokens(const QString &jetSql);

    // Currency columns hold whole 1/10000 units: number literals compared with one of the
    // named columns ("[Cost] > 2.5", "Cost Between 1 And 2") are scaled to those units.
    static void scaleCurrencyLiterals(QList<Token> &tokens, const QStringList &currencyColumns);

    // SQLite forms of a name and a text value.
    static QString quoteIdentifier(const QString &name);
    static QString quoteString(const QString &text);
    // A Jet Like pattern as an SQLite LIKE pattern with "\" as escape.
    static QString likePattern(const QString &jetPattern);
    // Installs the SQL functions translated texts may call (jet_like_pattern(p): a Like
    // pattern given at run time, e.g. as a parameter, in LIKE form).
    static void installFunctions(sqlite3 *db);
    // The ISO text of a Jet date literal body ("3/5/2006", "3/5/2006 14:05:00", "2006-03-05");
    // empty when it is no date.
    static QString isoDate(const QString &literalBody);
};
