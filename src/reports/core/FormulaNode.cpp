/*
 * Evaluates a parsed formula tree against one row. evaluate dispatches on the node's kind: leaves
 * read a literal, a bound field slot or another formula through the FormulaScope, and inner nodes
 * evaluate their args first and then combine them. A null operand generally makes the result null
 * rather than an error; IsNull and the deciding operands of And/Or are the exceptions. Type errors
 * are thrown as FormulaError at the position of the node or argument that is wrong, so the message
 * can point into the formula text.
 */
#include "FormulaNode.h"

#include "FormulaError.h"
#include "WildcardMatch.h"

#include <cmath>

void FormulaNode::fail(const QString &message) const
{
    throw FormulaError(message, position);
}

FormulaValue FormulaNode::evaluate(const FormulaScope &scope) const
{
    switch (kind) {
    case Kind::Literal:
        return literal;
    case Kind::Field:
        return scope.field(slot);
    case Kind::FormulaRef:
        return scope.formula(name, position);
    // Not and Negate pass a null operand through as null; only an operand of the wrong type is an
    // error.
    case Kind::Not: {
        const FormulaValue v = args[0]->evaluate(scope);
        if (v.isNull())
            return {};
        if (v.type() != FormulaValue::Type::Bool)
            fail(QStringLiteral("A Boolean is required here."));
        return FormulaValue::fromBool(!v.toBool());
    }
    case Kind::Negate: {
        const FormulaValue v = args[0]->evaluate(scope);
        if (v.isNull())
            return {};
        if (v.type() != FormulaValue::Type::Number)
            fail(QStringLiteral("A number is required here."));
        return FormulaValue::fromNumber(-v.toNumber());
    }
    case Kind::And:
    case Kind::Or:
        return evaluateLogic(scope);
    case Kind::Compare:
        return evaluateCompare(scope);
    case Kind::Like:
        return evaluateLike(scope);
    case Kind::InRange:
        return evaluateInRange(scope);
    case Kind::Arithmetic:
        return evaluateArithmetic(scope);
    case Kind::Call:
        return evaluateCall(scope);
    }
    return {};
}

// Three-valued: false AND anything is false, true OR anything is true, otherwise a null
// operand makes the result null.
FormulaValue FormulaNode::evaluateLogic(const FormulaScope &scope) const
{
    // isAnd is also the deciding value: for And a false operand decides the result, for Or a true
    // one.
    const bool isAnd = kind == Kind::And;
    bool sawNull = false;
    for (const auto &arg : args) {
        const FormulaValue v = arg->evaluate(scope);
        if (v.isNull()) {
            sawNull = true;
            continue;
        }
        if (v.type() != FormulaValue::Type::Bool)
            arg->fail(QStringLiteral("A Boolean is required here."));
        // Stops at the first deciding operand, so later operands are never evaluated and cannot
        // raise errors, e.g. False And (1/0 > 1) is False.
        if (v.toBool() != isAnd)
            return FormulaValue::fromBool(!isAnd);
    }
    // No operand decided the result: Null And True is null, while True And True is True.
    return sawNull ? FormulaValue() : FormulaValue::fromBool(isAnd);
}

// Turns an incomparable pair into an error at the comparing node; when it returns, the optional
// always holds a value, which callers dereference.
static std::optional<int> compareOrFail(
    const FormulaNode &node, const FormulaValue &a, const FormulaValue &b)
{
    const std::optional<int> order = FormulaValue::compare(a, b);
    if (!order)
        throw FormulaError(
            QStringLiteral("A %1 cannot be compared with a %2.")
                .arg(FormulaValue::typeName(a.type()), FormulaValue::typeName(b.type())),
            node.position);
    return order;
}

FormulaValue FormulaNode::evaluateCompare(const FormulaScope &scope) const
{
    const FormulaValue a = args[0]->evaluate(scope);
    const FormulaValue b = args[1]->evaluate(scope);
    // A null on either side makes the comparison null, rather than ordering nulls first as compare
    // would.
    if (a.isNull() || b.isNull())
        return {};
    const int order = *compareOrFail(*this, a, b);
    // name holds one of the six operators the parser accepts, so the final fall-through is '>='.
    // Text compares without case, so 'abc' = 'ABC' is True.
    if (name == u"=")
        return FormulaValue::fromBool(order == 0);
    if (name == u"<>")
        return FormulaValue::fromBool(order != 0);
    if (name == u"<")
        return FormulaValue::fromBool(order < 0);
    if (name == u">")
        return FormulaValue::fromBool(order > 0);
    if (name == u"<=")
        return FormulaValue::fromBool(order <= 0);
    return FormulaValue::fromBool(order >= 0);
}

FormulaValue FormulaNode::evaluateLike(const FormulaScope &scope) const
{
    const FormulaValue text = args[0]->evaluate(scope);
    const FormulaValue pattern = args[1]->evaluate(scope);
    if (text.isNull() || pattern.isNull())
        return {};
    if (text.type() != FormulaValue::Type::String || pattern.type() != FormulaValue::Type::String)
        fail(QStringLiteral("Like needs a string on both sides."));
    return FormulaValue::fromBool(wildcardMatch(text.toString(), pattern.toString()));
}

FormulaValue FormulaNode::evaluateInRange(const FormulaScope &scope) const
{
    const FormulaValue v = args[0]->evaluate(scope);
    const FormulaValue low = args[1]->evaluate(scope);
    const FormulaValue high = args[2]->evaluate(scope);
    if (v.isNull() || low.isNull() || high.isNull())
        return {};
    // Both ends are inclusive: 5 in 1 to 5 is True. Because of &&, the upper bound is compared
    // only when the value is not below the lower one.
    return FormulaValue::fromBool(
        *compareOrFail(*this, v, low) >= 0 && *compareOrFail(*this, v, high) <= 0);
}

// A Date moves by whole days, rounding down, so 2.7 adds 2 days and -0.5 subtracts 1. A DateTime
// moves by the exact fraction, so 0.5 adds 43,200,000 ms, which is 12 hours.
static FormulaValue addDays(const FormulaValue &date, double days)
{
    if (date.type() == FormulaValue::Type::Date)
        return FormulaValue::fromDate(date.toDate().addDays(qint64(std::floor(days))));
    return FormulaValue::fromDateTime(date.toDateTime().addMSecs(qint64(days * 86400000.0)));
}

FormulaValue FormulaNode::evaluateArithmetic(const FormulaScope &scope) const
{
    const FormulaValue a = args[0]->evaluate(scope);
    const FormulaValue b = args[1]->evaluate(scope);
    if (a.isNull() || b.isNull())
        return {};
    using T = FormulaValue::Type;
    // name is a one-character operator here (+, -, * or /), so its first character selects the
    // operation.
    const QChar op = name.at(0);
    if (a.type() == T::Number && b.type() == T::Number) {
        // The check comes before the division, so a zero divisor is an error instead of an
        // infinity or NaN result.
        if (op == u'/' && b.toNumber() == 0)
            fail(QStringLiteral("Division by zero."));
        const double x = a.toNumber(), y = b.toNumber();
        return FormulaValue::fromNumber(op == u'+' ? x + y
                : op == u'-'                       ? x - y
                : op == u'*'                       ? x * y
                                                   : x / y);
    }
    if (op == u'+' && a.type() == T::String && b.type() == T::String)
        return FormulaValue::fromString(a.toString() + b.toString());
    // Only date ± number is accepted, not number + date; subtracting n days is done as adding -n.
    if ((op == u'+' || op == u'-') && a.isDateLike() && b.type() == T::Number)
        return addDays(a, op == u'+' ? b.toNumber() : -b.toNumber());
    // The result is the whole days between the two dates, with time of day ignored, taken as a
    // minus b, so a later a gives a positive number.
    if (op == u'-' && a.isDateLike() && b.isDateLike())
        return FormulaValue::fromNumber(double(b.toDate().daysTo(a.toDate())));
    // Every other pair ends here, such as number + date, text - text or Boolean operands; fail
    // does not return, so no value follows.
    fail(QStringLiteral("'%1' cannot join a %2 and a %3.")
             .arg(name, FormulaValue::typeName(a.type()), FormulaValue::typeName(b.type())));
}

// Truncates toward zero, so 2.9 gives 2 and -2.9 gives -2.
static double wholeNumber(const FormulaNode &arg, const FormulaValue &v)
{
    if (v.type() != FormulaValue::Type::Number)
        throw FormulaError(QStringLiteral("A number is required here."), arg.position);
    return std::trunc(v.toNumber());
}

// Returns a reference into v, so v must outlive its use; the values vector in evaluateCall does.
static const QString &text(const FormulaNode &arg, const FormulaValue &v)
{
    if (v.type() != FormulaValue::Type::String)
        throw FormulaError(QStringLiteral("A string is required here."), arg.position);
    return v.toString();
}

FormulaValue FormulaNode::evaluateCall(const FormulaScope &scope) const
{
    // Every argument is evaluated first, left to right, before the function is chosen.
    std::vector<FormulaValue> values;
    for (const auto &arg : args)
        values.push_back(arg->evaluate(scope));
    // IsNull is checked before nulls propagate, because it is the one function that takes a null
    // argument.
    if (name == u"isnull")
        return FormulaValue::fromBool(values[0].isNull());
    for (const FormulaValue &v : values) {
        if (v.isNull())
            return {};
    }
    if (name == u"date") {
        // Out of the range of dates (or NaN) before it is made an int.
        const auto part = [&](int i, double max) {
            const double n = wholeNumber(*args[i], values[i]);
            if (!(n >= 1 && n <= max))
                fail(QStringLiteral("This is not a valid date."));
            return int(n);
        };
        // Each part is first checked against a coarse bound; QDate then rejects the combinations
        // those bounds let through, e.g. month 2 with day 30.
        const QDate date(part(0, 9999), part(1, 12), part(2, 31));
        if (!date.isValid())
            fail(QStringLiteral("This is not a valid date."));
        return FormulaValue::fromDate(date);
    }
    if (name == u"length")
        return FormulaValue::fromNumber(text(*args[0], values[0]).size());
    if (name == u"chr") {
        const double code = wholeNumber(*args[0], values[0]);
        // Only codes that fit one UTF-16 unit are accepted; 13 gives the carriage return that
        // multi-line label text is joined with.
        if (code < 0 || code > 0xFFFF)
            fail(QStringLiteral("The character code must be between 0 and 65535."));
        return FormulaValue::fromString(QString(QChar(char16_t(code))));
    }
    if (name == u"totext")
        return FormulaValue::fromString(values[0].displayText());
    if (name == u"trim")
        return FormulaValue::fromString(text(*args[0], values[0]).trimmed());
    if (name == u"uppercase")
        return FormulaValue::fromString(text(*args[0], values[0]).toUpper());
    if (name == u"lowercase")
        return FormulaValue::fromString(text(*args[0], values[0]).toLower());
    // The parser builds Call nodes only for names in its function table, so this is reached only
    // for a table entry that is not handled above.
    fail(QStringLiteral("The function '%1' is not known.").arg(name));
}
