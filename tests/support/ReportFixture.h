/*
 * Builds a report for tests from a fixed five-column Items row set. itemRows makes one row per
 * item from 1 to count. itemReport opens the Items.rpt layout under the source folder and then
 * hands it those rows as its row source.
 */
#pragma once

// A report over rows held in memory: tests/reports/data/Items.rpt with n items, item i in
// location Lab, Shop or Store (i mod 3), due on 1 January 2026 plus i days, costing 1.5 * i.
#include "MemoryRowSource.h"
#include "Report.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <memory>

inline QString fixturePath(const QString &name)
{
    return QDir(qEnvironmentVariable("CALIDORA_SOURCE_DIR"))
        .filePath(QStringLiteral("tests/reports/data/") + name);
}

inline QString locationOf(int item)
{
    static const QStringList locations
        = { QStringLiteral("Lab"), QStringLiteral("Shop"), QStringLiteral("Store") };
    // Rows start at 1, so item 1 is Shop, item 2 is Store and item 3 is Lab.
    return locations.at(item % 3);
}

inline std::unique_ptr<MemoryRowSource> itemRows(int count, const QString &longText = QString())
{
    const QList<FieldName> columns = {
        { QStringLiteral("Items"), QStringLiteral("Item No") },
        { QStringLiteral("Items"), QStringLiteral("Description") },
        { QStringLiteral("Items"), QStringLiteral("Location") },
        { QStringLiteral("Items"), QStringLiteral("Due") },
        { QStringLiteral("Items"), QStringLiteral("Cost") },
    };
    QList<QVector<QVariant>> rows;
    // A count of zero or less gives a row source with the columns and no rows.
    for (int i = 1; i <= count; ++i) {
        // Only item 1 takes longText, and only when longText is non-empty.
        const QString description
            = i == 1 && !longText.isEmpty() ? longText : QStringLiteral("Item number %1").arg(i);
        // Values follow the column order above; for example, item 4 gives 4, "Item number 4",
        // Shop, 5 January 2026 and 6.0.
        rows.append({ i, description, locationOf(i), QDate(2026, 1, 1).addDays(i), 1.5 * i });
    }
    return std::make_unique<MemoryRowSource>(columns, rows);
}

inline std::unique_ptr<Report> itemReport(int count, const QString &longText = QString())
{
    auto report = std::make_unique<Report>();
    report->open(fixturePath(QStringLiteral("Items.rpt")));
    report->setRowSource(itemRows(count, longText));
    return report;
}
