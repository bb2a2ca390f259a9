#pragma once

#include "FormulaNode.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// A database field as formulas name it: {Table.Field}.
struct FieldName {
    QString table;
    QString field;

    QString text() const
    {
        return QLatin1Char('{') + table + QLatin1Char('.') + field + QLatin1Char('}');
    }
    bool operator==(const FieldName &other) const
    {
        return table.compare(other.table, Qt::CaseInsensitive) == 0
            && field.compare(other.field, Qt::CaseInsensitive) == 0;
    }
    // Reads "{Table.Field}"; nullopt for any other text.
    static std::optional<FieldName> fromText(const QString &text);
};

// A formula parsed once into a tree and evaluated for each row. An empty text is an empty
// formula, whose value is null.
class Formula
{
public:
    Formula() = default;
    // Throws FormulaError for text that is not a formula.
    static Formula parse(const QString &text);

    const QString &text() const { return m_text; }
    bool isEmpty() const { return !m_root; }

    // The fields and the formula fields it reads, each once, in order of appearance.
    QList<FieldName> fields() const;
    QStringList formulaRefs() const;

    // Ties each field the formula reads to its slot in a row; slotOf answers -1 for a field
    // that does not exist, which throws FormulaError "This field name is not known.".
    void bind(const std::function<int(const FieldName &)> &slotOf);

    // The parsed tree (null for an empty formula).
    const FormulaNode *root() const { return m_root.get(); }

    // Throws FormulaError for a value it cannot work with (e.g. a text compared with a number).
    FormulaValue evaluate(const FormulaScope &scope) const;

private:
    std::shared_ptr<FormulaNode> m_root; // copies share the tree and its bindings
    QString m_text;
};
