/*
 * Turns a ReportDefinition and a selection formula into ReportContent. The constructor parses the
 * selection, and prepare then parses every group, sort and visible field formula, collecting the
 * table fields they read and the formula fields they call. run fetches those fields, keeps the
 * rows the selection accepts, and sorts them by group keys, then sort keys. It then walks the
 * sorted rows, emitting bands for the report header, nested groups, details and report footer, and
 * puts page header and footer bands in their own lists. Formula errors surface as ReportError with
 * FormulaInvalid.
 */
#include "ReportRunner.h"

#include "FormulaError.h"
#include "ReportError.h"
#include "RowConditions.h"
#include "RowSource.h"
#include "ShortDate.h"

#include "Clock.h"

#include <algorithm>
#include <numeric>

namespace
{

// Evaluates formulas for one row; formula fields are evaluated when read.
class RowScope : public FormulaScope
{
public:
    RowScope(
        const QVector<FormulaValue> *row, const QHash<QString, Formula> &formulas, int maxDepth)
        : m_row(row)
        , m_formulas(formulas)
        , m_maxDepth(maxDepth)
    {
    }

    // The slot is the field's index bound in readRows. Without a row, as for an empty range, every
    // field reads as an empty value.
    FormulaValue field(int slot) const override { return m_row ? m_row->at(slot) : FormulaValue(); }

    FormulaValue formula(const QString &name, int position) const override
    {
        // The lookup is in lower case, matching the keys collectFormula stores.
        const auto it = m_formulas.constFind(name.toLower());
        if (it == m_formulas.cend())
            throw FormulaError(
                QStringLiteral("The formula {@%1} is not known.").arg(name), position);
        // m_depth counts nested formula calls within this scope, so a formula that reaches itself,
        // directly or through others, stops with an error instead of recursing without end.
        if (++m_depth > m_maxDepth)
            throw FormulaError(
                QStringLiteral("The formula {@%1} refers to itself.").arg(name), position);
        const FormulaValue value = it->evaluate(*this);
        --m_depth;
        return value;
    }

private:
    const QVector<FormulaValue> *m_row;
    const QHash<QString, Formula> &m_formulas;
    const int m_maxDepth;
    // Mutable because formula() is const.
    mutable int m_depth = 0;
};

bool isShown(const ReportArea &area, const ReportSection &section)
{
    // A section is emitted only when neither it nor its area is hidden.
    return !area.hidden && !section.hidden;
}

} // namespace

ReportRunner::ReportRunner(const ReportDefinition &definition, const QString &selection)
    : m_def(definition)
{
    // The selection must be parsed before prepare, which collects the fields it reads.
    m_selection = parse(selection, QStringLiteral("The selection formula"));
    prepare();
}

Formula ReportRunner::parse(const QString &text, const QString &where) const
{
    try {
        // A FormulaError becomes a ReportError whose text is prefixed with 'where', e.g. "The sort
        // field: <message>".
        return Formula::parse(text);
    } catch (const FormulaError &e) {
        throw ReportError(
            QStringLiteral("%1: %2").arg(where, e.text()), ReportError::FormulaInvalid);
    }
}

// Parses a formula field the report uses, and the formula fields it uses in turn.
void ReportRunner::collectFormula(const QString &name, int position, const QString &where)
{
    // A formula field already parsed is skipped, so each one is parsed once however many formulas
    // use it.
    if (m_formulas.contains(name.toLower()))
        return;
    const FormulaField *field = m_def.formula(name);
    if (!field)
        throw ReportError(QStringLiteral("%1: the formula {@%2} is not known (at character %3)")
                              .arg(where, name)
                              .arg(position + 1),
            ReportError::FormulaInvalid);
    const QString fieldWhere = QStringLiteral("The formula {@%1}").arg(field->name);
    // m_collectDepth counts how deep the formula fields nest, and going past MaxFormulaNesting
    // levels is an error.
    if (m_collectDepth >= MaxFormulaNesting)
        throw ReportError(QStringLiteral("%1 uses formula fields more than %2 levels deep.")
                              .arg(fieldWhere)
                              .arg(MaxFormulaNesting),
            ReportError::FormulaInvalid);
    // The formula is stored before its own references are collected, so one that refers back to
    // itself is found at the check above and is not parsed again.
    m_formulas.insert(name.toLower(), parse(field->text, fieldWhere));
    ++m_collectDepth;
    // The catch restores the depth before rethrowing, keeping the count equal to the real nesting.
    try {
        collectUsed(m_formulas[name.toLower()], fieldWhere);
    } catch (...) {
        --m_collectDepth;
        throw;
    }
    --m_collectDepth;
}

void ReportRunner::collectUsed(Formula &formula, const QString &where)
{
    // m_fields keeps each field once, in first-use order. Its index is the slot a row holds the
    // field's value in.
    for (const FieldName &field : formula.fields()) {
        if (!m_fields.contains(field))
            m_fields.append(field);
    }
    // No character position is known for these references, so 0 is passed.
    for (const QString &name : formula.formulaRefs())
        collectFormula(name, 0, where);
}

void ReportRunner::prepare()
{
    collectUsed(m_selection, QStringLiteral("The selection formula"));
    for (const ReportGroup &group : m_def.groups) {
        // Groups are read up to the first blank field, and later groups are ignored. Group i
        // becomes level i + 1.
        if (group.field.trimmed().isEmpty())
            break;
        // Group keys come before sort keys in each row's key, and the descending flags follow the
        // same order.
        m_groupFormulas.append(parse(group.field, QStringLiteral("The group field")));
        m_groupDescending.append(group.descending);
        collectUsed(m_groupFormulas.last(), QStringLiteral("The group field"));
    }
    for (const ReportSort &sort : m_def.sorts) {
        m_sortFormulas.append(parse(sort.field, QStringLiteral("The sort field")));
        m_sortDescending.append(sort.descending);
        collectUsed(m_sortFormulas.last(), QStringLiteral("The sort field"));
    }
    for (const ReportArea &area : m_def.areas) {
        for (const ReportSection &section : area.sections) {
            // Only visible sections are parsed, so hidden objects are never checked or fetched.
            if (!isShown(area, section))
                continue;
            for (const ReportObject &object : section.objects) {
                // Objects with the same text share one parsed formula, keyed by that text.
                if (!object.hasSource() || m_sources.contains(object.text))
                    continue;
                const QString where
                    = QStringLiteral("The field %1 of section %2").arg(object.text, section.name);
                m_sources.insert(object.text, parse(object.text, where));
                collectUsed(m_sources[object.text], where);
            }
        }
    }
}

ReportContent ReportRunner::run(RowSource &source)
{
    // Content is reset, so run can be called again.
    m_content = ReportContent();
    m_content.definition = m_def;
    m_content.printedAt = Clock::now();
    QList<Row> rows = readRows(source);
    selectAndSort(rows);
    m_content.recordCount = int(m_rows.size());
    const GroupRange all { 0, int(m_rows.size()) };
    // The report header covers all rows at level 0, so its fields read the first row.
    emitArea(QStringLiteral("RH"), 0, all, 0);
    emitRange(1, 0, int(m_rows.size()));
    // A new page after the last group would only carry the report footer.
    if (!m_content.bands.isEmpty())
        m_content.bands.last().newPageAfter = false;
    emitArea(QStringLiteral("RF"), 0, all, 0);
    // emitArea always appends to bands, so the page header list is swapped in around the PH call
    // and then swapped back, and the same is done for PF. Both areas see the whole row range.
    std::swap(m_content.pageHeader, m_content.bands);
    emitArea(QStringLiteral("PH"), 0, all, 0);
    std::swap(m_content.pageHeader, m_content.bands);
    std::swap(m_content.pageFooter, m_content.bands);
    emitArea(QStringLiteral("PF"), 0, all, 0);
    std::swap(m_content.pageFooter, m_content.bands);
    return std::move(m_content);
}

QList<ReportRunner::Row> ReportRunner::readRows(RowSource &source)
{
    for (const FieldName &field : m_fields) {
        // Every field must belong to one of the definition's tables, with case ignored. Otherwise
        // the error carries the FieldNotKnown text callers compare.
        if (!m_def.tables.contains(field.table, Qt::CaseInsensitive))
            throw ReportError(ReportError::fieldNotKnownText(), ReportError::FieldNotKnown);
    }
    // Every formula reads a field at its index in m_fields, the field list the query carries.
    const auto slotOf = [this](const FieldName &field) { return int(m_fields.indexOf(field)); };
    m_selection.bind(slotOf);
    for (QList<Formula> *list : { &m_groupFormulas, &m_sortFormulas }) {
        for (Formula &f : *list)
            f.bind(slotOf);
    }
    for (QHash<QString, Formula> *hash : { &m_formulas, &m_sources }) {
        for (Formula &f : *hash)
            f.bind(slotOf);
    }
    // The selection is passed along in the query and is still evaluated on each fetched row in
    // selectAndSort.
    const RowQuery query { m_def.tables, m_def.links, m_fields, RowConditions::of(m_selection) };
    const QList<QVector<QVariant>> raw = source.fetch(query);
    QList<Row> rows;
    rows.reserve(raw.size());
    for (const QVector<QVariant> &values : raw) {
        // Each fetched value is converted to a FormulaValue in the same column position.
        Row row(values.size());
        for (int i = 0; i < values.size(); ++i)
            row[i] = FormulaValue::fromVariant(values[i]);
        rows.append(std::move(row));
    }
    return rows;
}

FormulaValue ReportRunner::evaluate(const Formula &formula, const Row *row) const
{
    try {
        // A new scope for each evaluation, so its nesting count starts at zero.
        return formula.evaluate(RowScope(row, m_formulas, MaxFormulaNesting));
    } catch (const FormulaError &e) {
        throw ReportError(QStringLiteral("The formula \"%1\": %2").arg(formula.text(), e.text()),
            ReportError::FormulaInvalid);
    }
}

void ReportRunner::selectAndSort(QList<Row> &rows)
{
    m_rows.clear();
    m_keys.clear();
    for (Row &row : rows) {
        const FormulaValue keep = evaluate(m_selection, &row);
        // An empty selection keeps every row. Otherwise True keeps the row, False or Null drops
        // it, and any other type is an error.
        if (!m_selection.isEmpty() && !keep.isNull() && keep.type() != FormulaValue::Type::Bool)
            throw ReportError(QStringLiteral("The selection formula must give True or False."),
                ReportError::FormulaInvalid);
        if (!m_selection.isEmpty() && !(keep.type() == FormulaValue::Type::Bool && keep.toBool()))
            continue;
        // The key holds the group values, then the sort values: two groups and one sort give three
        // entries.
        Row key;
        for (const Formula &f : m_groupFormulas)
            key.append(evaluate(f, &row));
        for (const Formula &f : m_sortFormulas)
            key.append(evaluate(f, &row));
        m_keys.append(std::move(key));
        m_rows.append(std::move(row));
    }
    QList<bool> descending = m_groupDescending + m_sortDescending;
    // Indexes are sorted so rows and keys can be moved together afterwards. A stable sort keeps
    // fetch order for equal keys.
    std::vector<int> order(m_rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (int k = 0; k < descending.size(); ++k) {
            // Values that cannot be compared count as equal.
            const int c = FormulaValue::compare(m_keys[a][k], m_keys[b][k]).value_or(0);
            if (c != 0)
                return descending[k] ? c > 0 : c < 0;
        }
        return false;
    });
    QList<Row> sortedRows, sortedKeys;
    sortedRows.reserve(m_rows.size());
    sortedKeys.reserve(m_rows.size());
    for (int i : order) {
        sortedRows.append(std::move(m_rows[i]));
        sortedKeys.append(std::move(m_keys[i]));
    }
    m_rows = std::move(sortedRows);
    m_keys = std::move(sortedKeys);
}

// Emits the groups of a level within [start, end), each with its header, inner levels and
// footer; below the innermost group, the detail rows.
void ReportRunner::emitRange(int level, int start, int end)
{
    if (level > m_groupFormulas.size()) {
        for (int r = start; r < end; ++r)
            emitArea(QStringLiteral("D"), 0, GroupRange { r, r + 1 }, r + 1);
        return;
    }
    const int k = level - 1;
    for (int i = start; i < end;) {
        int j = i + 1;
        // Sorting puts equal keys next to each other, so rows i to j-1 form one group at this
        // level.
        while (j < end && FormulaValue::compare(m_keys[i][k], m_keys[j][k]).value_or(0) == 0)
            ++j;
        emitArea(ReportDefinition::headerArea(level), level, GroupRange { i, j }, 0);
        emitRange(level + 1, i, j);
        emitArea(ReportDefinition::footerArea(level), level, GroupRange { i, j }, 0);
        i = j;
    }
}

void ReportRunner::emitArea(const QString &areaName, int level, GroupRange range, int record)
{
    // The area's index is its name's position in areaOrder, which must match m_def.areas.
    const int areaIndex = int(ReportDefinition::areaOrder().indexOf(areaName));
    const ReportArea &area = m_def.areas.at(areaIndex);
    const qsizetype before = m_content.bands.size();
    for (int s = 0; s < area.sections.size(); ++s) {
        if (isShown(area, area.sections.at(s)))
            m_content.bands.append(makeBand(areaIndex, s, level, range, record));
    }
    // The page break goes on the area's last band, and only if the area emitted any bands.
    if (area.newPageAfter && m_content.bands.size() > before)
        m_content.bands.last().newPageAfter = true;
}

ContentBand ReportRunner::makeBand(int area, int section, int level, GroupRange range, int record)
{
    ContentBand band;
    band.area = area;
    band.section = section;
    band.groupLevel = level;
    if (level > 0 && range.start < range.end)
        band.groupValue = m_keys[range.start][level - 1].displayText();
    const ReportSection &sec = m_def.areas.at(area).sections.at(section);
    band.values.reserve(sec.objects.size());
    for (int i = 0; i < sec.objects.size(); ++i)
        band.values.append(objectValue(sec.objects.at(i), i, level, range, record));
    return band;
}

FormulaValue ReportRunner::objectValue(
    const ReportObject &object, int, int level, GroupRange range, int record)
{
    using Kind = ReportObject::Kind;
    // The first row of the range, or null when the range is empty.
    const Row *row = range.start < range.end ? &m_rows[range.start] : nullptr;
    switch (object.kind) {
    case Kind::Text:
        return FormulaValue::fromString(object.text);
    case Kind::Field:
    case Kind::QrCode:
        // Field and QR code objects both evaluate the object's formula on that row.
        return evaluate(m_sources[object.text], row);
    case Kind::Summary:
        return summary(m_sources[object.text], object.function, range);
    case Kind::Special:
        if (object.function == u"PrintDate")
            return FormulaValue::fromDate(m_content.printedAt.date());
        if (object.function == u"PrintTime")
            return FormulaValue::fromString(ShortTimeText(m_content.printedAt.time()));
        // Only detail bands pass a record above 0.
        if (object.function == u"RecordNumber" && record > 0)
            return FormulaValue::fromNumber(record);
        // Returns the key value itself rather than its display text.
        if (object.function == u"GroupName" && level > 0 && row)
            return m_keys[range.start][level - 1];
        return {};
    default:
        return {};
    }
}

FormulaValue ReportRunner::summary(const Formula &source, const QString &function, GroupRange range)
{
    double total = 0;
    int count = 0;
    for (int r = range.start; r < range.end; ++r) {
        const FormulaValue v = evaluate(source, &m_rows[r]);
        // Null values are skipped unless the source is empty, in which case every row counts.
        if (v.isNull() && !source.isEmpty())
            continue;
        ++count;
        if (function == u"Sum") {
            if (v.type() != FormulaValue::Type::Number)
                throw ReportError(QStringLiteral("The sum of %1 needs numbers.").arg(source.text()),
                    ReportError::FormulaInvalid);
            total += v.toNumber();
        }
    }
    // With values 2, Null and 5, Sum gives 7 and any other function gives the count, 2.
    return FormulaValue::fromNumber(function == u"Sum" ? total : count);
}
