/*
 * Derives, from a parsed selection formula, the field conditions a row source may use to read
 * fewer rows. `of` hands the root to `collect`, which flattens And nodes. It tries each remaining
 * part first as a null test, then as a comparison of a field with a constant. Parts that fit
 * neither add no condition, which only means more rows are read.
 */
#include "RowConditions.h"

namespace
{

using Kind = FormulaNode::Kind;
using Op = RowCondition::Op;

// A constant number, or a Date(y, m, d) of constant numbers.
QVariant constant(const FormulaNode &node)
{
    // An invalid QVariant means "not a constant", and `comparison` then drops the part.
    if (node.kind == Kind::Literal && node.literal.type() == FormulaValue::Type::Number)
        return node.literal.toNumber();
    // A negative number is parsed as Negate over a literal, so -5 yields −5 here.
    if (node.kind == Kind::Negate && node.args[0]->kind == Kind::Literal
        && node.args[0]->literal.type() == FormulaValue::Type::Number)
        return -node.args[0]->literal.toNumber();
    if (node.kind != Kind::Call || node.name != u"date")
        return {};
    int parts[3];
    for (int i = 0; i < 3; ++i) {
        const FormulaNode &arg = *node.args[i];
        if (arg.kind != Kind::Literal || arg.literal.type() != FormulaValue::Type::Number)
            return {};
        // Fractional parts are truncated. A date that does not exist, such as one with month 13,
        // gives no constant.
        parts[i] = int(arg.literal.toNumber());
    }
    const QDate date(parts[0], parts[1], parts[2]);
    return date.isValid() ? QVariant(date) : QVariant();
}

// Used when the constant stands on the left: 5 < f is recorded as f > 5. Equal needs no change.
Op mirrored(Op op)
{
    switch (op) {
    case Op::Less:
        return Op::Greater;
    case Op::LessOrEqual:
        return Op::GreaterOrEqual;
    case Op::Greater:
        return Op::Less;
    case Op::GreaterOrEqual:
        return Op::LessOrEqual;
    default:
        return op;
    }
}

} // namespace

QList<RowCondition> RowConditions::of(const Formula &selection)
{
    QList<RowCondition> out;
    if (selection.root())
        collect(*selection.root(), out);
    return out;
}

void RowConditions::collect(const FormulaNode &node, QList<RowCondition> &out)
{
    // Nested And nodes flatten at any depth, so (a And b) And c gives conditions for all three
    // parts.
    if (node.kind == Kind::And) {
        for (const auto &arg : node.args)
            collect(*arg, out);
        return;
    }
    if (!nullTest(node, out))
        comparison(node, out);
}

// IsNull(f), Not IsNull(f), IsNull(f) = True / False.
bool RowConditions::nullTest(const FormulaNode &node, QList<RowCondition> &out)
{
    const FormulaNode *test = &node;
    bool negate = false;
    // A Not counts only if its argument is an IsNull call of a field. Otherwise the checks below
    // return false, and `comparison` rejects the Not as well.
    if (node.kind == Kind::Not) {
        test = node.args[0].get();
        negate = true;
    } else if (node.kind == Kind::Compare && node.name == u"="
        && node.args[1]->kind == Kind::Literal
        && node.args[1]->literal.type() == FormulaValue::Type::Bool) {
        test = node.args[0].get();
        // IsNull(f) = False becomes IsNotNull, and IsNull(f) = True stays IsNull.
        negate = !node.args[1]->literal.toBool();
    }
    if (test->kind != Kind::Call || test->name != u"isnull" || test->args[0]->kind != Kind::Field)
        return false;
    const FormulaNode &field = *test->args[0];
    out.append(RowCondition {
        FieldName { field.name, field.field }, negate ? Op::IsNotNull : Op::IsNull, {} });
    return true;
}

bool RowConditions::comparison(const FormulaNode &node, QList<RowCondition> &out)
{
    static const QHash<QString, Op> ops = { { QStringLiteral("="), Op::Equal },
        { QStringLiteral("<"), Op::Less }, { QStringLiteral("<="), Op::LessOrEqual },
        { QStringLiteral(">"), Op::Greater }, { QStringLiteral(">="), Op::GreaterOrEqual } };
    if (node.kind != Kind::Compare || !ops.contains(node.name))
        return false;
    Op op = ops.value(node.name);
    const FormulaNode *field = node.args[0].get();
    // The field is tried on the left first. If the left side is not a field, the sides swap and
    // the operator is mirrored.
    QVariant value = constant(*node.args[1]);
    if (field->kind != Kind::Field) {
        field = node.args[1].get();
        value = constant(*node.args[0]);
        op = mirrored(op);
    }
    // f = g (two fields), or a right side that `constant` cannot read, such as a text literal,
    // yields no condition.
    if (field->kind != Kind::Field || !value.isValid())
        return false;
    out.append(RowCondition { FieldName { field->name, field->field }, op, value });
    return true;
}
