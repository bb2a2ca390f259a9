/*
 * Applies the report window's sort and group choice to an open report before it runs. Once a sort
 * field is chosen, apply makes it the first sort field, then uses the report name to pick the
 * grouping: three list reports group on the chosen field, three others are only sorted, the
 * activity report uses its own levels, and any other report follows its "NoActions" and "Grouping"
 * properties. Group fields from groupBy are built as "{table.field}" on the additional-fields
 * table.
 */
#include "ReportGrouping.h"

#include "ReportFormulas.h"
#include "ReportProperties.h"

#include <QStringList>

namespace
{

QString fieldOf(const QString &table, const QString &field)
{
    // ("ItemMaster", "Item Type") gives "{ItemMaster.Item Type}".
    return QLatin1Char('{') + table + QLatin1Char('.') + field + QLatin1Char('}');
}

} // namespace

void ReportGrouping::apply(Report &report, const QString &reportName,
    const ReportProperties &properties, const GroupingChoice &choice)
{
    // With no sort field chosen, the report is left as it is.
    if (choice.sortField.isEmpty())
        return;
    // Group fields use the table named by AddFieldsTableName, else the report's first table. The
    // table stays empty when neither exists.
    QString table = properties.text(QStringLiteral("AddFieldsTableName"));
    if (table.isEmpty() && !report.tableNames().isEmpty())
        table = report.tableNames().first();
    report.addFirstSortField(choice.sortField);

    static const QStringList groupedLists = { QStringLiteral("Action Items Due"),
        QStringLiteral("Item Listing"), QStringLiteral("Off Premises") };
    static const QStringList sortedOnly = { QStringLiteral("Contract Agencies"),
        QStringLiteral("Manufacturers"), QStringLiteral("Action Notices") };
    if (groupedLists.contains(reportName)) {
        groupOnChosenField(report, table, choice);
    } else if (sortedOnly.contains(reportName)) {
        return;
    } else if (reportName == QStringLiteral("Activity Report")) {
        groupActivityReport(report, table, choice);
    } else if (!properties.flag(QStringLiteral("NoActions"))) {
        if (properties.flag(QStringLiteral("Grouping")))
            groupOnChosenField(report, table, choice);
        else
            report.setGroupField(QStringLiteral("GH"), choice.sortField, choice.direction);
    }
}

void ReportGrouping::groupOnChosenField(
    Report &report, const QString &table, const GroupingChoice &choice)
{
    // GH is set to the sort field, and set again to the group field when a group is chosen.
    report.setGroupField(QStringLiteral("GH"), choice.sortField, choice.direction);
    // With no group, the group footer is hidden and no page break is set.
    if (choice.groupBy == ReportFormulas::dontGroup() || choice.groupBy.isEmpty()) {
        report.setSectionHidden(QStringLiteral("GF"), true);
        return;
    }
    report.setNewPageAfter(QStringLiteral("GF"), choice.oneGroupPerPage);
    report.setGroupField(
        QStringLiteral("GH"), fieldOf(table, choice.groupBy), Report::Direction::Ascending);
    // When grouped, the PHb page-header section is hidden.
    report.setSectionHidden(QStringLiteral("PHb"), true);
}

void ReportGrouping::groupActivityReport(
    Report &report, const QString &table, const GroupingChoice &choice)
{
    // Summary mode hides the detail rows and the page header.
    if (choice.summary) {
        report.setSectionHidden(QStringLiteral("D"), true);
        report.setSectionHidden(QStringLiteral("PH"), true);
    }
    // With a group, GH2 groups on it and GH3 on the sort field. One group per page shows the page
    // header again, even in summary mode.
    if (choice.groupBy != ReportFormulas::dontGroup() && !choice.groupBy.isEmpty()) {
        report.setGroupField(
            QStringLiteral("GH2"), fieldOf(table, choice.groupBy), Report::Direction::Ascending);
        if (choice.oneGroupPerPage) {
            report.setNewPageAfter(QStringLiteral("GF2"), true);
            report.setSectionHidden(QStringLiteral("PH"), false);
        }
        report.setGroupField(QStringLiteral("GH3"), choice.sortField, choice.direction);
    } else {
        // With no group, GH2 still orders rows by the sort field, but its header and footer are
        // hidden.
        report.setGroupField(QStringLiteral("GH2"), choice.sortField, choice.direction);
        report.setSectionHidden(QStringLiteral("GH2"), true);
        report.setSectionHidden(QStringLiteral("GF2"), true);
    }
}
