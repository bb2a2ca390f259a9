/*
 * Wraps a formula tree built by FormulaParser. walk visits a node before its arguments, and
 * fields, formulaRefs and bind all use that order. bind writes slots into the tree, which is
 * shared by every copy of the Formula. evaluate hands the scope to the root node.
 */
#include "Formula.h"

#include "FormulaError.h"
#include "FormulaParser.h"

std::optional<FieldName> FieldName::fromText(const QString &text)
{
    const QString t = text.trimmed();
    // "{@...}" is a formula reference, not a field.
    if (!t.startsWith(u'{') || !t.endsWith(u'}') || t.startsWith(QLatin1String("{@")))
        return std::nullopt;
    // Example: "{A.B}" has size 5 and dot 2, which passes both tests; "{.B}" (dot 1) and "{A.}"
    // (dot 2 >= 2) both fail. A second dot stays in the field name.
    const int dot = t.indexOf(u'.', 1);
    if (dot <= 1 || dot >= t.size() - 2)
        return std::nullopt;
    return FieldName { t.mid(1, dot - 1), t.mid(dot + 1, t.size() - dot - 2) };
}

Formula Formula::parse(const QString &text)
{
    Formula formula;
    formula.m_text = text;
    formula.m_root = FormulaParser::parse(text);
    return formula;
}

template <typename Visit> static void walk(FormulaNode *node, const Visit &visit)
{
    if (!node)
        return;
    visit(*node);
    for (const auto &arg : node->args)
        walk(arg.get(), visit);
}

QList<FieldName> Formula::fields() const
{
    QList<FieldName> result;
    walk(m_root.get(), [&](const FormulaNode &node) {
        const FieldName name { node.name, node.field };
        // FieldName equality ignores case, so {T.F} and {t.f} count once, and the first spelling
        // is kept.
        if (node.kind == FormulaNode::Kind::Field && !result.contains(name))
            result.append(name);
    });
    return result;
}

QStringList Formula::formulaRefs() const
{
    QStringList result;
    walk(m_root.get(), [&](const FormulaNode &node) {
        if (node.kind == FormulaNode::Kind::FormulaRef
            && !result.contains(node.name, Qt::CaseInsensitive))
            result.append(node.name);
    });
    return result;
}

void Formula::bind(const std::function<int(const FieldName &)> &slotOf)
{
    walk(m_root.get(), [&](FormulaNode &node) {
        if (node.kind != FormulaNode::Kind::Field)
            return;
        // The tree is shared, so binding one copy binds every copy. A throw stops the walk,
        // leaving slots set for fields met earlier.
        node.slot = slotOf(FieldName { node.name, node.field });
        if (node.slot < 0)
            throw FormulaError(QStringLiteral("This field name is not known."), node.position);
    });
}

FormulaValue Formula::evaluate(const FormulaScope &scope) const
{
    return m_root ? m_root->evaluate(scope) : FormulaValue();
}
