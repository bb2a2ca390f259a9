/*
 * Splits formula text into tokens, each with its 0-based start position, ending with an End token.
 * next skips whitespace and dispatches on the first character to a reader for braced names, quoted
 * strings, numbers, identifiers or operators. Each reader advances m_pos past what it reads.
 * Malformed text throws FormulaError at the offending position.
 */
#include "FormulaLexer.h"

#include "FormulaError.h"

QList<FormulaToken> FormulaLexer::tokenize(const QString &text)
{
    FormulaLexer lexer(text);
    QList<FormulaToken> tokens;
    // The loop runs at least once, so even empty text yields one End token.
    do {
        tokens.append(lexer.next());
    } while (tokens.last().kind != FormulaToken::Kind::End);
    return tokens;
}

FormulaToken FormulaLexer::next()
{
    while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
        ++m_pos;
    if (m_pos >= m_text.size()) {
        FormulaToken end;
        end.position = m_pos;
        return end;
    }
    const QChar c = m_text.at(m_pos);
    if (c == u'{')
        return readBraced();
    if (c == u'\'' || c == u'"')
        return readString();
    // A dot followed by a digit starts a number, so ".5" is read.
    if (c.isDigit() || (c == u'.' && m_pos + 1 < m_text.size() && m_text.at(m_pos + 1).isDigit()))
        return readNumber();
    if (c.isLetter() || c == u'_')
        return readIdentifier();
    return readOperator();
}

FormulaToken FormulaLexer::readBraced()
{
    FormulaToken token;
    token.position = m_pos;
    // The first '}' closes the name; braces do not nest.
    const int close = m_text.indexOf(u'}', m_pos);
    if (close < 0)
        throw FormulaError(QStringLiteral("The field name is not closed with '}'."), m_pos);
    const QString inner = m_text.mid(m_pos + 1, close - m_pos - 1);
    m_pos = close + 1;
    if (inner.startsWith(u'@')) {
        token.kind = FormulaToken::Kind::FormulaRef;
        // The name after '@' is kept as written; it is trimmed only for the blank test.
        token.text = inner.mid(1);
        if (token.text.trimmed().isEmpty())
            throw FormulaError(
                QStringLiteral("A formula name is expected after '{@'."), token.position);
        return token;
    }
    // The first dot splits table from field: "{A.B.C}" gives table A and field "B.C"; "{.F}" and
    // "{T.}" are rejected.
    const int dot = inner.indexOf(u'.');
    if (dot <= 0 || dot == inner.size() - 1)
        throw FormulaError(
            QStringLiteral("A field name of the form {Table.Field} is expected."), token.position);
    token.kind = FormulaToken::Kind::Field;
    token.table = inner.left(dot);
    token.field = inner.mid(dot + 1);
    return token;
}

FormulaToken FormulaLexer::readString()
{
    FormulaToken token;
    token.kind = FormulaToken::Kind::String;
    token.position = m_pos;
    // Either quote mark opens a string, and only the same mark closes it; a doubled mark inside is
    // one literal mark, so 'it''s' reads as it's.
    const QChar quote = m_text.at(m_pos++);
    for (;;) {
        if (m_pos >= m_text.size())
            throw FormulaError(
                QStringLiteral("The string is missing its closing quote."), token.position);
        const QChar c = m_text.at(m_pos++);
        if (c != quote) {
            token.text.append(c);
            continue;
        }
        if (m_pos < m_text.size() && m_text.at(m_pos) == quote) {
            token.text.append(quote);
            ++m_pos;
            continue;
        }
        return token;
    }
}

FormulaToken FormulaLexer::readNumber()
{
    FormulaToken token;
    token.kind = FormulaToken::Kind::Number;
    token.position = m_pos;
    const int start = m_pos;
    while (m_pos < m_text.size() && (m_text.at(m_pos).isDigit() || m_text.at(m_pos) == u'.'))
        ++m_pos;
    bool ok = false;
    token.number = m_text.mid(start, m_pos - start).toDouble(&ok);
    if (!ok)
        throw FormulaError(QStringLiteral("This is not a valid number."), start);
    return token;
}

FormulaToken FormulaLexer::readIdentifier()
{
    FormulaToken token;
    token.kind = FormulaToken::Kind::Identifier;
    token.position = m_pos;
    const int start = m_pos;
    // Keywords are not told apart here; every word is an Identifier.
    while (
        m_pos < m_text.size() && (m_text.at(m_pos).isLetterOrNumber() || m_text.at(m_pos) == u'_'))
        ++m_pos;
    token.text = m_text.mid(start, m_pos - start);
    return token;
}

FormulaToken FormulaLexer::readOperator()
{
    // The two-character operators come before their one-character prefixes, so "<=" is not read as
    // "<" then "=".
    static const QStringList operators = { QStringLiteral("<="), QStringLiteral(">="),
        QStringLiteral("<>"), QStringLiteral("="), QStringLiteral("<"), QStringLiteral(">"),
        QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*"), QStringLiteral("/"),
        QStringLiteral("("), QStringLiteral(")"), QStringLiteral(",") };
    FormulaToken token;
    token.kind = FormulaToken::Kind::Operator;
    token.position = m_pos;
    for (const QString &op : operators) {
        if (QStringView(m_text).mid(m_pos).startsWith(op)) {
            token.text = op;
            m_pos += op.size();
            return token;
        }
    }
    // Any character no operator starts with is an error at its own position.
    throw FormulaError(
        QStringLiteral("The character '%1' is not understood here.").arg(m_text.at(m_pos)), m_pos);
}
