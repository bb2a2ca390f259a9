/*
 * Builds a FormulaNode tree from the lexer's tokens by recursive descent, with one method per
 * precedence level, each calling the next stronger level for its operands. Methods walk the token
 * list with peek and take and join operands through makeBinary and adopt. Two limits are kept:
 * adopt bounds the depth of the tree being built, and Descent bounds the recursion of the parser
 * itself. Every error is thrown as a FormulaError carrying the offending token's position.
 */
#include "FormulaParser.h"

#include "FormulaError.h"

#include <QHash>
#include <algorithm>

using Kind = FormulaNode::Kind;
using TokenKind = FormulaToken::Kind;

// Functions of the language and how many arguments each takes.
static const QHash<QString, int> &functions()
{
    // Keys are lower case because parseCall lowers the name before the lookup; each count is
    // exactly how many arguments a call must have.
    static const QHash<QString, int> table = {
        { QStringLiteral("date"), 3 },
        { QStringLiteral("isnull"), 1 },
        { QStringLiteral("length"), 1 },
        { QStringLiteral("chr"), 1 },
        { QStringLiteral("totext"), 1 },
        { QStringLiteral("trim"), 1 },
        { QStringLiteral("uppercase"), 1 },
        { QStringLiteral("lowercase"), 1 },
    };
    return table;
}

std::unique_ptr<FormulaNode> FormulaParser::parse(const QString &text)
{
    FormulaParser parser(FormulaLexer::tokenize(text));
    // A formula with no tokens yields no tree rather than an error.
    if (parser.peek().kind == TokenKind::End)
        return nullptr;
    NodePtr root = parser.parseOr();
    // parseOr stops at the first token it cannot use, so anything left means the text was not one
    // expression, e.g. "1 2" or "1 = 2 = 3".
    if (parser.peek().kind != TokenKind::End)
        throw FormulaError(
            QStringLiteral("The remaining text does not appear to be part of the formula."),
            parser.peek().position);
    return root;
}

bool FormulaParser::isKeyword(const char *word) const
{
    // Keywords are identifier tokens matched without case, so AND, And and and are the same.
    return peek().kind == TokenKind::Identifier
        && peek().text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool FormulaParser::isOperator(const char *op) const
{
    return peek().kind == TokenKind::Operator && peek().text == QLatin1String(op);
}

void FormulaParser::expectOperator(const char *op, const QString &message)
{
    if (!isOperator(op))
        throw FormulaError(message, peek().position);
    take();
}

FormulaParser::NodePtr FormulaParser::makeNode(Kind kind, int position)
{
    auto node = std::make_unique<FormulaNode>();
    node->kind = kind;
    node->position = position;
    return node;
}

FormulaParser::NodePtr FormulaParser::makeBinary(
    Kind kind, const FormulaToken &op, NodePtr a, NodePtr b)
{
    NodePtr node = makeNode(kind, op.position);
    node->name = op.text;
    adopt(*node, std::move(a));
    adopt(*node, std::move(b));
    return node;
}

void FormulaParser::adopt(FormulaNode &parent, NodePtr child)
{
    // A child already MaxDepth deep would make the parent too deep: a child of depth 127 gives a
    // parent of 128, while a child of 128 is rejected. This bounds the recursion of evaluate.
    if (child->depth >= MaxDepth)
        tooDeep(parent.position);
    // Depth is the tallest child plus one, so a node without args keeps depth 1.
    parent.depth = std::max(parent.depth, child->depth + 1);
    parent.args.push_back(std::move(child));
}

void FormulaParser::tooDeep(int position)
{
    throw FormulaError(
        QStringLiteral("The formula is nested more than %1 levels deep.").arg(MaxDepth), position);
}

FormulaParser::Descent::Descent(FormulaParser &parser)
    : m_parser(parser)
{
    // The constructor undoes its own increment before throwing, because no destructor runs for an
    // object whose constructor did not finish.
    if (++m_parser.m_nesting > MaxDepth) {
        --m_parser.m_nesting;
        tooDeep(m_parser.peek().position);
    }
}

FormulaParser::NodePtr FormulaParser::parseOr()
{
    // Counted here because parentheses and call arguments re-enter parseOr without adding a node,
    // so "((((1))))" grows the stack but not the tree.
    const Descent descent(*this);
    NodePtr left = parseAnd();
    // Left-associative: a Or b Or c builds (a Or b) Or c.
    while (isKeyword("or")) {
        const FormulaToken op = take();
        left = makeBinary(Kind::Or, op, std::move(left), parseAnd());
    }
    return left;
}

FormulaParser::NodePtr FormulaParser::parseAnd()
{
    NodePtr left = parseNot();
    while (isKeyword("and")) {
        const FormulaToken op = take();
        left = makeBinary(Kind::And, op, std::move(left), parseNot());
    }
    return left;
}

FormulaParser::NodePtr FormulaParser::parseNot()
{
    // Not applies to a whole comparison, so Not 1 = 2 reads as Not (1 = 2).
    if (!isKeyword("not"))
        return parseComparison();
    // Not recurses into itself before adopt can check the depth, so a run of Nots is counted here.
    const Descent descent(*this);
    NodePtr node = makeNode(Kind::Not, take().position);
    adopt(*node, parseNot());
    return node;
}

FormulaParser::NodePtr FormulaParser::parseComparison()
{
    NodePtr left = parseAdditive();
    // At most one comparison is read per level; a second comparison operator is left to the caller
    // and ends as trailing text.
    static const char *const comparisons[] = { "=", "<>", "<", ">", "<=", ">=" };
    for (const char *op : comparisons) {
        if (isOperator(op)) {
            const FormulaToken token = take();
            return makeBinary(Kind::Compare, token, std::move(left), parseAdditive());
        }
    }
    if (isKeyword("like")) {
        const FormulaToken token = take();
        return makeBinary(Kind::Like, token, std::move(left), parseAdditive());
    }
    if (isKeyword("in")) {
        const FormulaToken token = take();
        // in ... to gives a node whose args are value, low and high in that order, as
        // evaluateInRange reads them.
        NodePtr node = makeBinary(Kind::InRange, token, std::move(left), parseAdditive());
        if (!isKeyword("to"))
            throw FormulaError(
                QStringLiteral("The keyword 'to' is expected here."), peek().position);
        take();
        adopt(*node, parseAdditive());
        return node;
    }
    return left;
}

FormulaParser::NodePtr FormulaParser::parseAdditive()
{
    NodePtr left = parseMultiplicative();
    // Left-associative: 1 - 2 - 3 is (1 - 2) - 3, which is -4.
    while (isOperator("+") || isOperator("-")) {
        const FormulaToken op = take();
        left = makeBinary(Kind::Arithmetic, op, std::move(left), parseMultiplicative());
    }
    return left;
}

FormulaParser::NodePtr FormulaParser::parseMultiplicative()
{
    NodePtr left = parseUnary();
    // Binds tighter than + and -, so 1 + 2 * 3 is 7.
    while (isOperator("*") || isOperator("/")) {
        const FormulaToken op = take();
        left = makeBinary(Kind::Arithmetic, op, std::move(left), parseUnary());
    }
    return left;
}

FormulaParser::NodePtr FormulaParser::parseUnary()
{
    // Unary minus binds tightest, so -2 * 3 is (-2) * 3; repeated minus signs nest Negate nodes,
    // which Descent counts.
    if (!isOperator("-"))
        return parsePrimary();
    const Descent descent(*this);
    NodePtr node = makeNode(Kind::Negate, take().position);
    adopt(*node, parseUnary());
    return node;
}

FormulaParser::NodePtr FormulaParser::parsePrimary()
{
    // The token is consumed before its kind is checked, and every error below reports that token's
    // position.
    const FormulaToken token = take();
    switch (token.kind) {
    case TokenKind::Number:
    case TokenKind::String: {
        NodePtr node = makeNode(Kind::Literal, token.position);
        node->literal = token.kind == TokenKind::Number ? FormulaValue::fromNumber(token.number)
                                                        : FormulaValue::fromString(token.text);
        return node;
    }
    case TokenKind::Field: {
        NodePtr node = makeNode(Kind::Field, token.position);
        node->name = token.table;
        node->field = token.field;
        return node;
    }
    case TokenKind::FormulaRef: {
        NodePtr node = makeNode(Kind::FormulaRef, token.position);
        node->name = token.text;
        return node;
    }
    case TokenKind::Identifier:
        if (token.text.compare(u"true", Qt::CaseInsensitive) == 0
            || token.text.compare(u"false", Qt::CaseInsensitive) == 0) {
            NodePtr node = makeNode(Kind::Literal, token.position);
            // Both spellings have already matched, so the length tells them apart: 4 for True, 5
            // for False.
            node->literal = FormulaValue::fromBool(token.text.size() == 4);
            return node;
        }
        return parseCall(token);
    case TokenKind::Operator:
        if (token.text == u"(") {
            // The expression in parentheses is returned with no node of its own; its recursion is
            // counted by the Descent in parseOr.
            NodePtr inner = parseOr();
            expectOperator(")", QStringLiteral("The ')' is missing."));
            return inner;
        }
        break;
    case TokenKind::End:
        throw FormulaError(
            QStringLiteral("The formula ends where a value is expected."), token.position);
    }
    // Reached for an operator other than '(', such as ')' or '*', where a value should start.
    throw FormulaError(
        QStringLiteral("A number, string, date, field or '(' is expected here."), token.position);
}

FormulaParser::NodePtr FormulaParser::parseCall(const FormulaToken &name)
{
    // Stored in lower case, so evaluateCall matches names such as "isnull" whatever case the
    // formula used.
    const QString function = name.text.toLower();
    const auto arity = functions().constFind(function);
    if (arity == functions().cend())
        throw FormulaError(
            QStringLiteral("The name '%1' is not known.").arg(name.text), name.position);
    NodePtr node = makeNode(Kind::Call, name.position);
    node->name = function;
    expectOperator("(", QStringLiteral("A '(' is expected after %1.").arg(name.text));
    // Exactly the table's count of arguments, separated by commas, each a full expression;
    // Length(1, 2) therefore fails at the ',' where ')' is expected.
    for (int i = 0; i < *arity; ++i) {
        if (i > 0)
            expectOperator(",",
                QStringLiteral("%1 takes %2 arguments: a ',' is expected here.")
                    .arg(name.text)
                    .arg(*arity));
        adopt(*node, parseOr());
    }
    expectOperator(")", QStringLiteral("The ')' is missing."));
    return node;
}
