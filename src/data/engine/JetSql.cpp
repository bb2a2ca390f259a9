/*
 * Translates the program's Jet SQL into SQLite SQL in three passes: tokenizeDialect cuts the text
 * into typed tokens, a Translator rewrites the Jet-only forms token by token, and render quotes
 * names and values back into text. The Translator tracks two things as it goes: how deep the
 * parentheses are, and whether it is inside an UPDATE's SET list. IsNull arguments and Like
 * patterns are translated by nested Translators whose level is bounded by MaxDepth. A Like pattern
 * known only at run time is converted by the jet_like_pattern SQL function, so installFunctions
 * must have run on the connection before such text executes.
 */
#include "JetSql.h"

#include "Clock.h"
#include "DbError.h"
#include "ValueCodec.h"

#include <QDate>
#include <QRegularExpression>
#include <sqlcipher/sqlite3.h>

using Token = JetSql::Token;
using Kind = JetSql::Kind;

// Only Word tokens match, so a quoted name such as [Null] is never taken for the keyword.
bool JetSql::Token::is(const char *word) const
{
    return kind == Kind::Word && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// Unlike is(), the comparison is exact and case-sensitive.
bool JetSql::Token::isOp(const char *op) const
{
    return kind == Kind::Operator && text == QLatin1String(op);
}

namespace
{
[[noreturn]] void syntaxError(const QString &text)
{
    throw DbError::of(DbError::QuerySyntax, text);
}

// Reads a quoted run that ends with close; a doubled close stands for itself when allowed.
QString readQuoted(const QString &s, int &i, QChar close, bool doubling)
{
    // On entry i is on the opening character, which the loop skips. On return i is one past the
    // closing character, so the tokenizer carries on from there.
    QString out;
    for (++i; i < s.size(); ++i) {
        if (s.at(i) == close) {
            // With doubling on, the text 'it''s' yields it's.
            if (doubling && i + 1 < s.size() && s.at(i + 1) == close) {
                out += close;
                ++i;
                continue;
            }
            ++i;
            return out;
        }
        out += s.at(i);
    }
    // Reached only when the closing character never comes, so an unterminated string, name or date
    // rejects the whole text.
    syntaxError(s);
}

bool isWordStart(QChar c)
{
    // Digits and "$" may continue a word but never start one, so "2x" is a number followed by a
    // word.
    return c.isLetter() || c == QLatin1Char('_');
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Consumes digits and dots, then an exponent only if a digit follows the "e" and its optional
// sign. So "1e5" is one token, while in "1e" the "e" is left to start a word.
QString readNumber(const QString &s, int &i)
{
    const int start = i;
    while (i < s.size() && (s.at(i).isDigit() || s.at(i) == QLatin1Char('.')))
        ++i;
    if (i < s.size() && (s.at(i) == QLatin1Char('e') || s.at(i) == QLatin1Char('E'))) {
        int j = i + 1;
        if (j < s.size() && (s.at(j) == QLatin1Char('+') || s.at(j) == QLatin1Char('-')))
            ++j;
        if (j < s.size() && s.at(j).isDigit()) {
            i = j;
            while (i < s.size() && s.at(i).isDigit())
                ++i;
        }
    }
    return s.mid(start, i - start);
}

QString readOperator(const QString &s, int &i)
{
    // The two-character operators are tried first, so "<=" is never split into "<" and "=".
    static const char *pairs[] = { "<>", "<=", ">=", "!=", "||", "==" };
    for (const char *p : pairs) {
        if (s.mid(i, 2) == QLatin1String(p)) {
            i += 2;
            return QString::fromLatin1(p);
        }
    }
    static const QString singles = QStringLiteral("=<>+-*/&(),;.!%^\\");
    // Any character not listed here, such as "@", rejects the whole text.
    if (!singles.contains(s.at(i)))
        syntaxError(s);
    return QString(s.at(i++));
}

int skipSpace(const QList<Token> &t, int i)
{
    // Answers t.size() when nothing but spaces remains.
    while (i < t.size() && t.at(i).kind == Kind::Space)
        ++i;
    return i;
}

// Index of the ")" that closes the "(" at open; -1 when unbalanced.
int matchingParen(const QList<Token> &t, int open)
{
    // open must index a "(". Nested pairs raise and lower depth, so in "(a(b))" the match for
    // index 0 is index 5.
    int depth = 0;
    for (int i = open; i < t.size(); ++i) {
        if (t.at(i).isOp("("))
            ++depth;
        else if (t.at(i).isOp(")") && --depth == 0)
            return i;
    }
    return -1;
}

Token op(const char *text)
{
    return Token { Kind::Operator, QString::fromLatin1(text) };
}

Token word(const QString &text)
{
    return Token { Kind::Word, text };
}

Token space()
{
    return Token { Kind::Space, QStringLiteral(" ") };
}

// The keys are lower case and lookups lower the word first, so "UCase", "UCASE" and "ucase" all
// become upper.
const QHash<QString, QString> &renamedFunctions()
{
    static const QHash<QString, QString> names = {
        { QStringLiteral("ucase"), QStringLiteral("upper") },
        { QStringLiteral("lcase"), QStringLiteral("lower") },
        { QStringLiteral("len"), QStringLiteral("length") },
        { QStringLiteral("nz"), QStringLiteral("ifnull") },
        { QStringLiteral("mid"), QStringLiteral("substr") },
    };
    return names;
}

[[noreturn]] void tooDeep()
{
    throw DbError(DbError::QuerySyntax,
        QStringLiteral("The query is nested more than %1 levels deep.").arg(JetSql::MaxDepth));
}

// Runs one translation pass over a token list. It builds new tokens rather than editing the input,
// and a fresh instance handles each IsNull argument or parenthesised Like pattern with level one
// higher.
class Translator
{
public:
    // level: how many translations enclose this one (IsNull arguments, Like patterns).
    explicit Translator(const QString &source, int level = 0)
        : m_source(source)
        , m_level(level)
    {
        // Checking the level at construction bounds the recursion that nested IsNull and Like
        // calls would otherwise have.
        if (m_level > JetSql::MaxDepth)
            tooDeep();
    }

    QList<Token> run(const QList<Token> &in)
    {
        QList<Token> out;
        // step answers the last index it consumed, and the loop's ++ moves past it.
        for (int i = 0; i < in.size(); ++i)
            i = step(in, i, out);
        // "SELECT 1; " becomes "SELECT 1": trailing spaces and every trailing ";" are dropped.
        while (!out.isEmpty() && (out.last().kind == Kind::Space || out.last().isOp(";")))
            out.removeLast();
        // Checks balance on the output: a ")" before its "(" or an unclosed "(" is a syntax error.
        // The parentheses that isNullCall adds always come in pairs.
        int depth = 0;
        for (const auto &t : out) {
            depth += t.isOp("(") ? 1 : t.isOp(")") ? -1 : 0;
            if (depth < 0)
                syntaxError(m_source);
        }
        if (depth != 0)
            syntaxError(m_source);
        return out;
    }

private:
    // Translates the token at i (and what it consumes); answers the last index consumed.
    int step(const QList<Token> &in, int i, QList<Token> &out)
    {
        const Token &t = in.at(i);
        // Spaces are skipped here, so "Len (x)" still counts as a call. The qualified test below
        // looks only at direct neighbours, so "t.True" and "True.x" are qualified.
        const int next = skipSpace(in, i + 1);
        const bool call = next < in.size() && in.at(next).isOp("(");
        const bool qualified
            = (i > 0 && in.at(i - 1).isOp(".")) || (i + 1 < in.size() && in.at(i + 1).isOp("."));
        // Tokens consumed by isNullCall or a parenthesised Like never reach this, and neither do
        // their parentheses, so the open and close are skipped together and m_depth stays
        // balanced.
        followClauses(t);
        if (t.kind == Kind::Date) {
            // Becoming a String token makes render quote the ISO date as 'yyyy-mm-dd'.
            out.append(Token { Kind::String, t.text });
        } else if ((t.isOp("=") || t.isOp("<>")) && next < in.size() && in.at(next).is("Null")
            && !inAssignments()) {
            // In a condition nothing equals Null, so "x = Null" can only mean "x Is Null".
            out.append(word(t.isOp("=") ? QStringLiteral("IS") : QStringLiteral("IS NOT")));
            out.append(space());
            out.append(word(QStringLiteral("NULL")));
            // Answering next consumes the Null token as well, so "WHERE x <> Null" becomes "WHERE
            // x IS NOT NULL".
            return next;
        } else if (t.isOp("&")) {
            out.append(op("||"));
        } else if (t.isOp("!")) {
            // The "!" between a name and its member becomes ".", as the "." it stands for.
            out.append(op("."));
        } else if ((t.is("True") || t.is("False")) && !qualified && !call) {
            out.append(
                Token { Kind::Number, t.is("True") ? QStringLiteral("1") : QStringLiteral("0") });
        } else if (t.is("Mod") && !qualified) {
            out.append(op("%"));
        } else if (t.is("DISTINCTROW")) {
            out.append(word(QStringLiteral("DISTINCT")));
        } else if (call && !qualified && t.is("IsNull")) {
            // The "(" at next and everything up to its match are consumed by isNullCall.
            return isNullCall(in, next, out);
        } else if (call && !qualified && (t.is("Date") || t.is("Now"))) {
            // The clock is read at translation time, so the text carries a fixed literal rather
            // than a call SQLite would evaluate.
            return clockCall(in, t, next, out);
        } else if (call && !qualified && t.kind == Kind::Word
            && renamedFunctions().contains(t.text.toLower())) {
            // Only the name changes; the argument tokens that follow are translated by later
            // steps.
            out.append(word(renamedFunctions().value(t.text.toLower())));
        } else if (t.is("Like")) {
            return like(in, i, out);
        } else {
            out.append(t);
        }
        return i;
    }

    // Keeps track of the parentheses and of the assignments of an UPDATE's SET, which run
    // until the WHERE at their own level.
    void followClauses(const Token &t)
    {
        if (t.isOp("(")) {
            if (++m_depth > JetSql::MaxDepth)
                tooDeep();
        } else if (t.isOp(")"))
            --m_depth;
        else if (t.is("SET"))
            m_setDepth = m_depth;
        else if (t.is("WHERE") && m_depth == m_setDepth)
            m_setDepth = -1;
    }
    // In "SET a = (b = Null)" the inner comparison is one level deeper than SET, so it is treated
    // as a condition.
    bool inAssignments() const { return m_setDepth >= 0 && m_depth == m_setDepth; }

    // open indexes the "(" after IsNull. "IsNull(a & b)" becomes "((a || b) IS NULL)", and the
    // outer loop resumes after the matching ")".
    int isNullCall(const QList<Token> &in, int open, QList<Token> &out)
    {
        const int close = matchingParen(in, open);
        if (close < 0)
            syntaxError(m_source);
        out.append(op("("));
        out.append(op("("));
        out.append(Translator(m_source, m_level + 1).run(in.mid(open + 1, close - open - 1)));
        out.append(op(")"));
        out.append(space());
        out.append(word(QStringLiteral("IS")));
        out.append(space());
        out.append(word(QStringLiteral("NULL")));
        out.append(op(")"));
        return close;
    }

    int clockCall(const QList<Token> &in, const Token &t, int open, QList<Token> &out)
    {
        // Only empty parentheses, spaces allowed, are accepted; "Date(1)" is a syntax error.
        const int close = skipSpace(in, open + 1);
        if (close >= in.size() || !in.at(close).isOp(")"))
            syntaxError(m_source);
        const QString value = t.is("Date")
            ? Clock::today().toString(Qt::ISODate)
            : Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        out.append(Token { Kind::String, value });
        return close;
    }

    // x Like 'a*' → x LIKE 'a%' ESCAPE '\'; a pattern given at run time is converted then.
    int like(const QList<Token> &in, int i, QList<Token> &out)
    {
        // The spaces between Like and its pattern are dropped, and one synthetic space takes their
        // place.
        const int p = skipSpace(in, i + 1);
        if (p >= in.size())
            syntaxError(m_source);
        out.append(word(QStringLiteral("LIKE")));
        out.append(space());
        const Token &pattern = in.at(p);
        int last = p;
        if (pattern.kind == Kind::String) {
            out.append(Token { Kind::String, JetSql::likePattern(pattern.text) });
        } else {
            QList<Token> arg;
            if (pattern.isOp("(")) {
                last = matchingParen(in, p);
                if (last < 0)
                    syntaxError(m_source);
                // The slice includes both parentheses, so the wrapped argument keeps them.
                arg = Translator(m_source, m_level + 1).run(in.mid(p, last - p + 1));
            } else {
                // The pattern is one token, which may itself start a Like.
                if (++m_level > JetSql::MaxDepth)
                    tooDeep();
                last = step(in, p, arg);
                --m_level;
            }
            out.append(word(QStringLiteral("jet_like_pattern")));
            out.append(op("("));
            out.append(arg);
            out.append(op(")"));
        }
        out.append(space());
        out.append(word(QStringLiteral("ESCAPE")));
        out.append(space());
        out.append(Token { Kind::String, QStringLiteral("\\") });
        return last;
    }

    QString m_source;
    int m_level;
    int m_depth = 0; // parentheses open at the token in hand
    int m_setDepth = -1; // the level of an UPDATE's SET while its assignments run
};

void likePatternFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // A NULL pattern gives NULL, so the LIKE answers NULL just as it would with a plain NULL
    // pattern.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString p
        = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])));
    const QByteArray out = JetSql::likePattern(p).toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes before out is destroyed at return.
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}
} // namespace

static QList<Token> tokenizeDialect(const QString &s, bool sqlite);

QList<Token> JetSql::tokenize(const QString &s)
{
    return tokenizeDialect(s, false);
}

QList<Token> JetSql::tokenizeSqlite(const QString &s)
{
    return tokenizeDialect(s, true);
}

// The two dialects differ in three places. In SQLite mode, comments become spaces, double quotes
// delimit names and "#" is an operator. In Jet mode, double quotes delimit strings and #...# is a
// date. Each run of blanks becomes a single Space token.
static QList<Token> tokenizeDialect(const QString &s, bool sqlite)
{
    QList<Token> tokens;
    int i = 0;
    while (i < s.size()) {
        const QChar c = s.at(i);
        if (sqlite && s.mid(i, 2) == QLatin1String("--")) {
            while (i < s.size() && s.at(i) != QLatin1Char('\n'))
                ++i;
            tokens.append(space());
        } else if (sqlite && s.mid(i, 2) == QLatin1String("/*")) {
            const int end = s.indexOf(QLatin1String("*/"), i + 2);
            // An unterminated block comment swallows the rest of the text.
            i = end < 0 ? int(s.size()) : end + 2;
            tokens.append(space());
        } else if (c.isSpace()) {
            while (i < s.size() && s.at(i).isSpace())
                ++i;
            tokens.append(space());
        } else if (c == QLatin1Char('[')) {
            // A bracketed name ends at its first "]"; there is no doubling inside brackets.
            tokens.append(Token { Kind::Identifier, readQuoted(s, i, QLatin1Char(']'), false) });
        } else if (c == QLatin1Char('`')) {
            tokens.append(Token { Kind::Identifier, readQuoted(s, i, QLatin1Char('`'), true) });
        } else if (sqlite && c == QLatin1Char('"')) {
            tokens.append(Token { Kind::Identifier, readQuoted(s, i, c, true) });
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            tokens.append(Token { Kind::String, readQuoted(s, i, c, true) });
        } else if (c == QLatin1Char('#') && !sqlite) {
            // "# 3/5/2006 #" is trimmed and gives the Date token "2006-03-05". A body isoDate
            // rejects is a syntax error.
            const QString iso
                = JetSql::isoDate(readQuoted(s, i, QLatin1Char('#'), false).trimmed());
            if (iso.isEmpty())
                syntaxError(s);
            tokens.append(Token { Kind::Date, iso });
        } else if (c.isDigit()
            || (c == QLatin1Char('.') && i + 1 < s.size() && s.at(i + 1).isDigit())) {
            tokens.append(Token { Kind::Number, readNumber(s, i) });
        } else if (isWordStart(c)) {
            const int start = i;
            while (i < s.size() && isWordChar(s.at(i)))
                ++i;
            tokens.append(word(s.mid(start, i - start)));
        } else if (c == QLatin1Char('?')) {
            tokens.append(Token { Kind::Parameter, QStringLiteral("?") });
            ++i;
        } else {
            tokens.append(Token { Kind::Operator, readOperator(s, i) });
        }
    }
    return tokens;
}

QList<Token> JetSql::translateTokens(const QString &jetSql)
{
    return Translator(jetSql).run(tokenize(jetSql));
}

QString JetSql::translate(const QString &jetSql)
{
    return render(translateTokens(jetSql));
}

QString JetSql::render(const QList<Token> &tokens)
{
    QString out;
    for (const auto &t : tokens) {
        switch (t.kind) {
        // Identifiers are re-quoted with double quotes and strings and dates with single quotes.
        // Words, numbers, operators, spaces and "?" are emitted as their text.
        case Kind::Identifier:
            out += quoteIdentifier(t.text);
            break;
        case Kind::String:
        case Kind::Date:
            out += quoteString(t.text);
            break;
        default:
            out += t.text;
        }
    }
    return out;
}

QString JetSql::quoteIdentifier(const QString &name)
{
    QString n = name;
    // An embedded quote is doubled, so a"b becomes "a""b".
    return QLatin1Char('"') + n.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString JetSql::quoteString(const QString &text)
{
    QString t = text;
    // O'Brien becomes 'O''Brien'.
    return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QLatin1String("''"))
        + QLatin1Char('\'');
}

// "*" any run, "?" one character, "[x]" the character x itself; "%", "_" and "\" are escaped.
// A "#" is taken as itself, and a character list "[a-z]" as any one character.
QString JetSql::likePattern(const QString &jetPattern)
{
    QString out;
    const auto literal = [&out](QChar c) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    };
    for (int i = 0; i < jetPattern.size(); ++i) {
        const QChar c = jetPattern.at(i);
        if (c == QLatin1Char('*')) {
            out += QLatin1Char('%');
        } else if (c == QLatin1Char('?')) {
            out += QLatin1Char('_');
        } else if (c == QLatin1Char('[')) {
            // The search starts at i + 2 so that "[]]" stands for "]". "[*]x?" gives "*x_", and a
            // "[" with no "]" after it is literal.
            const int close = jetPattern.indexOf(QLatin1Char(']'), i + 2);
            if (close == i + 2) {
                literal(jetPattern.at(i + 1));
                i = close;
            } else if (close > i + 2) {
                // A list such as "[a-z]" or "[abc]" turns into "_", which matches any one
                // character, not just the listed ones.
                out += QLatin1Char('_');
                i = close;
            } else {
                literal(c);
            }
        } else {
            literal(c);
        }
    }
    return out;
}

void JetSql::installFunctions(sqlite3 *db)
{
    // Registers the function on this one connection only, so every connection that runs translated
    // text needs its own call.
    sqlite3_create_function_v2(db, "jet_like_pattern", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
        nullptr, likePatternFunction, nullptr, nullptr, nullptr);
}

QString JetSql::isoDate(const QString &body)
{
    static const QRegularExpression us(QStringLiteral(
        "^(\\d{1,2})/(\\d{1,2})/"
        "(\\d{2}|\\d{4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*([AaPp][Mm])?)?$"));
    static const QRegularExpression iso(QStringLiteral(
        "^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T](\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    // The m/d/y form is tried first and the ISO form second; both put the time in groups 4 to 6.
    auto m = us.match(body);
    int y = 0, mo = 0, d = 0;
    if (m.hasMatch()) {
        mo = m.captured(1).toInt();
        d = m.captured(2).toInt();
        y = m.captured(3).toInt();
        if (m.captured(3).size() == 2)
            y += y < 30 ? 2000 : 1900;
    } else {
        m = iso.match(body);
        if (!m.hasMatch())
            return QString();
        y = m.captured(1).toInt();
        mo = m.captured(2).toInt();
        d = m.captured(3).toInt();
    }
    const QDate date(y, mo, d);
    // Days out of range, as in "2/30/2006", make the date invalid, and the answer is empty.
    if (!date.isValid())
        return QString();
    if (m.captured(4).isEmpty())
        return date.toString(Qt::ISODate);
    int h = m.captured(4).toInt();
    // Only the m/d/y form has a seventh group for AM or PM.
    const QString ampm = m.lastCapturedIndex() >= 7 ? m.captured(7).toLower() : QString();
    // "3/5/2006 2:05 PM" gives 2006-03-05 14:05:00, and 12 AM becomes hour 0. Missing seconds read
    // as 0, and an hour such as 25 makes the time invalid.
    if (ampm == QLatin1String("pm") && h < 12)
        h += 12;
    if (ampm == QLatin1String("am") && h == 12)
        h = 0;
    const QTime time(h, m.captured(5).toInt(), m.captured(6).toInt());
    if (!time.isValid())
        return QString();
    return date.toString(Qt::ISODate) + QLatin1Char(' ')
        + time.toString(QStringLiteral("HH:mm:ss"));
}

namespace
{
bool isComparison(const Token &t)
{
    static const char *ops[] = { "=", "<>", "!=", "<", ">", "<=", ">=" };
    for (const char *op : ops)
        if (t.isOp(op))
            return true;
    // BETWEEN and AND count as comparisons so that the walk back from a number can reach a
    // Between's column. Any AND, including a logical one, passes this test.
    return t.is("BETWEEN") || t.is("AND");
}

int solidBefore(const QList<Token> &t, int i)
{
    // Answers the nearest index before i that is not a space, or -1 at the start.
    for (--i; i >= 0; --i)
        if (t.at(i).kind != Kind::Space)
            return i;
    return -1;
}

int solidAfter(const QList<Token> &t, int i)
{
    // Answers the nearest index after i that is not a space, or -1 at the end.
    for (++i; i < t.size(); ++i)
        if (t.at(i).kind != Kind::Space)
            return i;
    return -1;
}
} // namespace

void JetSql::scaleCurrencyLiterals(QList<Token> &tokens, const QStringList &currencyColumns)
{
    if (currencyColumns.isEmpty())
        return;
    const auto isCurrency = [&](int i) {
        if (i < 0 || (tokens.at(i).kind != Kind::Word && tokens.at(i).kind != Kind::Identifier))
            return false;
        return currencyColumns.contains(tokens.at(i).text, Qt::CaseInsensitive);
    };
    // Each number is checked in two directions. Looking back handles "[Cost] > 2.5", and for "Cost
    // Between 1 And 2" the 1 is reached through BETWEEN and the 2 through AND. Looking forward
    // handles "2.5 < t.Cost".
    for (int i = 0; i < tokens.size(); ++i) {
        if (tokens.at(i).kind != Kind::Number)
            continue;
        // Walk back over a sign, then over comparison words (Between x And y) to the column.
        int op = solidBefore(tokens, i);
        // The sign is stepped over and left in place, so in "Cost > -2" only the 2 is scaled.
        if (op >= 0 && (tokens.at(op).isOp("-") || tokens.at(op).isOp("+")))
            op = solidBefore(tokens, op);
        bool scale = false;
        if (op >= 0 && isComparison(tokens.at(op))) {
            int col = solidBefore(tokens, op);
            if (tokens.at(op).is("AND")) {
                // "c Between n And m": the column stands before Between.
                const int low = col;
                const int between = solidBefore(tokens, low);
                col = between >= 0 && tokens.at(between).is("BETWEEN")
                    ? solidBefore(tokens, between)
                    : -1;
            }
            scale = isCurrency(col);
        }
        const int after = solidAfter(tokens, i);
        // AND and BETWEEN are excluded here because the column never follows them.
        if (!scale && after >= 0 && isComparison(tokens.at(after)) && !tokens.at(after).is("AND")
            && !tokens.at(after).is("BETWEEN")) {
            int col = solidAfter(tokens, after);
            const int dot = col < 0 ? -1 : solidAfter(tokens, col);
            if (dot >= 0 && tokens.at(dot).isOp("."))
                col = solidAfter(tokens, dot); // table.column
            scale = isCurrency(col);
        }
        if (!scale)
            continue;
        // A literal that parseCurrency rejects keeps its text.
        if (const auto units = ValueCodec::parseCurrency(tokens.at(i).text))
            tokens[i].text = QString::number(*units);
    }
}
