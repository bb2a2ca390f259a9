// The formula language over any text: parsed, bound and evaluated, or FormulaError.
#include "Formula.h"
#include "FormulaError.h"

#include <cstddef>
#include <cstdint>

namespace
{
// Every field reads as one of a few values; formula fields refer to the formula itself.
class Scope : public FormulaScope
{
public:
    explicit Scope(const Formula &formula)
        : m_formula(formula)
    {
    }
    FormulaValue field(int slot) const override
    {
        switch (slot % 4) {
        case 0:
            return FormulaValue::fromNumber(slot);
        case 1:
            return FormulaValue::fromString(QStringLiteral("Active"));
        case 2:
            return FormulaValue::fromDate(QDate(2026, 3, 10));
        default:
            return FormulaValue();
        }
    }
    FormulaValue formula(const QString &, int position) const override
    {
        if (++m_depth > 4)
            throw FormulaError(QStringLiteral("too deep"), position);
        const FormulaValue value = m_formula.evaluate(*this);
        --m_depth;
        return value;
    }

private:
    const Formula &m_formula;
    mutable int m_depth = 0;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        Formula formula = Formula::parse(text);
        int next = 0;
        formula.bind([&next](const FieldName &) { return next++; });
        formula.fields();
        formula.formulaRefs();
        formula.evaluate(Scope(formula));
    } catch (const FormulaError &) {
    }
    return 0;
}
