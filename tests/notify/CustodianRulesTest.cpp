/*
 * Checks the notification rules: the count labels, custodian report file names, address checks,
 * the custodian grid measured against the report it attaches, storing an address together with its
 * audit row, and the saved notification settings. Each test builds its own settings or
 * NotifyFixture database, so nothing carries over from one test to the next. For each custodian,
 * the grid's count is compared with the report run for the same date. A change to the rule for
 * which actions count must therefore be made in the grid and the report together.
 */
#include "CustodianList.h"
#include "CustodianReport.h"
#include "MailAccount.h"
#include "Messages.h"
#include "NotificationCounts.h"
#include "NotificationSettings.h"
#include "NotifyFixture.h"
#include "Report.h"
#include "ReportCatalogue.h"
#include "ShortDate.h"

#include <gtest/gtest.h>

// With nothing checked and no rows, toSend gives message 126 followed by the short date and a full
// stop. With rows present, zero checked and one checked each get their own message, and two or
// more put the count before message 3303. missing is empty for zero, a single message for one, and
// the count before message 3305 above that.
TEST(NotificationCounts, LabelTexts)
{
    TestSettings settings;
    settings.start();
    const QDate date(2026, 4, 1);
    const struct {
        int checked, rows;
        QString text;
    } toSend[] = {
        { 0, 0, GetMessage(126) + QLatin1Char(' ') + ShortDateText(date) + QLatin1Char('.') },
        { 0, 3, GetMessage(3301) },
        { 1, 3, GetMessage(3302) },
        { 2, 3, QStringLiteral("2 ") + GetMessage(3303) },
    };
    for (const auto &row : toSend)
        EXPECT_EQ(NotificationCounts::toSend(row.checked, row.rows, date), row.text) << row.checked;
    EXPECT_EQ(NotificationCounts::missing(0), QString());
    EXPECT_EQ(NotificationCounts::missing(1), GetMessage(3304));
    EXPECT_EQ(NotificationCounts::missing(7), QStringLiteral("7 ") + GetMessage(3305));
}

// fileBaseName turns every tested unsafe character into an underscore, including slashes,
// backslashes, colons, quotes, ampersands, line breaks, wildcards and dots, while spaces stay.
// Because of this, a dot-dot path becomes plain underscores and cannot step out of the folder. A
// name of only spaces falls back to Custodian, and 200 characters are cut to 80.
TEST(CustodianReport, FileNamesStayInTheirFolder)
{
    const struct {
        QString custodian, file;
    } rows[] = {
        { QStringLiteral("Pat Doe"), QStringLiteral("Pat Doe") },
        { QStringLiteral("R&D / Lab 2"), QStringLiteral("R_D _ Lab 2") },
        { QStringLiteral(".."), QStringLiteral("__") },
        { QStringLiteral("../../etc/passwd"), QStringLiteral("______etc_passwd") },
        { QStringLiteral("O'Brien \"Tex\""), QStringLiteral("O_Brien _Tex_") },
        { QStringLiteral("Line\nBreak"), QStringLiteral("Line_Break") },
        { QStringLiteral("C:\\x*?<>|"), QStringLiteral("C__x_____") },
        { QStringLiteral("   "), QStringLiteral("Custodian") },
        { QString(200, QLatin1Char('a')), QString(80, QLatin1Char('a')) },
    };
    for (const auto &row : rows)
        EXPECT_EQ(CustodianReport::fileBaseName(row.custodian), row.file)
            << row.custodian.toStdString();
}

// addressProblem returns 0 for an empty address and for a valid one with spaces around it. It
// returns 113 when the at sign is missing, leads, ends the text or appears twice, and when the
// address holds a space or a line break.
TEST(CustodianList, AddressChecks)
{
    const struct {
        QString address;
        long problem;
    } rows[] = {
        { QString(), 0 },
        { QStringLiteral("pat@example.com"), 0 },
        { QStringLiteral("  pat@example.com "), 0 },
        { QStringLiteral("pat.example.com"), 113 },
        { QStringLiteral("@example.com"), 113 },
        { QStringLiteral("pat@"), 113 },
        { QStringLiteral("pat@a@b"), 113 },
        { QStringLiteral("pat doe@example.com"), 113 },
        { QStringLiteral("pat@example.com\r\nBcc: x@y.z"), 113 },
    };
    for (const auto &row : rows)
        EXPECT_EQ(CustodianList::addressProblem(row.address), row.problem)
            << row.address.toStdString();
}

// The grid counts exactly the rows the attached report selects: open actions of active items
// other than "Cal Not Req", due on or before the date.
TEST(CustodianList, CountsAgreeWithTheReport)
{
    NotifyFixture f;
    // The cut-off is two weeks ahead, so an item due on it counts and one due a day later does
    // not.
    const QDate through = NotifyFixture::today().addDays(14);
    f.custodian(QStringLiteral("Ann"), QStringLiteral("ann@example.com"));
    f.custodian(QStringLiteral("Bob"));
    f.custodian(QStringLiteral("O'Brien"), QStringLiteral("ob@example.com"));
    f.custodian(QStringLiteral("A*"), QStringLiteral("star@example.com"));
    // Bob has no address and stays in the grid with an empty one; Nobody's only item falls after
    // the cut-off, so Nobody is left out.
    f.custodian(QStringLiteral("Nobody"), QStringLiteral("no@example.com"));
    f.dueItem(1, QStringLiteral("Ann"), through); // on the date: counted
    f.dueItem(2, QStringLiteral("Ann"), through.addDays(-30)); // past due: counted
    f.dueItem(3, QStringLiteral("Ann"), through.addDays(1)); // after: not
    f.dueItem(4, QStringLiteral("Ann"), through, QStringLiteral("Cal Not Req"));
    f.dueItem(5, QStringLiteral("Ann"), through, QStringLiteral("Calibration"),
        QStringLiteral("Inactive"));
    f.dueItem(6, QStringLiteral("Bob"), through);
    f.dueItem(7, QStringLiteral("O'Brien"), through);
    f.dueItem(8, QStringLiteral("O'Brien"), through);
    f.dueItem(9, QStringLiteral("A*"), through);
    f.dueItem(10, QStringLiteral("Nobody"), through.addDays(5));
    // A completed history row for item 1 adds nothing, so Ann's count stays at two, from items 1
    // and 2.
    f.row(1, through.addDays(-60), through.addDays(-59)); // done: not counted

    const QList<CustodianRow> rows = CustodianList::load(f.db, through);
    QStringList shown;
    for (const CustodianRow &row : rows)
        shown << QStringLiteral("%1|%2|%3").arg(row.name).arg(row.actionsDue).arg(row.email);
    // Rows come sorted by name, so A* comes before Ann; names holding a star or an apostrophe are
    // counted like any other.
    EXPECT_EQ(shown,
        (QStringList { QStringLiteral("A*|1|star@example.com"),
            QStringLiteral("Ann|2|ann@example.com"), QStringLiteral("Bob|1|"),
            QStringLiteral("O'Brien|2|ob@example.com") }));

    // For each grid row, the built-in custodian report runs with the same date. Its record count
    // must equal actionsDue, and its first band must show the lab name and then "Action Items for"
    // with the custodian.
    for (const CustodianRow &row : rows) {
        Report report;
        report.open(ReportCatalogue::builtInPath(CustodianReport::reportName()));
        report.setLocation(f.dataPath());
        report.setPassword(f.password);
        CustodianReport::prepare(report, QStringLiteral("Acme's Lab"), row.name, through,
            QStringLiteral("Bring them in"));
        const ReportContent content = report.run();
        EXPECT_EQ(content.recordCount, row.actionsDue) << row.name.toStdString();
        EXPECT_EQ(content.text(content.bands.at(0), 0), QStringLiteral("Acme's Lab"));
        EXPECT_EQ(
            content.text(content.bands.at(0), 1), QStringLiteral("Action Items for ") + row.name);
    }
    // A date a year back is before every due date, so no custodian has actions and the grid is
    // empty.
    EXPECT_TRUE(CustodianList::load(f.db, NotifyFixture::today().addDays(-365)).isEmpty());
}

TEST(CustodianList, StoresAnAddressWithItsAuditRow)
{
    NotifyFixture f;
    f.custodian(QStringLiteral("Ann"), QStringLiteral("ann@example.com"));
    // An address that differs only in case counts as unchanged: storeAddress returns false and
    // writes no audit row.
    EXPECT_FALSE(CustodianList::storeAddress(
        f.db, QStringLiteral("Ann"), QStringLiteral("ANN@example.com")));
    EXPECT_TRUE(f.audit().isEmpty());
    // The new address is trimmed before it is stored, and an Edit audit row records the old and
    // new values.
    EXPECT_TRUE(CustodianList::storeAddress(
        f.db, QStringLiteral("Ann"), QStringLiteral(" ann@lab.example ")));
    EXPECT_EQ(f.email(QStringLiteral("Ann")), QStringLiteral("ann@lab.example"));
    // An empty address is stored as NULL, and its audit row shows an empty new value.
    EXPECT_TRUE(CustodianList::storeAddress(f.db, QStringLiteral("Ann"), QString()));
    EXPECT_TRUE(f.db.scalar(QStringLiteral("SELECT EmailAddress FROM Custodian")).isNull());
    EXPECT_EQ(f.audit(),
        (QStringList { QStringLiteral("Edit|EmailAddress|ann@example.com|ann@lab.example"),
            QStringLiteral("Edit|EmailAddress|ann@lab.example|") }));
    // A name with no stored custodian makes the call throw.
    EXPECT_THROW(CustodianList::storeAddress(f.db, QStringLiteral("A%"), QStringLiteral("x@y.z")),
        std::exception);

    f.breakAudit();
    EXPECT_THROW(CustodianList::storeAddress(f.db, QStringLiteral("Ann"), QStringLiteral("a@b.c")),
        std::exception);
    // When the audit write fails, the call throws and the address keeps its NULL, so the update
    // and its audit row stand or fall together.
    EXPECT_TRUE(f.db.scalar(QStringLiteral("SELECT EmailAddress FROM Custodian")).isNull());
}

// With nothing saved, load takes the server and sender from the mail account, with port 25, a
// 60-second timeout, priority 3, report format 3 and login without TLS off. Saved values win after
// a restart. The password is read back but never appears in the ini file, and the permission for
// login without TLS lapses once a different server is set.
TEST(NotificationSettings, SavedValuesWinOverTheDefaultAccount)
{
    TestSettings settings;
    settings.start();
    const MailAccount account { QStringLiteral("mail.example.com"), QStringLiteral("Lab"),
        QStringLiteral("lab@example.com") };
    NotificationSettings s = NotificationSettings::load(account);
    EXPECT_EQ(s.server, QStringLiteral("mail.example.com"));
    EXPECT_EQ(s.senderEmail, QStringLiteral("lab@example.com"));
    EXPECT_EQ(s.port, 25);
    EXPECT_EQ(s.timeoutSeconds, 60);
    EXPECT_EQ(s.priority, 3);
    EXPECT_EQ(s.reportFormat, 3);
    EXPECT_FALSE(s.allowLoginWithoutTls);

    s.server = QStringLiteral("smtp.site");
    s.password = QStringLiteral("s3cret");
    s.port = 587;
    s.priority = 5;
    s.allowLoginWithoutTls = true;
    s.save();
    QFile ini(settings.iniFile());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ini.readAll().contains("s3cret"));
    settings.start();
    const NotificationSettings back = NotificationSettings::load(account);
    EXPECT_EQ(back.server, QStringLiteral("smtp.site"));
    EXPECT_EQ(back.password, QStringLiteral("s3cret"));
    EXPECT_EQ(back.port, 587);
    EXPECT_EQ(back.priority, 5);
    EXPECT_TRUE(back.allowLoginWithoutTls);
    // The permission belongs to the server it was given for.
    settings.app->setSMTPServer(QStringLiteral("other.site"));
    EXPECT_FALSE(NotificationSettings::load(account).allowLoginWithoutTls);
}
