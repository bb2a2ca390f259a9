// Each built-in list report run on a small real data file with the selection formula,
// formula fields and grouping the report window gives it; checked in the printed PDF.
#include "TestLocale.h"

#include "DataFile.h"
#include "Database.h"
#include "Messages.h"
#include "Report.h"
#include "ReportExporter.h"
#include "ReportFormulas.h"
#include "ReportGrouping.h"
#include "ReportProperties.h"
#include "ReportSortFields.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// A fixed today is passed to every formula builder, so date-based selections and headings do not
// depend on the clock.
const QDate today(2026, 3, 10);

void exec(Database &db, const char *sql, const QVariantList &params)
{
    // The SQL text is decoded as UTF-8 before it is run with its bound parameters.
    db.execute(QString::fromUtf8(sql), params);
}

// Two makers and an agency with apostrophes; item 1 out at the agency and due 20 March;
// item 2 done on 2 March (cost 125.50) and due again 1 September; item 3 retired.
void fill(const QString &path, const QString &password)
{
    Database db;
    db.open(path, password);
    db.beginTrans();
    // ACME has a phone number and OBRIEN does not; the Manufacturers case expects "555-0101" and
    // both maker names.
    exec(db,
        "INSERT INTO Manufacturer (Manufacturer, [Manufacturer Name], City, [Phone Number]) "
        "VALUES (?, ?, ?, ?)",
        { "ACME", "Acme Gauges", "Dayton", "555-0101" });
    exec(db, "INSERT INTO Manufacturer (Manufacturer, [Manufacturer Name], City) VALUES (?, ?, ?)",
        { "OBRIEN", "O'Brien Tools", "Cork" });
    exec(db,
        "INSERT INTO [Contract Agency] ([Contract Agency], [Agency Name], City) "
        "VALUES (?, ?, ?)",
        { "METROLAB", "Metro Lab's Services", "Akron" });
    exec(db, "INSERT INTO Location (Location) VALUES (?)", { "Test Bay" });
    exec(db, "INSERT INTO [Item Type] ([Item Type]) VALUES (?)", { "Test Gauge" });
    exec(db, "INSERT INTO Status (Status) VALUES (?)", { "Test Retired" });
    // Item 3 is "Test Retired"; items 1 and 2 are Active, and all three share the "Test Gauge"
    // type and "Test Bay" location.
    const struct {
        int item;
        const char *description;
        const char *status;
        const char *maker;
    } items[] = { { 1, "Torque wrench", "Active", "ACME" },
        { 2, "Pressure gauge", "Active", "OBRIEN" }, { 3, "Old scale", "Test Retired", "ACME" } };
    for (const auto &i : items) {
        exec(db,
            "INSERT INTO ItemMaster ([Item No], Description, Status, [Item Type], Location, "
            "Manufacturer, [Serial No]) VALUES (?, ?, ?, ?, ?, ?, ?)",
            { i.item, i.description, i.status, "Test Gauge", "Test Bay", i.maker,
                QStringLiteral("SN-%1").arg(i.item) });
    }
    // Item 1 is out at METROLAB since 1 March, due 20 March and not done, so it appears in Off
    // Premises and Action Notices.
    exec(db,
        "INSERT INTO History ([Item No], [Date Due], [Date Out], [Contract Agency]) "
        "VALUES (?, ?, ?, ?)",
        { 1, QDate(2026, 3, 20), QDate(2026, 3, 1), "METROLAB" });
    // Item 2 was done on 2 March with cost 125.5, inside the 1–31 March range, so the Activity
    // Report prints it as "125.50".
    exec(db,
        "INSERT INTO History ([Item No], [Date Due], [Date Done], Pass, [Actual Cost], "
        "[Performed By]) VALUES (?, ?, ?, ?, ?, ?)",
        { 2, QDate(2026, 3, 5), QDate(2026, 3, 2), "Yes", 125.5, "METROLAB" });
    // Item 2's next due date, 1 September, lies outside the March range.
    exec(db, "INSERT INTO History ([Item No], [Date Due]) VALUES (?, ?)", { 2, QDate(2026, 9, 1) });
    // Item 3 is due 12 March, but its retired status keeps it out of the Action Notices.
    exec(
        db, "INSERT INTO History ([Item No], [Date Due]) VALUES (?, ?)", { 3, QDate(2026, 3, 12) });
    // This extra user is one of the two users the User Listing counts; its password hash must
    // never appear in the printed report.
    exec(db,
        "INSERT INTO UserList (UserName, Password, FullName, SecurityLevel) VALUES (?, ?, ?, ?)",
        { "jdoe", "$argon2id$secret-hash", "Jane Doe", "User" });
    db.commitTrans();
}

QString run(const QString &command, const QStringList &arguments)
{
    QProcess process;
    process.start(command, arguments);
    // Waits up to 30 seconds and answers only standard output; a missing tool gives empty text.
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

class BuiltInReports : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dataFile = dir.filePath(QStringLiteral("calidora.mdb"));
        FirstUser user;
        // The first user gets its own hash so neither hash is empty when the User Listing is
        // checked for "argon2id".
        user.passwordHash = QStringLiteral("$argon2id$first-hash");
        DataFile::create(dataFile, password, user);
        fill(dataFile, password);
    }

    // Runs a report as the report window does and exports it.
    void exportTo(const QString &name, const ReportChoices &choices, const QString &groupBy,
        ReportExportFormat format, const QString &path)
    {
        // Each export opens a new Report, points it at the fixture's data file and verifies it
        // before reading its properties.
        Report report;
        report.open(
            QDir(qEnvironmentVariable("CALIDORA_SOURCE_DIR"))
                .filePath(QStringLiteral("resources/reports/") + name + QStringLiteral(".rpt")));
        report.setLocation(dataFile);
        report.setPassword(QStringLiteral("\n") + password);
        report.verifyDatabase();
        const ReportProperties properties = ReportProperties::parse(report.propertiesText());
        // The sort fields come from the report properties and the two extra fields in the choices;
        // each must resolve to a positive field position.
        const auto sortFields
            = ReportSortFields::load(report, properties, choices.field1, choices.field2);
        EXPECT_FALSE(sortFields.isEmpty()) << name.toStdString();
        for (const auto &entry : sortFields)
            EXPECT_GT(entry.fieldPosition, 0) << entry.engineField().toStdString();
        GroupingChoice grouping;
        // The first sort field becomes the grouping sort; value(0) gives a default entry when the
        // list is empty, which the check above already reports.
        grouping.sortField = sortFields.value(0).engineField();
        grouping.groupBy = groupBy;
        grouping.oneGroupPerPage = false;
        grouping.summary = choices.summary;
        ReportGrouping::apply(report, name, properties, grouping);
        report.setSelectionFormula(ReportFormulas::selectionFormula(name, choices, today));
        // Every formula field of the report is offered to ReportFormulas, and only those it
        // answers are set; "O'Brien Instruments" is the name each test then finds in the output.
        for (const QString &field : report.formulaFieldNames()) {
            if (const auto value = ReportFormulas::formulaFieldValue(
                    field, choices, today, QStringLiteral("O'Brien Instruments")))
                report.setFormulaText(field, *value);
        }
        ReportExporter::exportReport(report, format, path);
    }

    // Runs a report and answers the text of its PDF; page 1 is also kept as a picture in
    // /tmp/screens.
    QString print(const QString &name, const ReportChoices &choices, const QString &groupBy)
    {
        const QString pdf = dir.filePath(name + QStringLiteral(".pdf"));
        exportTo(name, choices, groupBy, ReportExportFormat::Pdf, pdf);
        // pdftoppm renders only page 1 at 60 dpi as one PNG; "Item Listing" becomes
        // /tmp/screens/report_Item_Listing.png.
        QDir().mkpath(QStringLiteral("/tmp/screens"));
        run(QStringLiteral("pdftoppm"),
            { QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                QStringLiteral("1"), QStringLiteral("-singlefile"), pdf,
                QStringLiteral("/tmp/screens/report_") + QString(name).replace(' ', '_') });
        return run(
            QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    }

    QTemporaryDir dir;
    QString dataFile;
    const QString password = QStringLiteral("rep0rts'pw");
};

// The choices cover 1–31 March, all item types and past-due items, grouped by Location, with
// Custodian and Manufacturer as extra fields.
ReportChoices choicesFor(const QString &title, bool summary = false)
{
    ReportChoices c;
    c.itemType = QStringLiteral("All");
    c.showPastDue = true;
    c.summary = summary;
    c.groupBy = QStringLiteral("Location");
    c.field1 = QStringLiteral("Custodian");
    c.field2 = QStringLiteral("Manufacturer");
    c.title = title;
    c.from = QDate(2026, 3, 1);
    c.to = QDate(2026, 3, 31);
    return c;
}

} // namespace

TEST_F(BuiltInReports, EachReportListsItsRowsUnderItsHeading)
{
    const struct {
        const char *report;
        bool summary;
        QStringList present;
        QStringList absent;
    } cases[] = {
        { "Item Listing", false,
            { "Torque wrench", "Pressure gauge", "Old scale", "Test Bay", "OBRIEN",
                "Total items: 3" },
            {} },
        { "Off Premises", false, { "Torque wrench", "METROLAB", "3/1/2026", "Total items out: 1" },
            { "Pressure gauge", "Old scale" } },
        { "Contract Agencies", false, { "METROLAB", "Metro Lab's Services", "Total agencies: 1" },
            {} },
        { "Manufacturers", false,
            { "ACME", "Acme Gauges", "Dayton", "555-0101", "O'Brien Tools",
                "Total manufacturers: 2" },
            {} },
        { "Activity Report", false,
            { "Pressure gauge", "3/2/2026", "125.50", "Actions done from 3/1/2026 to 3/31/2026" },
            { "Torque wrench", "Old scale" } },
        { "Activity Report", true, { "125.50", "Total actions and cost: 1" },
            { "Pressure gauge" } },
        { "Action Notices", false,
            { "Action Notice", "Torque wrench", "Due 3/20/2026", "Total notices: 1" },
            { "Pressure gauge", "Old scale" } },
        { "User Listing", false, { "jdoe", "Jane Doe", "Administrator", "Total users: 2" },
            { "argon2id" } },
    };
    for (const auto &c : cases) {
        const QString name = QString::fromUtf8(c.report);
        const QString title = name + QStringLiteral(" for O'Neil");
        // Summary runs pass dontGroup() instead of "Location"; every title ends in " for O'Neil"
        // so an apostrophe passes through the title formula.
        const QString text = print(name, choicesFor(title, c.summary),
            c.summary ? ReportFormulas::dontGroup() : QStringLiteral("Location"));
        // Undo the ligatures the PDF text may hold ("Off" prints with one).
        const QString flat
            = QString(text).replace(QChar(0xFB00), QStringLiteral("ff")).simplified();
        // simplified() folds the column padding and line breaks from layout mode into single
        // spaces, so phrases like "Total items: 3" match however the columns are spaced.
        EXPECT_TRUE(flat.contains(QStringLiteral("O'Brien Instruments"))) << c.report;
        EXPECT_TRUE(flat.contains(title)) << c.report;
        EXPECT_TRUE(flat.contains(QStringLiteral("Page 1 of 1"))) << c.report;
        for (const QString &s : c.present)
            EXPECT_TRUE(flat.contains(s)) << c.report << ": " << s.toStdString() << "\n"
                                          << text.toStdString();
        for (const QString &s : c.absent)
            EXPECT_FALSE(flat.contains(s)) << c.report << ": " << s.toStdString();
    }
}

// The dates of the printed reports are written as the user reads dates, here in Germany.
TEST_F(BuiltInReports, DatesPrintAsTheUserReadsThem)
{
    // The German locale makes dates print day first with dots, so 1 March prints as 01.03.2026.
    const TestLocale locale(QLocale::German, QLocale::Germany);
    const struct {
        const char *report;
        QStringList present;
    } cases[] = {
        { "Off Premises", { "ACME 01.03.2026 20.03.2026" } },
        { "Activity Report",
            { "Pressure gauge", "02.03.2026", "Actions done from 01.03.2026 to 31.03.2026" } },
        { "Action Notices", { "Due 20.03.2026" } },
    };
    for (const auto &c : cases) {
        const QString name = QString::fromUtf8(c.report);
        const QString text = print(name, choicesFor(name), QStringLiteral("Location"));
        const QString flat
            = QString(text).replace(QChar(0xFB00), QStringLiteral("ff")).simplified();
        for (const QString &s : c.present)
            EXPECT_TRUE(flat.contains(s)) << c.report << ": " << s.toStdString() << "\n"
                                          << text.toStdString();
    }
}

// In every export the group heading ("Location") comes on the line of its value, before it.
TEST_F(BuiltInReports, ExportsKeepTheGroupHeadingBeforeItsValue)
{
    const ReportChoices choices = choicesFor(QStringLiteral("Items"));
    const QString txt = dir.filePath(QStringLiteral("items.txt"));
    exportTo(QStringLiteral("Item Listing"), choices, QStringLiteral("Location"),
        ReportExportFormat::Text, txt);
    QFile file(txt);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The heading and its value must sit on one line, with Location first, only spaces between
    // them and a line break on each side.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("\\n *Location +Test Bay\\n")).match(text).hasMatch())
        << text.toStdString();

    const QString docx = dir.filePath(QStringLiteral("items.docx"));
    exportTo(QStringLiteral("Item Listing"), choices, QStringLiteral("Location"),
        ReportExportFormat::Word, docx);
    // unzip -p writes the named member of the archive to standard output.
    const QString document = run(QStringLiteral("unzip"),
        { QStringLiteral("-p"), docx, QStringLiteral("word/document.xml") });
    // Each (?:(?!</w:tr>).)* cannot cross a row's closing tag, so both texts must lie in one table
    // row, with Location first.
    const QRegularExpression headingRow(
        QStringLiteral("<w:tr>(?:(?!</w:tr>).)*>Location</w:t>(?:(?!</w:tr>).)*>Test "
                       "Bay</w:t>(?:(?!</w:tr>).)*</w:tr>"));
    EXPECT_TRUE(headingRow.match(document).hasMatch()) << document.toStdString();

    const QString xlsx = dir.filePath(QStringLiteral("items.xlsx"));
    exportTo(QStringLiteral("Item Listing"), choices, QStringLiteral("Location"),
        ReportExportFormat::Excel, xlsx);
    const QString strings = run(QStringLiteral("unzip"),
        { QStringLiteral("-p"), xlsx, QStringLiteral("xl/sharedStrings.xml") });
    const QString sheet = run(QStringLiteral("unzip"),
        { QStringLiteral("-p"), xlsx, QStringLiteral("xl/worksheets/sheet1.xml") });
    // The row of each string: its index in the shared strings, then the cell that shows it.
    const auto rowOf = [&](const QString &value) {
        // The entries are split on "<si>" and the text before the first one is dropped; index ends
        // up as the position of the last entry whose text is exactly the value, or -1 if none is.
        const QStringList items = strings.split(QStringLiteral("<si>")).mid(1);
        int index = -1;
        for (int i = 0; i < items.size(); ++i) {
            if (items.at(i).contains(QStringLiteral(">") + value + QStringLiteral("<")))
                index = i;
        }
        // Shared-string cells hold the string's index in <v>, and the capture takes the row from
        // the cell reference ("B5" gives 5). An index of -1 matches no cell, so the answer is -1.
        const QRegularExpression cell(
            QStringLiteral("<c r=\"[A-Z]+(\\d+)\"[^>]*t=\"s\"[^>]*><v>%1</v>").arg(index));
        const auto match = cell.match(sheet);
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    };
    EXPECT_GT(rowOf(QStringLiteral("Test Bay")), 0) << sheet.toStdString();
    // Location and Test Bay must be shown on the same sheet row.
    EXPECT_EQ(rowOf(QStringLiteral("Location")), rowOf(QStringLiteral("Test Bay")));
}
