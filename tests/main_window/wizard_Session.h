#pragma once

#include "TestSession.h"

#include "Clock.h"
#include "DatePicker.h"
#include "LookupBox.h"
#include "frmWizard.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

// A new data file with a logged-in user on Wednesday 18 March 2026, the lookup values the
// wizard's required boxes take, and helpers to fill and move through the wizard.
struct WizardSession : DataFileSession {
    Database db;
    static QDate today() { return QDate(2026, 3, 18); }

    explicit WizardSession(bool withLookups = true)
    {
        Clock::set(QDateTime(today(), QTime(9, 0)));
        db.open(dataPath(), password);
        app->setCompanyName(QStringLiteral("Northwind Metrology"));
        app->SaveSetting(
            QStringLiteral("Startup"), QStringLiteral("FirstUse"), QStringLiteral("False"));
        app->setUserFullName(QStringLiteral("Ann Example"));
        app->setUserSecurityLevel(QStringLiteral("Administrator"));
        if (!withLookups)
            return;
        lookup("Custodian", "Lab");
        lookup("Location", "Bench 4");
        lookup("Manufacturer", "Acme");
    }
    ~WizardSession() { Clock::reset(); }

    void lookup(const char *table, const char *value)
    {
        db.execute(QStringLiteral("INSERT INTO [%1] ([%1]) VALUES (?)").arg(QLatin1String(table)),
            { QString::fromLatin1(value) });
    }
    long count(const QString &sql, const QVariantList &params = {})
    {
        return long(db.scalar(sql, params).toLongLong());
    }
    // The work week Monday to Friday, dates moved later, holidays avoided.
    void workWeek()
    {
        app->setAdjustWorkdays(1);
        app->setAdjustHolidays(1);
        app->setAdjustLater(1);
        app->setDayofWeek(1, 0);
        app->setDayofWeek(7, 0);
    }
};

// The boxes of a complete active item: description, the three required lookups of page 2 and
// the item type (a value of the new file), an interval of 30 days.
inline void FillRequired(frmWizard &w, const QString &description = QStringLiteral("Caliper"))
{
    w.txtItemDescription->setPlainText(description);
    w.cboLookups[5]->setEditText(QStringLiteral("Lab"));
    w.cboLookups[6]->setEditText(QStringLiteral("Bench 4"));
    w.cboLookups[2]->setEditText(QStringLiteral("Acme"));
    w.cboLookups[4]->setEditText(QStringLiteral("Calibration"));
    w.txtActionInterval->setText(QStringLiteral("30"));
}

// Presses Next until the page is shown or Next stops on a page; answers the page reached.
inline int NextTo(frmWizard &w, int page)
{
    while (w.currentPage() < page) {
        const int from = w.currentPage();
        w.cmdNav_Click(frmWizard::Next);
        if (w.currentPage() == from)
            break;
    }
    return w.currentPage();
}
