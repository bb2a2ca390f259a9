#pragma once

#include <QDate>
#include <QString>

// The options of the report window a report run is computed from.
struct ReportChoices {
    QString itemType; // the chosen item type, "All", or empty when none is chosen
    bool showPastDue = true;
    bool summary = false;
    QString groupBy; // a field name or "Don't Group"
    QString field1; // the two additional fields (ItemMaster field names)
    QString field2;
    QString title;
    QDate from;
    QDate to;
};
