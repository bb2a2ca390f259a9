#pragma once

#include "ItemsFixture.h"

#include <QDir>

// A data file with custodians and their items for the notification tests; today is
// Wednesday 18 March 2026 (ItemsFixture). Report files are read from the source tree.
struct NotifyFixture : ItemsFixture {
    NotifyFixture()
    {
        qputenv("CALIDORA_REPORTS_DIR",
            QDir(qEnvironmentVariable("CALIDORA_SOURCE_DIR"))
                .filePath(QStringLiteral("resources/reports"))
                .toUtf8());
    }

    void custodian(const QString &name, const QString &email = {})
    {
        db.execute(QStringLiteral("INSERT INTO Custodian (Custodian, EmailAddress) VALUES (?, ?)"),
            { name, email.isEmpty() ? QVariant() : QVariant(email) });
    }
    // An item of the custodian with one open action due on the date.
    void dueItem(int no, const QString &custodian, const QDate &due,
        const QString &type = QStringLiteral("Calibration"),
        const QString &status = QStringLiteral("Active"))
    {
        db.execute(QStringLiteral("INSERT INTO ItemMaster ([Item No], [Description], [Status], "
                                  "[Action Interval], [Custodian], [Item Type], [Serial No]) "
                                  "VALUES (?, ?, ?, 30, ?, ?, ?)"),
            { no, QStringLiteral("Gauge %1").arg(no), status, custodian, type,
                QStringLiteral("SN%1").arg(no) });
        row(no, due);
    }
    QString email(const QString &custodian)
    {
        return db
            .scalar(QStringLiteral("SELECT EmailAddress FROM Custodian WHERE Custodian = ?"),
                { custodian })
            .toString();
    }
};
