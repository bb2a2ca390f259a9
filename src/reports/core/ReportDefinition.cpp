/*
 * Looks up the parts of a definition by name without regard to case, and maps group area names to
 * group levels.
 */
#include "ReportDefinition.h"

const QStringList &ReportDefinition::areaOrder()
{
    // Built once on first call; readReport() creates one area for each name in this order.
    static const QStringList order = { QStringLiteral("RH"), QStringLiteral("PH"),
        QStringLiteral("GH"), QStringLiteral("GH2"), QStringLiteral("GH3"), QStringLiteral("D"),
        QStringLiteral("GF3"), QStringLiteral("GF2"), QStringLiteral("GF"), QStringLiteral("RF"),
        QStringLiteral("PF") };
    return order;
}

ReportArea *ReportDefinition::area(const QString &name)
{
    for (ReportArea &a : areas) {
        // The first area whose name matches wins.
        if (a.name.compare(name, Qt::CaseInsensitive) == 0)
            return &a;
    }
    return nullptr;
}

const ReportArea *ReportDefinition::area(const QString &name) const
{
    return const_cast<ReportDefinition *>(this)->area(name);
}

FormulaField *ReportDefinition::formula(const QString &name)
{
    for (FormulaField &f : formulas) {
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    }
    return nullptr;
}

const FormulaField *ReportDefinition::formula(const QString &name) const
{
    return const_cast<ReportDefinition *>(this)->formula(name);
}

int ReportDefinition::groupLevel(const QString &areaName)
{
    // Both the header and footer names count: "gf2" and "GH2" give 2, while "GH4" and "RH" give 0.
    for (int level = 1; level <= 3; ++level) {
        if (areaName.compare(headerArea(level), Qt::CaseInsensitive) == 0
            || areaName.compare(footerArea(level), Qt::CaseInsensitive) == 0)
            return level;
    }
    return 0;
}

QString ReportDefinition::headerArea(int level)
{
    // Level 1 has no digit: headerArea(1) is "GH" and headerArea(2) is "GH2".
    return level == 1 ? QStringLiteral("GH") : QStringLiteral("GH%1").arg(level);
}

QString ReportDefinition::footerArea(int level)
{
    return level == 1 ? QStringLiteral("GF") : QStringLiteral("GF%1").arg(level);
}
