// The "Action Items Due" report run end to end on a real encrypted data file, with the
// selection formula and formula fields the report viewer writes.
#include "QtPrinters.h"

#include "DataFile.h"
#include "Database.h"
#include "DatabaseRowSource.h"
#include "Report.h"
#include "ReportError.h"
#include "ReportExporter.h"
#include "ReportFormulas.h"
#include "RowConditions.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// The report file is looked up under the directory named by the CALIDORA_SOURCE_DIR environment
// variable, so every test in this fixture needs that variable to point at the source tree.
QString reportPath()
{
    return QDir(qEnvironmentVariable("CALIDORA_SOURCE_DIR"))
        .filePath(QStringLiteral("resources/reports/Action Items Due.rpt"));
}

// Items: 1 open and due 10 March; 2 due 20 March; 3 done on 2 March, next due 1 April;
// 4 inactive, due 5 March; 5 open and due 12 March.
void fill(const QString &path, const QString &password)
{
    // The data file is opened with the same password it was created with, and every insert runs in
    // one transaction that is committed at the end.
    Database db;
    db.open(path, password);
    db.beginTrans();
    // The lookup values are added first because the ItemMaster rows below name "Bench Lab", "Bench
    // Shop", "Bench Gauge" and "Bench Retired".
    for (const char *location : { "Bench Lab", "Bench Shop" })
        db.execute(QStringLiteral("INSERT INTO Location (Location) VALUES (?)"),
            { QString::fromLatin1(location) });
    db.execute(QStringLiteral("INSERT INTO [Item Type] ([Item Type]) VALUES (?)"),
        { QStringLiteral("Bench Gauge") });
    db.execute(QStringLiteral("INSERT INTO Status (Status) VALUES (?)"),
        { QStringLiteral("Bench Retired") });
    // Each entry becomes one ItemMaster row and one History row; item 1's description holds an
    // apostrophe, which the tests later look for in the printed text.
    const struct {
        int item;
        const char *description;
        const char *status;
        const char *location;
        QDate due;
        QDate done;
    } rows[] = {
        { 1, "Torque wrench O'Neil", "Active", "Bench Lab", QDate(2026, 3, 10), {} },
        { 2, "Pressure gauge", "Active", "Bench Shop", QDate(2026, 3, 20), {} },
        { 3, "Caliper", "Active", "Bench Lab", QDate(2026, 3, 1), QDate(2026, 3, 2) },
        { 4, "Old multimeter", "Bench Retired", "Bench Shop", QDate(2026, 3, 5), {} },
        { 5, "Micrometer", "Active", "Bench Shop", QDate(2026, 3, 12), {} },
    };
    // Each item gets the serial "SN-" plus its number (item 3 gets "SN-3"); an invalid done date
    // is bound as a null QVariant, so Date Done stays null and IsNull in the selection formulas
    // matches it.
    for (const auto &r : rows) {
        db.execute(
            QStringLiteral(
                "INSERT INTO ItemMaster ([Item No], Description, Status, [Item Type], Location, "
                "[Serial No]) VALUES (?, ?, ?, ?, ?, ?)"),
            { r.item, QString::fromUtf8(r.description), QString::fromLatin1(r.status),
                QStringLiteral("Bench Gauge"), QString::fromLatin1(r.location),
                QStringLiteral("SN-%1").arg(r.item) });
        db.execute(QStringLiteral("INSERT INTO History ([Item No], [Date Due], [Date Done], "
                                  "Unscheduled) VALUES (?, ?, ?, ?)"),
            { r.item, r.due, r.done.isValid() ? QVariant(r.done) : QVariant(),
                QStringLiteral("No") });
    }
    // Item 3 gets a second, open History row due 1 April, so neither of its rows passes a
    // due-by-15-March, not-done selection.
    db.execute(
        QStringLiteral("INSERT INTO History ([Item No], [Date Due], Unscheduled) VALUES (?, ?, ?)"),
        { 3, QDate(2026, 4, 1), QStringLiteral("No") });
    db.commitTrans();
}

// Runs pdftotext in layout mode with "-" as the output, so the text comes back on standard output;
// it waits up to 30 seconds, and if the tool is missing or slow the answer is empty and the
// contains-checks fail.
QString pdfText(const QString &path)
{
    QProcess process;
    process.start(
        QStringLiteral("pdftotext"), { QStringLiteral("-layout"), path, QStringLiteral("-") });
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Each test gets a fresh temporary directory and data file, filled by fill() and already attached
// to the "Action Items Due" report.
class ActionItemsDue : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dataFile = dir.filePath(QStringLiteral("calidora.mdb"));
        DataFile::create(dataFile, password, FirstUser());
        fill(dataFile, password);
        report.open(reportPath());
        report.setLocation(dataFile);
        // The report gets the password with a leading newline; the wrong-password test hands a
        // bare string to a second report instead.
        report.setPassword(QStringLiteral("\n") + password);
        // Verifying last makes SetUp throw if the location or password is not accepted, before any
        // test body runs.
        report.verifyDatabase();
    }

    // The directory is declared before dataFile, whose path lies inside it, and QTemporaryDir
    // removes it with the fixture.
    QTemporaryDir dir;
    QString dataFile;
    // The password holds an apostrophe; the wrong-password test checks that error text never
    // echoes it.
    const QString password = QStringLiteral("s3cret'pw");
    Report report;
};

} // namespace

// The base selection keeps open History rows of Active items due by 15 March. Item 1 (10 March)
// and item 5 (12 March) pass. Item 2 (20 March), item 3 (done, then due 1 April) and item 4 (Bench
// Retired) fail. Adding "> 11 March" leaves only item 5.
TEST_F(ActionItemsDue, ListsOpenActionsOfActiveItemsDueByTheDate)
{
    const QString base = QStringLiteral(
        "{History.Date Due} <=  Date(2026, 3, 15)  AND IsNull({History.Date Done}) AND "
        "{ItemMaster.Status} = 'Active'");
    const struct {
        QString selection;
        QStringList listed;
    } cases[] = {
        { base + QStringLiteral(" AND {ItemMaster.Item Type} <> '*'"),
            { "Torque wrench O'Neil", "Micrometer" } },
        { base
                + QStringLiteral(" AND {History.Date Due} >  Date(2026, 3, 11)  AND "
                                 "{ItemMaster.Item Type} = 'Bench Gauge'"),
            { "Micrometer" } },
    };
    // The same report object is reused, so each case sets the selection and every formula field
    // again before exporting.
    for (const auto &c : cases) {
        report.setSelectionFormula(c.selection);
        report.setFormulaText(
            QStringLiteral("{@UserSelectedField1}"), QStringLiteral("{ItemMaster.Location}"));
        report.setFormulaText(
            QStringLiteral("{@UserSelectedFieldName1}"), QStringLiteral("'Location'"));
        // The doubled quotes inside the formula string print as single apostrophes, giving
        // "O'Neil's due list".
        report.setFormulaText(
            QStringLiteral("{@ReportTitle}"), QStringLiteral("'O''Neil''s due list'"));
        report.setFormulaText(
            QStringLiteral("{@NextDays}"), QStringLiteral("'Items Due in the Next 4 Days'"));
        // Rows are grouped by due date in ascending order, and the group footer section "GF" is
        // hidden.
        report.setGroupField(QStringLiteral("GH"), QStringLiteral("{History.Date Due}"),
            Report::Direction::Ascending);
        report.setSectionHidden(QStringLiteral("GF"), true);
        // Both cases write to the same PDF path, so each export replaces the last one.
        const QString pdf = dir.filePath(QStringLiteral("due.pdf"));
        ReportExporter::exportReport(report, ReportExportFormat::Pdf, pdf);
        const QString text = pdfText(pdf);
        EXPECT_TRUE(text.contains(QStringLiteral("O'Neil's due list")));
        EXPECT_TRUE(text.contains(QStringLiteral("Items Due in the Next 4 Days")));
        EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of 1")));
        // A description must appear exactly when the case lists it; "Caliper" and "Old multimeter"
        // must be missing in both cases.
        for (const char *description : { "Torque wrench O'Neil", "Pressure gauge", "Caliper",
                 "Old multimeter", "Micrometer" }) {
            EXPECT_EQ(text.contains(QString::fromUtf8(description)),
                c.listed.contains(QString::fromUtf8(description)))
                << description << " in " << c.selection.toStdString();
        }
        // For the first case the pattern is "Total actions due: +2\b"; the trailing \b stops a
        // count of 1 from matching a printed 12.
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("Total actions due: +%1\\b").arg(c.listed.size()))
                .match(text)
                .hasMatch())
            << text.toStdString();
    }
}

// Without past-due items the list starts today: an item due today is not past due, and the
// heading says the items are due today.
TEST_F(ActionItemsDue, WithoutPastDueItemsDueTodayAreListed)
{
    // With today as 10 March, only item 1 falls due on that day; extending the range to 12 March
    // adds item 5. No open Active item is due before today, so turning on past-due items changes
    // nothing.
    const QDate today(2026, 3, 10);
    const struct {
        QDate to;
        bool pastDue;
        QStringList listed;
        const char *heading;
    } cases[] = {
        { today, false, { "Torque wrench O'Neil" }, "Items Due Today" },
        { QDate(2026, 3, 12), false, { "Torque wrench O'Neil", "Micrometer" },
            "Items Due in the Next 2 Days" },
        { today, true, { "Torque wrench O'Neil" }, "Items Due Today" },
    };
    for (const auto &c : cases) {
        ReportChoices choices;
        choices.to = c.to;
        choices.from = today;
        choices.showPastDue = c.pastDue;
        choices.itemType = QStringLiteral("All");
        // Both the selection formula and the {@NextDays} text come from ReportFormulas, which is
        // given the same choices and today; the dereference expects a value for {@NextDays}.
        report.setSelectionFormula(
            ReportFormulas::selectionFormula(QStringLiteral("Action Items Due"), choices, today));
        report.setFormulaText(QStringLiteral("{@NextDays}"),
            *ReportFormulas::formulaFieldValue(
                QStringLiteral("{@NextDays}"), choices, today, QString()));
        const QString pdf = dir.filePath(QStringLiteral("today.pdf"));
        ReportExporter::exportReport(report, ReportExportFormat::Pdf, pdf);
        const QString text = pdfText(pdf);
        // Pressure gauge, due 20 March, lies outside every case's range and must never be printed.
        for (const char *description : { "Torque wrench O'Neil", "Micrometer", "Pressure gauge" }) {
            EXPECT_EQ(text.contains(QString::fromUtf8(description)),
                c.listed.contains(QString::fromUtf8(description)))
                << description << " to " << c.to.toString().toStdString();
        }
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.heading))) << text.toStdString();
        // Since no listed item is past due, the past-due notice must be absent in all three cases,
        // even when past-due items are shown.
        EXPECT_FALSE(text.contains(QStringLiteral("All Listed Items Are Past Due")));
    }
}

// ItemMaster must expose 30 fields, starting with "Item No" and with "User Field 1" at index 26;
// the properties text is split into CRLF-separated lines, one of which starts with
// IntrinsicReportFields.
TEST_F(ActionItemsDue, ReadsTablesFieldsAndProperties)
{
    EXPECT_EQ(report.title(), QStringLiteral("Action Items Due"));
    EXPECT_EQ(report.tableNames(), (QStringList { "ItemMaster", "History" }));
    const QStringList itemFields = report.tableFieldNames(QStringLiteral("ItemMaster"));
    ASSERT_EQ(itemFields.size(), 30);
    EXPECT_EQ(itemFields.first(), QStringLiteral("Item No"));
    EXPECT_EQ(itemFields.at(26), QStringLiteral("User Field 1"));
    EXPECT_TRUE(report.propertiesText().contains(
        QStringLiteral("\r\nIntrinsicReportFields={History.Date Due},")));
}

TEST_F(ActionItemsDue, AnAdditionalFieldThatNoLongerExistsIsNotKnown)
{
    // "{ItemMaster.Colour}" is given as the second additional field; run() must then throw
    // FieldNotKnown with the message checked below, and returning normally fails the test.
    report.setFormulaText(
        QStringLiteral("{@UserSelectedField2}"), QStringLiteral("{ItemMaster.Colour}"));
    try {
        report.run();
        FAIL() << "ran with an unknown field";
    } catch (const ReportError &e) {
        EXPECT_EQ(e.text(), QStringLiteral("This field name is not known."));
        EXPECT_EQ(e.code(), ReportError::FieldNotKnown);
    }
}

TEST_F(ActionItemsDue, AWrongPasswordIsADataError)
{
    // A second report is used so the fixture's report keeps the right password; verifyDatabase
    // must throw DataFailure.
    Report other;
    other.open(reportPath());
    other.setLocation(dataFile);
    other.setPassword(QStringLiteral("wrong"));
    try {
        other.verifyDatabase();
        FAIL() << "opened with a wrong password";
    } catch (const ReportError &e) {
        EXPECT_EQ(e.code(), ReportError::DataFailure);
        // The error text must not contain the real password.
        EXPECT_FALSE(e.text().contains(password));
    }
}

TEST_F(ActionItemsDue, ReadsOnlyRowsTheSelectionCanAccept)
{
    DatabaseRowSource source(dataFile, password);
    const RowQuery query { { QStringLiteral("ItemMaster"), QStringLiteral("History") },
        { ReportLink { { QStringLiteral("ItemMaster"), QStringLiteral("Item No") },
            { QStringLiteral("History"), QStringLiteral("Item No") } } },
        { { QStringLiteral("History"), QStringLiteral("Date Due") } },
        RowConditions::of(Formula::parse(QStringLiteral(
            "{History.Date Due} <= Date(2026, 3, 15) AND IsNull({History.Date Done}) "
            "AND {ItemMaster.Item No} > 1 AND {ItemMaster.Status} = 'Active'"))) };
    // Only conditions that translate to SQL reach the WHERE clause. "<= 15 March" becomes "<
    // #3/16/2026#", and IsNull becomes IS NULL. The Status comparison is left out of the SQL.
    EXPECT_EQ(source.sqlFor(query),
        QStringLiteral(
            "SELECT [History].[Date Due] FROM [ItemMaster] INNER JOIN [History] ON "
            "[ItemMaster].[Item No] = [History].[Item No] WHERE [History].[Date Due] < #3/16/2026# "
            "AND [History].[Date Done] IS NULL AND [ItemMaster].[Item No] > 1"));
    // Items 4 and 5: the status is left to the selection formula.
    EXPECT_EQ(source.fetch(query).size(), 2);
}

// Table and field names that do not exist in the data file must be refused with a ReportError
// before any SQL runs against the file.
TEST_F(ActionItemsDue, NamesOutsideTheDataFileNeverReachAQuery)
{
    DatabaseRowSource source(dataFile, password);
    // The lambda answers the error code of a failed fetch, or 0 when the fetch succeeds; both
    // returns must deduce to one type, so code() returns long.
    const auto codeOf = [&](const RowQuery &query) {
        try {
            source.fetch(query);
        } catch (const ReportError &e) {
            return e.code();
        }
        return 0L;
    };
    const FieldName itemNo { QStringLiteral("ItemMaster"), QStringLiteral("Item No") };
    // A table name carrying a bracket and a second statement is a DataFailure; a field name
    // carrying the same kind of text is FieldNotKnown.
    EXPECT_EQ(codeOf(RowQuery {
                  { QStringLiteral("ItemMaster]; DROP TABLE [History") }, {}, { itemNo }, {} }),
        ReportError::DataFailure);
    EXPECT_EQ(codeOf(RowQuery { { QStringLiteral("ItemMaster") }, {},
                  { { QStringLiteral("ItemMaster"), QStringLiteral("Item No] FROM History; --") } },
                  {} }),
        ReportError::FieldNotKnown);
    // A plain query still returns all 6 History rows (one per item plus item 3's second row),
    // which also shows the table is still there.
    EXPECT_EQ(source
                  .fetch(RowQuery { { QStringLiteral("History") }, {},
                      { { QStringLiteral("History"), QStringLiteral("Item No") } }, {} })
                  .size(),
        6);
}
