#pragma once

#include "Formula.h"
#include "RowSource.h"

// The conditions a data file can test for a selection formula: of the parts joined by AND at
// its top, those that compare a field with a number or a date, and the IsNull tests of a field.
// Everything else is left to the formula, which every row is still checked against.
class RowConditions
{
public:
    static QList<RowCondition> of(const Formula &selection);

private:
    static void collect(const FormulaNode &node, QList<RowCondition> &out);
    static bool nullTest(const FormulaNode &node, QList<RowCondition> &out);
    static bool comparison(const FormulaNode &node, QList<RowCondition> &out);
};
