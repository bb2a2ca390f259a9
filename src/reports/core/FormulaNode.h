#pragma once

#include "FormulaValue.h"

#include <QString>
#include <memory>
#include <vector>

// What a formula reads while it is evaluated: the values of the row's fields (by the slot each
// field was bound to) and the values of other formula fields.
class FormulaScope
{
public:
    virtual ~FormulaScope() = default;
    virtual FormulaValue field(int slot) const = 0;
    virtual FormulaValue formula(const QString &name, int position) const = 0;
};

// One node of a parsed formula.
struct FormulaNode {
    enum class Kind {
        Literal,
        Field,
        FormulaRef,
        Not,
        Negate,
        And,
        Or,
        Compare,
        Like,
        InRange,
        Arithmetic,
        Call
    };

    Kind kind = Kind::Literal;
    int position = 0;
    FormulaValue literal;
    QString name; // Field: table; FormulaRef: formula name; Compare/Arithmetic: operator;
                  // Call: function name (lower case)
    QString field; // Field: field name
    int slot = -1; // Field: where the row holds it, once bound
    int depth = 1; // levels of the tree from this node down (a leaf is 1)
    std::vector<std::unique_ptr<FormulaNode>> args;

    FormulaValue evaluate(const FormulaScope &scope) const;

private:
    FormulaValue evaluateLogic(const FormulaScope &scope) const;
    FormulaValue evaluateCompare(const FormulaScope &scope) const;
    FormulaValue evaluateLike(const FormulaScope &scope) const;
    FormulaValue evaluateInRange(const FormulaScope &scope) const;
    FormulaValue evaluateArithmetic(const FormulaScope &scope) const;
    FormulaValue evaluateCall(const FormulaScope &scope) const;
    [[noreturn]] void fail(const QString &message) const;
};
