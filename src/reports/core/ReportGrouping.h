#pragma once

#include "Report.h"

#include <QString>

class ReportProperties;

// How the report window groups and sorts a report before it runs.
struct GroupingChoice {
    QString sortField; // engine field of the chosen sort entry, e.g. "{History.Date Due}"
    Report::Direction direction = Report::Direction::Ascending;
    QString groupBy; // a field of the additional-fields table, or "Don't Group"
    bool oneGroupPerPage = true;
    bool summary = false;
};

class ReportGrouping
{
public:
    // Sets the first sort field, the group areas and the sections of an open report.
    static void apply(Report &report, const QString &reportName, const ReportProperties &properties,
        const GroupingChoice &choice);

private:
    static void groupOnChosenField(
        Report &report, const QString &table, const GroupingChoice &choice);
    static void groupActivityReport(
        Report &report, const QString &table, const GroupingChoice &choice);
};
