#pragma once

#include "Formula.h"
#include "ReportContent.h"

#include <QHash>
#include <QList>
#include <QVector>

class RowSource;

// Reads a report's rows and turns them into bands: parses every formula it needs once, asks
// the row source for the fields they read, keeps the rows the selection formula accepts,
// sorts them by group and sort fields and walks the groups. Throws ReportError.
class ReportRunner
{
public:
    ReportRunner(const ReportDefinition &definition, const QString &selection);
    ReportContent run(RowSource &source);

    // Every field the report reads as it stands (after parsing).
    const QList<FieldName> &fields() const { return m_fields; }

private:
    // Formula fields may use formula fields up to this many levels deep.
    static constexpr int MaxFormulaNesting = 32;

    using Row = QVector<FormulaValue>;
    struct GroupRange {
        int start;
        int end;
    };

    Formula parse(const QString &text, const QString &where) const;
    void collectFormula(const QString &name, int position, const QString &where);
    void collectUsed(Formula &formula, const QString &where);
    void prepare();
    QList<Row> readRows(RowSource &source);
    void selectAndSort(QList<Row> &rows);
    void emitRange(int level, int start, int end);
    void emitArea(const QString &areaName, int level, GroupRange range, int record);
    ContentBand makeBand(int area, int section, int level, GroupRange range, int record);
    FormulaValue objectValue(
        const ReportObject &object, int objectIndex, int level, GroupRange range, int record);
    FormulaValue summary(const Formula &source, const QString &function, GroupRange range);
    FormulaValue evaluate(const Formula &formula, const Row *row) const;

    ReportDefinition m_def;
    Formula m_selection;
    QHash<QString, Formula> m_formulas; // by lower-case name
    int m_collectDepth = 0; // formula fields being collected, one inside the other
    QHash<QString, Formula> m_sources; // formulas of field and summary objects, by text
    QList<Formula> m_groupFormulas; // the groups in use, outermost first
    QList<bool> m_groupDescending;
    QList<Formula> m_sortFormulas;
    QList<bool> m_sortDescending;
    QList<FieldName> m_fields;
    QList<Row> m_rows;
    QList<Row> m_keys; // per row: group keys, then sort keys
    ReportContent m_content;
};
