// Selection formulas, formula field values, the next-days heading and the report periods.
#include "ReportFormulas.h"
#include "ReportCatalogue.h"
#include "ReportPeriods.h"
#include "ReportProperties.h"
#include "ReportSortFields.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// A fixed day is used as the current date, so formulas that depend on it come out the same on
// every run; 10 March 2026 lies inside the range chosen below.
const QDate today(2026, 3, 10);

// Every case starts from the same choices: a range from 1 February to 15 March 2026, grouping by
// Location, two user fields, and a title whose apostrophe checks that single quotes are doubled
// inside formula strings.
ReportChoices choices(const QString &itemType, bool pastDue)
{
    ReportChoices c;
    c.itemType = itemType;
    c.showPastDue = pastDue;
    c.from = QDate(2026, 2, 1);
    c.to = QDate(2026, 3, 15);
    c.groupBy = QStringLiteral("Location");
    c.field1 = QStringLiteral("Custodian");
    c.field2 = QStringLiteral("Item Type");
    c.title = QStringLiteral("O'Neil's list");
    return c;
}

} // namespace

TEST(ReportFormulas, SelectionFormulaOfEachReport)
{
    // Clause shared by the due-item reports; the two spaces around each Date(...) are part of the
    // expected text, so any change to date formatting must match it exactly.
    const QString due = QStringLiteral("{History.Date Due} <=  Date(2026, 3, 15)  AND "
                                       "IsNull({History.Date Done}) AND {ItemMaster.Status} = "
                                       "'Active'");
    // The cases pin these rules: "All" adds "<> '*'" while an empty item type adds nothing;
    // leaving out past-due items adds a lower bound at today (10 March), except for Action
    // Notices, which then bound from the range start (1 February); a quote in the item type is
    // doubled; the Like formulas end in a space; and Memo has no formula at all.
    const struct {
        const char *report;
        const char *itemType;
        bool pastDue;
        QString formula;
    } cases[] = {
        { "Action Items Due", "All", true, due + " AND {ItemMaster.Item Type} <> '*'" },
        { "Action Items Due", "Gauge", false,
            due
                + " AND {History.Date Due} >=  Date(2026, 3, 10)  AND {ItemMaster.Item Type} = "
                  "'Gauge'" },
        { "Action Items Due", "", true, due },
        { "Item Listing", "O'Hare's", true,
            "{ItemMaster.Item No} > 0 AND {ItemMaster.Item Type} = 'O''Hare''s'" },
        { "Contract Agencies", "All", true, "{Contract Agency.Contract Agency} Like '*' " },
        { "Manufacturers", "All", true, "{Manufacturer.Manufacturer} Like '*' " },
        { "Activity Report", "All", true,
            "{ItemMaster.Status} = 'Active' AND {History.Date Done} in  Date(2026, 2, 1)  to  "
            "Date(2026, 3, 15)  AND Not IsNull({History.Date Due}) AND {ItemMaster.Item Type} "
            "<> '*'" },
        { "Off Premises", "", true,
            "IsNull({History.Date Out}) = False AND IsNull({History.Date Done}) = True AND "
            "IsNull({History.Date Back}) = True" },
        { "Action Notices", "", true, due },
        { "Action Notices", "", false,
            "{History.Date Due} >= Date(2026, 2, 1) AND {History.Date Due} <=  Date(2026, 3, "
            "15) AND IsNull({History.Date Done}) AND {ItemMaster.Status} = 'Active'" },
        { "User Listing", "All", true, "Length({UserList.UserName}) > 0" },
        { "Memo", "All", true, "" },
    };
    // Each failure is labelled with the report and item type, since several cases share a report
    // name.
    for (const auto &c : cases) {
        EXPECT_EQ(ReportFormulas::selectionFormula(QString::fromUtf8(c.report),
                      choices(QString::fromUtf8(c.itemType), c.pastDue), today),
            c.formula)
            << c.report << " / " << c.itemType;
    }
}

// The table pins where the wording switches: 0 reads as today, 7, 14 and 21 days read as weeks, 30
// and 31 as "the Next Month", 32 as "1 Months", 90 as "3 Months", and a past day of -40 still
// yields a month count; other counts stay in days.
TEST(ReportFormulas, NextDaysText)
{
    const struct {
        int days;
        const char *text;
    } cases[] = {
        { 0, "Items Due Today" },
        { 1, "Items Due in the Next 1 Days" },
        { 7, "Items Due in the Next Week" },
        { 10, "Items Due in the Next 10 Days" },
        { 14, "Items Due in the Next 2 Weeks" },
        { 21, "Items Due in the Next 3 Weeks" },
        { 29, "Items Due in the Next 29 Days" },
        { 30, "Items Due in the Next Month" },
        { 31, "Items Due in the Next Month" },
        { 32, "Items Due in the Next 1 Months" },
        { 90, "Items Due in the Next 3 Months" },
        { -40, "Items Due in the Next -2 Months" },
    };
    // The function takes the end date and today rather than a count, so the day difference is
    // worked out inside it.
    for (const auto &c : cases) {
        EXPECT_EQ(
            ReportFormulas::nextDaysText(today.addDays(c.days), today), QString::fromUtf8(c.text))
            << c.days;
    }
}

TEST(ReportFormulas, FormulaFieldValues)
{
    ReportChoices c = choices(QStringLiteral("Bob's gauges"), false);
    // Values are formula-language text: strings are quoted with inner quotes doubled, dates carry
    // a space on each side of Date(...), user-selected fields become ItemMaster field references,
    // and the lower-case {@userselectedfieldname2} case shows that names match without regard to
    // case. Moving the end to today plus 14 days (24 March) drives NumberOfDays to 14, NextDays to
    // the two-weeks wording and ToDate to Date(2026, 3, 24).
    c.to = today.addDays(14);
    const struct {
        const char *field;
        const char *value;
    } cases[] = {
        { "{@ItemType}", "'Bob''s gauges'" },
        { "{@SummaryOnly}", "'False'" },
        { "{@NumberOfDays}", "14" },
        { "{@NextDays}", "'Items Due in the Next 2 Weeks'" },
        { "{@PastDueIncluded}", "'Not Including Those That Are Past Due'" },
        { "{@CompanyName}", "'Smith''s Labs'" },
        { "{@UserSelectedField1}", "{ItemMaster.Custodian}" },
        { "{@UserSelectedField2}", "{ItemMaster.Item Type}" },
        { "{@UserSelectedFieldName1}", "'Custodian'" },
        { "{@userselectedfieldname2}", "'Item Type'" },
        { "{@FromDate}", " Date(2026, 2, 1) " },
        { "{@ToDate}", " Date(2026, 3, 24) " },
        { "{@ReportTitle}", "'O''Neil''s list'" },
        { "{@GroupFieldName}", "'Location'" },
    };
    for (const auto &f : cases) {
        const auto value = ReportFormulas::formulaFieldValue(
            QString::fromUtf8(f.field), c, today, QStringLiteral("Smith's Labs"));
        // ASSERT stops the loop before *value is read from an empty optional.
        ASSERT_TRUE(value.has_value()) << f.field;
        EXPECT_EQ(*value, QString::fromUtf8(f.value)) << f.field;
    }
    // Fields the program does not fill, and the subtotal of a grouped report, stay as they are.
    for (const char *field : { "{@Group Subtotal}", "{@ItemTypeLine}", "{@Other}" }) {
        // No value means the caller leaves that field's formula as it is; even the Group Subtotal
        // of a grouped report is left alone.
        EXPECT_FALSE(ReportFormulas::formulaFieldValue(QString::fromUtf8(field), c, today, {}))
            << field;
    }
    // Turning grouping off with dontGroup() makes Group Subtotal return an empty string literal
    // instead of nothing and blanks the group field name, while the summary and past-due flags
    // switch their texts to the other wording.
    c.groupBy = ReportFormulas::dontGroup();
    c.summary = true;
    c.showPastDue = true;
    // The lambda captures c by reference, so it sees the changes made just above.
    const auto value = [&](const char *field) {
        return ReportFormulas::formulaFieldValue(QString::fromUtf8(field), c, today, {});
    };
    EXPECT_EQ(value("{@Group Subtotal}"), QStringLiteral("''"));
    EXPECT_EQ(value("{@GroupFieldName}"), QStringLiteral("''"));
    EXPECT_EQ(value("{@SummaryOnly}"), QStringLiteral("'True'"));
    EXPECT_EQ(value("{@PastDueIncluded}"), QStringLiteral("'Including Those That Are Past Due'"));
}

// Weeks run Sunday to Saturday: on Friday 15 May "This week" is 10 to 16 May, ending after the day
// itself, and "Last week" is 3 to 9 May; the other "This" periods end on the day. Last month gives
// 28 February in a common year, 29 in a leap year, and December of the prior year from January;
// last quarter from 3 February is October to December 2025. "All" starts on 1 January 1901, and
// each "to date" period runs from the start of the previous period to the day.
TEST(ReportPeriods, FromAndToOfEachPeriod)
{
    const QDate may15(2026, 5, 15); // a Friday
    const struct {
        const char *period;
        QDate day;
        QDate from;
        QDate to;
    } cases[] = {
        { "All", may15, QDate(1901, 1, 1), may15 },
        { "This week", may15, QDate(2026, 5, 10), QDate(2026, 5, 16) },
        { "This week", QDate(2026, 5, 10), QDate(2026, 5, 10), QDate(2026, 5, 16) },
        { "This month", may15, QDate(2026, 5, 1), may15 },
        { "This quarter", may15, QDate(2026, 4, 1), may15 },
        { "This year", may15, QDate(2026, 1, 1), may15 },
        { "Last week", may15, QDate(2026, 5, 3), QDate(2026, 5, 9) },
        { "Last month", QDate(2026, 3, 15), QDate(2026, 2, 1), QDate(2026, 2, 28) },
        { "Last month", QDate(2028, 3, 15), QDate(2028, 2, 1), QDate(2028, 2, 29) },
        { "Last month", QDate(2026, 1, 31), QDate(2025, 12, 1), QDate(2025, 12, 31) },
        { "Last quarter", may15, QDate(2026, 1, 1), QDate(2026, 3, 31) },
        { "Last quarter", QDate(2026, 2, 3), QDate(2025, 10, 1), QDate(2025, 12, 31) },
        { "Last year", may15, QDate(2025, 1, 1), QDate(2025, 12, 31) },
        { "Last week to date", may15, QDate(2026, 5, 3), may15 },
        { "Last month to date", may15, QDate(2026, 4, 1), may15 },
        { "Last quarter to date", may15, QDate(2026, 1, 1), may15 },
        { "Last year to date", may15, QDate(2025, 1, 1), may15 },
    };
    for (const auto &c : cases) {
        QDate from, to;
        ASSERT_TRUE(ReportPeriods::dates(QString::fromUtf8(c.period), c.day, &from, &to))
            << c.period;
        EXPECT_EQ(from, c.from) << c.period << " on " << c.day.toString().toStdString();
        EXPECT_EQ(to, c.to) << c.period << " on " << c.day.toString().toStdString();
    }
    // Custom has no computed dates, so dates() returns false and must leave both outputs as they
    // were; the preset 2020 values check that.
    QDate from(2020, 1, 1), to(2020, 2, 2);
    EXPECT_FALSE(ReportPeriods::dates(QStringLiteral("Custom"), may15, &from, &to));
    EXPECT_EQ(from, QDate(2020, 1, 1));
    EXPECT_EQ(to, QDate(2020, 2, 2));
    // The thirteen periods above plus Custom make the 14 names, with All first and Custom last.
    EXPECT_EQ(ReportPeriods::names().size(), 14);
    EXPECT_EQ(ReportPeriods::names().first(), QStringLiteral("All"));
    EXPECT_EQ(ReportPeriods::names().last(), QStringLiteral("Custom"));
}

TEST(ReportProperties, KeysReadAsFlagsAndTexts)
{
    // Pairs are key=value separated by CRLF; a line with no '=' does not stop the parse.
    const ReportProperties p = ReportProperties::parse(
        QStringLiteral("Grouping=True\r\nSummaryOnly=False\r\nBetweenDatePickers=and "
                       "through\r\nIntrinsicReportFields={A.B},{A.C}\r\nbroken line\r\n"));
    EXPECT_TRUE(p.flag(QStringLiteral("Grouping")));
    EXPECT_FALSE(p.flag(QStringLiteral("SummaryOnly")));
    // A missing key reads as false as a flag and as empty text; values keep their inner spaces,
    // braces and commas.
    EXPECT_FALSE(p.flag(QStringLiteral("NoActions")));
    EXPECT_EQ(p.text(QStringLiteral("BetweenDatePickers")), QStringLiteral("and through"));
    EXPECT_EQ(p.text(QStringLiteral("IntrinsicReportFields")), QStringLiteral("{A.B},{A.C}"));
    EXPECT_TRUE(p.text(QStringLiteral("AddFieldsTableName")).isEmpty());
}

// A name splits only when it is wrapped in braces, has a dot and has a non-empty table;
// surrounding spaces are trimmed, and the split is at the first dot, so "Serial No." keeps its
// trailing dot.
TEST(ReportSortFields, SplitsEngineFieldNames)
{
    const struct {
        const char *text;
        bool ok;
        const char *table;
        const char *field;
    } cases[] = {
        { "{History.Date Due}", true, "History", "Date Due" },
        { " {ItemMaster.Serial No.} ", true, "ItemMaster", "Serial No." },
        { "{NoDot}", false, "", "" },
        { "History.Date Due", false, "", "" },
        { "{.Field}", false, "", "" },
    };
    for (const auto &c : cases) {
        QString table, field;
        EXPECT_EQ(ReportSortFields::split(QString::fromUtf8(c.text), &table, &field), c.ok)
            << c.text;
        // Outputs are only checked on success; their contents after a failed split are not pinned.
        if (c.ok) {
            EXPECT_EQ(table, QString::fromUtf8(c.table));
            EXPECT_EQ(field, QString::fromUtf8(c.field));
        }
    }
}

// Add-ons are the .rpt files with the extension dropped, sorted with upper case before lower case;
// "Item Listing" and the label report are left out while "item listing" stays, so the name match
// is case-sensitive, and notes.txt is skipped for its extension.
TEST(ReportCatalogue, AddOnReportsAreTheOtherReportFilesOfTheDataFolder)
{
    QTemporaryDir dir;
    for (const char *name : { "Item Listing.rpt", "item listing.rpt", "Weekly Summary.rpt",
             "Cal Not Req'd Label.rpt", "notes.txt", "A Custom.rpt" }) {
        QFile file(QDir(dir.path()).filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(ReportCatalogue::addOnReports(dir.path()),
        (QStringList { "A Custom", "Weekly Summary", "item listing" }));
    EXPECT_EQ(ReportCatalogue::builtInReports().size(), 8);
    // Set after addOnReports, so it cannot affect that call; builtInPath then joins the report
    // name and ".rpt" onto the folder the variable names.
    qputenv("CALIDORA_REPORTS_DIR", dir.path().toUtf8());
    EXPECT_EQ(ReportCatalogue::builtInPath(QStringLiteral("Manufacturers")),
        QDir(dir.path()).filePath(QStringLiteral("Manufacturers.rpt")));
}

// folderFor keeps a build folder that already holds a report file, moves from usr/bin to
// usr/share/calidora/reports when that folder exists, and otherwise keeps the program folder
// itself.
TEST(ReportCatalogue, ReportFilesBesideABuildOrUnderTheInstalledShareFolder)
{
    QTemporaryDir root;
    const QDir dir(root.path());
    ASSERT_TRUE(dir.mkpath(QStringLiteral("build/bin")));
    ASSERT_TRUE(dir.mkpath(QStringLiteral("usr/bin")));
    ASSERT_TRUE(dir.mkpath(QStringLiteral("usr/share/calidora/reports")));
    // One empty report file is enough for the build folder to count as holding reports.
    QFile beside(dir.filePath(QStringLiteral("build/bin/Action Items Due.rpt")));
    ASSERT_TRUE(beside.open(QIODevice::WriteOnly));

    const QString build = dir.filePath(QStringLiteral("build/bin"));
    const QString installed = dir.filePath(QStringLiteral("usr/bin"));
    EXPECT_EQ(ReportCatalogue::folderFor(build), build);
    EXPECT_EQ(ReportCatalogue::folderFor(installed),
        dir.filePath(QStringLiteral("usr/share/calidora/reports")));
    // A program folder with neither keeps looking beside itself (and says so when one is missing).
    ASSERT_TRUE(dir.mkpath(QStringLiteral("elsewhere")));
    const QString bare = dir.filePath(QStringLiteral("elsewhere"));
    EXPECT_EQ(ReportCatalogue::folderFor(bare), bare);
}
