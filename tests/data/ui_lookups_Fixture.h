#pragma once

#include "AuditFixture.h"
#include "frmLookups.h"

// A new data file with a few location, category and contract-agency values, two items that
// use some of them, and a stand-in for the main window that counts its refreshes.
struct LookupsFixture : AuditFixture {
    QVariant mainItem = 2; // the main window's current item
    int lookupReloads = 0;
    QList<QVariant> returnedTo;

    LookupsFixture()
    {
        for (const char *location : { "Lab 1", "Shop", "Store" })
            db.execute("INSERT INTO Location (Location) VALUES (?)", { location });
        for (const char *category : { "Gauges", "Meters" })
            db.execute("INSERT INTO Category (Category) VALUES (?)", { category });
        for (const char *agency : { "ACME", "BETA", "GAMMA" })
            db.execute("INSERT INTO [Contract Agency] ([Contract Agency], [Agency Name]) "
                       "VALUES (?, ?)",
                { agency, QStringLiteral("%1 Calibration Ltd").arg(agency) });
        addItem(1, "Caliper");
        addItem(2, "Micrometer");
        db.execute("UPDATE ItemMaster SET Location = 'Shop', Category = 'Gauges', "
                   "[Contract Agency] = 'BETA' WHERE [Item No] = 2");
    }

    LookupsMainWindow mainWindow()
    {
        return { [this] { return mainItem; }, [this] { ++lookupReloads; },
            [this](const QVariant &bookmark) { returnedTo.append(bookmark); } };
    }

    qint64 auditRows(const QString &action, const QString &table)
    {
        return count("SELECT Count(*) FROM [Audit Trail] WHERE Action = ? AND [Table Name] = ?",
            { action, table });
    }
    QString itemValue(const QString &field, int itemNo = 2)
    {
        return db
            .scalar(QStringLiteral("SELECT [%1] FROM ItemMaster WHERE [Item No] = ?").arg(field),
                { itemNo })
            .toString();
    }
};
