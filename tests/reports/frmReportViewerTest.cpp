// The report window driven offscreen over a real demo data file.
#include "TestSession.h"

#include "Clock.h"
#include "DemoData.h"
#include "ReportFormulas.h"
#include "ReportViewer.h"
#include "frmReportViewer.h"

#include "Messages.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace
{

// Each test gets a fresh data file filled with 40 demo items dated around a clock fixed at
// 2026-03-10 09:00, plus report files from the source tree's resources/reports folder.
class ReportWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("CALIDORA_REPORTS_DIR",
            QDir(qEnvironmentVariable("CALIDORA_SOURCE_DIR"))
                .filePath(QStringLiteral("resources/reports"))
                .toUtf8());
        // Every date these tests expect is derived from this fixed today.
        Clock::set(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        session.app->setDatabasePassword(session.password);
        // The apostrophe tests quoting: the report formula doubles it inside its quoted string.
        session.app->setCompanyName(QStringLiteral("O'Brien Instruments"));
        // The database is opened before DemoData::fill writes into it.
        db.open(session.dataPath(), session.password);
        DemoOptions options;
        options.items = 40;
        options.today = Clock::today();
        DemoData::fill(db, options);
    }
    // The fixed clock is global, so it is reset before the next test.
    void TearDown() override { Clock::reset(); }

    // A window with its first report shown.
    std::unique_ptr<frmReportViewer> openWindow()
    {
        auto window = std::make_unique<frmReportViewer>(&db);
        window->show();
        // Waits up to 5 s for either a rendered page or any shown message, so a failed open ends
        // the wait early instead of timing out.
        const bool shown = QTest::qWaitFor(
            [&] { return window->viewer()->pageCount() > 0 || !session.ui.shown().isEmpty(); },
            5000);
        // EXPECT rather than ASSERT, because an ASSERT cannot return from a function that returns
        // a value; the window is returned either way.
        EXPECT_TRUE(shown);
        return window;
    }

    // Defaults to the Action Items Due section, the report each window opens first here.
    QString setting(const QString &key, const QString &section = QStringLiteral("Action Items Due"))
    {
        return session.app->GetSetting(section, key);
    }

    // Declared before db, so db is destroyed before session.
    DataFileSession session;
    Database db;
};

} // namespace

TEST_F(ReportWindow, OpensTheLastReportOneSecondAfterLoadingAndRemembersIt)
{
    // An empty or unknown stored name falls back to Action Items Due, and a known name opens that
    // report; the name actually opened is then stored back.
    const struct {
        const char *stored;
        const char *opened;
    } cases[] = { { "", "Action Items Due" }, { "42", "Action Items Due" },
        { "Manufacturers", "Manufacturers" } };
    for (const auto &c : cases) {
        session.app->SaveSetting(QStringLiteral("Startup"), QStringLiteral("LastReportRun"),
            QString::fromUtf8(c.stored));
        auto window = openWindow();
        EXPECT_EQ(window->currentReport(), QString::fromUtf8(c.opened));
        EXPECT_EQ(
            window->windowTitle(), QStringLiteral("Reports - ") + QString::fromUtf8(c.opened));
        EXPECT_GT(window->viewer()->pageCount(), 0);
        EXPECT_EQ(setting(QStringLiteral("LastReportRun"), QStringLiteral("Startup")),
            QString::fromUtf8(c.opened));
        // Streams the stored value so that a failure names its case.
        EXPECT_TRUE(session.ui.messageIds().isEmpty()) << c.stored;
    }
}

TEST_F(ReportWindow, ActionItemsDueShowsItsOptionsAndStoresEachChange)
{
    auto window = openWindow();
    window->resize(1200, 800);
    // The wait lets the resize settle before the screenshot is grabbed.
    QTest::qWait(50);
    window->grab().save(QStringLiteral("/tmp/screens/report_viewer.png"));
    const QString title = window->report().formulaText(QStringLiteral("{@ReportTitle}"));
    EXPECT_EQ(title, QStringLiteral("'Action Items Due'"));
    // The company name is quoted with its apostrophe doubled.
    EXPECT_EQ(window->report().formulaText(QStringLiteral("{@CompanyName}")),
        QStringLiteral("'O''Brien Instruments'"));
    // With past-due items included, the selection holds only an upper bound of today.
    EXPECT_TRUE(window->report().selectionFormula().contains(
        QStringLiteral("{History.Date Due} <=  Date(2026, 3, 10) ")));
    auto *pastDue = window->findChild<QCheckBox *>(QStringLiteral("chkShowPastDue"));
    auto *summary = window->findChild<QCheckBox *>(QStringLiteral("chkSummary"));
    ASSERT_TRUE(pastDue && summary);
    EXPECT_TRUE(pastDue->isVisible());
    // The summary option is hidden for this report.
    EXPECT_FALSE(summary->isVisible());
    EXPECT_TRUE(pastDue->isChecked());
    pastDue->click();
    // Each change is stored at once, before any rerun.
    EXPECT_EQ(setting(QStringLiteral("IncludePastDue")), QStringLiteral("0"));
    auto *toDate = window->findChild<QDateEdit *>(QStringLiteral("dtpToDate"));
    toDate->setDate(QDate(2026, 4, 1));
    // Dates are stored in ISO form.
    EXPECT_EQ(setting(QStringLiteral("ToDate")), QStringLiteral("2026-04-01"));
    // The report's tool button has the report name as its object name; clicking it runs the report
    // with the changed options.
    window->findChild<QToolButton *>(QStringLiteral("Action Items Due"))->click();
    // With past-due off, the selection gains a lower bound of today, 2026-03-10.
    EXPECT_TRUE(window->report().selectionFormula().contains(
        QStringLiteral(" AND {History.Date Due} >=  Date(2026, 3, 10) ")));
    // From today, 2026-03-10, to 2026-04-01 is 21 days in March plus 1 in April, which makes 22
    // days.
    EXPECT_EQ(window->report().formulaText(QStringLiteral("{@NextDays}")),
        QStringLiteral("'Items Due in the Next 22 Days'"));
    // The next window restores the choices.
    auto second = openWindow();
    // A second window restores both saved choices.
    EXPECT_FALSE(second->findChild<QCheckBox *>(QStringLiteral("chkShowPastDue"))->isChecked());
    EXPECT_EQ(
        second->findChild<QDateEdit *>(QStringLiteral("dtpToDate"))->date(), QDate(2026, 4, 1));
}

TEST_F(ReportWindow, AThirdAdditionalFieldHidesTheListForASecondAndRefusesToRun)
{
    auto window = openWindow();
    auto *fields = window->findChild<QListWidget *>(QStringLiteral("lstAddFields"));
    auto *warning = window->findChild<QLabel *>(QStringLiteral("lblWarning"));
    // Two fields are preselected, so one more makes three.
    ASSERT_EQ(fields->selectedItems().size(), 2);
    fields->findItems(QStringLiteral("Location"), Qt::MatchExactly).first()->setSelected(true);
    // A third selection hides the list and shows the warning in its place.
    EXPECT_FALSE(fields->isVisible());
    EXPECT_TRUE(warning->isVisible());
    // Within 2 s the list comes back and the warning goes; running the report afterwards is still
    // refused with message 9029.
    EXPECT_TRUE(QTest::qWaitFor([&] { return fields->isVisible(); }, 2000));
    EXPECT_FALSE(warning->isVisible());
    window->openReport(QStringLiteral("Action Items Due"));
    EXPECT_EQ(session.ui.messageIds(), (QList<long> { 9029 }));
}

TEST_F(ReportWindow, AnAddOnWithoutPropertiesRunsWithoutOptions)
{
    // Copies a report with no properties into the data folder, where it shows up as the only entry
    // in lstFiles.
    QFile::copy(QDir(qEnvironmentVariable("CALIDORA_SOURCE_DIR"))
                    .filePath(QStringLiteral("tests/reports/data/Plain Items.rpt")),
        session.dataFolder() + QStringLiteral("/Plain Items.rpt"));
    auto window = openWindow();
    auto *files = window->findChild<QListWidget *>(QStringLiteral("lstFiles"));
    ASSERT_EQ(files->count(), 1);
    files->setCurrentRow(0);
    // setCurrentRow does not emit itemClicked, which Qt sends only for clicks, so the signal is
    // emitted by hand.
    emit files->itemClicked(files->item(0));
    // Opening it shows message 9115 once and still renders pages.
    EXPECT_EQ(session.ui.messageIds(), (QList<long> { 9115 }));
    EXPECT_EQ(window->currentReport(), QStringLiteral("Plain Items"));
    EXPECT_GT(window->viewer()->pageCount(), 0);
    // The report has no options, so the option controls stay hidden and its description comes from
    // the file.
    EXPECT_FALSE(window->findChild<QCheckBox *>(QStringLiteral("chkShowPastDue"))->isVisible());
    EXPECT_FALSE(window->findChild<QListWidget *>(QStringLiteral("lstGroupBy"))->isVisible());
    EXPECT_EQ(window->findChild<QLabel *>(QStringLiteral("lblDescription"))->text(),
        QStringLiteral("Every item, no options."));
    // The designer starts with the add-on's path; without a path an administrator is asked.
    session.app->setCrystalReportsPath(QStringLiteral("/usr/bin/xmleditor"));
    window->findChild<QPushButton *>(QStringLiteral("cmdRunReportGenerator"))->click();
    ASSERT_EQ(session.ui.shownOf(UiKind::Start).size(), 1);
    EXPECT_EQ(session.ui.shownOf(UiKind::Start).first().text,
        QStringLiteral("/usr/bin/xmleditor ") + session.dataFolder()
            + QStringLiteral("/Plain Items.rpt"));
    session.app->setCrystalReportsPath(QString());
    session.app->setUserSecurityLevel(QStringLiteral("Administrator"));
    // Without a path the administrator gets message 3450; the answer No is queued before the
    // click.
    session.ui.answerMessage(AnsNo);
    window->findChild<QPushButton *>(QStringLiteral("cmdRunReportGenerator"))->click();
    EXPECT_EQ(session.ui.messageIds().last(), 3450);
    // Yes opens the path editor the window was given, over the window.
    QWidget *editedOver = nullptr;
    // The editor callback records which widget it was shown over.
    window->setDesignerPathEditor([&](QWidget *over) { editedOver = over; });
    session.ui.answerMessage(AnsYes);
    window->findChild<QPushButton *>(QStringLiteral("cmdRunReportGenerator"))->click();
    // Answering Yes calls the editor with the report window as its parent.
    EXPECT_EQ(editedOver, window.get());
}

TEST_F(ReportWindow, AMissingReportFileIsNamed)
{
    auto window = openWindow();
    // The missing file is named in message 9060, with .rpt appended to the report name.
    window->openReport(QStringLiteral("No Such Report"));
    ASSERT_EQ(session.ui.messageIds(), (QList<long> { 9060 }));
    EXPECT_TRUE(
        session.ui.lastMessage()->description.endsWith(QStringLiteral("No Such Report.rpt.")));
}

TEST_F(ReportWindow, TheStatusReportShowsPastDueUpToItsDateAndCloseHides)
{
    // The stored choices point elsewhere: a different last report, and past-due off.
    session.app->SaveSetting(QStringLiteral("Startup"), QStringLiteral("LastReportRun"),
        QStringLiteral("Manufacturers"));
    session.app->SaveSetting(
        QStringLiteral("Action Items Due"), QStringLiteral("IncludePastDue"), QStringLiteral("0"));
    // The status report ignores those choices: it opens Action Items Due with past-due checked and
    // the given date as the To date.
    std::unique_ptr<frmReportViewer> window(
        frmReportViewer::showStatusReport(&db, QDate(2026, 3, 24)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->viewer()->pageCount() > 0; }, 5000));
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(window->currentReport(), QStringLiteral("Action Items Due"));
    EXPECT_TRUE(window->findChild<QCheckBox *>(QStringLiteral("chkShowPastDue"))->isChecked());
    EXPECT_EQ(
        window->findChild<QDateEdit *>(QStringLiteral("dtpToDate"))->date(), QDate(2026, 3, 24));
    // 2026-03-24 is 14 days after today, 2026-03-10, and is shown as 2 Weeks.
    EXPECT_EQ(window->report().formulaText(QStringLiteral("{@NextDays}")),
        QStringLiteral("'Items Due in the Next 2 Weeks'"));
    window->findChild<QPushButton *>(QStringLiteral("cmdClose"))->click();
    // Close only hides the window, so the unique_ptr still owns a live window.
    EXPECT_FALSE(window->isVisible());
}

TEST_F(ReportWindow, DatesFollowThePeriodAndAreCheckedBeforeTheReportRuns)
{
    // A stored To date that cannot be parsed, next to a valid From date.
    session.app->SaveSetting(
        QStringLiteral("Action Notices"), QStringLiteral("ToDate"), QStringLiteral("not a date"));
    session.app->SaveSetting(
        QStringLiteral("Action Notices"), QStringLiteral("FromDate"), QStringLiteral("2026-03-05"));
    auto window = openWindow();
    window->openReport(QStringLiteral("Action Notices"));
    // The bad value is reported once, as a system message that begins 'Not a date|'.
    ASSERT_EQ(session.ui.shownOf(UiKind::System).size(), 1);
    EXPECT_TRUE(session.ui.shownOf(UiKind::System)
                    .first()
                    .text.startsWith(QStringLiteral("Not a date|")));
    auto *from = window->findChild<QDateEdit *>(QStringLiteral("dtpFromDate"));
    auto *to = window->findChild<QDateEdit *>(QStringLiteral("dtpToDate"));
    // To lands on 2026-04-05, one calendar month after the stored From date of 2026-03-05.
    EXPECT_EQ(to->date(), QDate(2026, 4, 5));
    // Periods set both pickers.
    auto *periods = window->findChild<QComboBox *>(QStringLiteral("cboReportPeriod"));
    periods->setCurrentText(QStringLiteral("Last month"));
    // setCurrentText does not emit activated, which Qt sends only for a user's choice, so the
    // signal is emitted by hand.
    emit periods->activated(periods->currentIndex());
    // Last month, counted from 2026-03-10, is 1 to 28 February 2026.
    EXPECT_EQ(from->date(), QDate(2026, 2, 1));
    EXPECT_EQ(to->date(), QDate(2026, 2, 28));
    // A To date before the From date becomes From + 30 days, with a message.
    to->setDate(QDate(2026, 1, 15));
    window->openReport(QStringLiteral("Action Notices"));
    // To, 2026-01-15, falls before From, 2026-02-01, so message 9079 names the date and To becomes
    // 2026-02-01 plus 30 days, which is 2026-03-03.
    EXPECT_EQ(session.ui.messageIds(), (QList<long> { 9079 }));
    EXPECT_TRUE(session.ui.lastMessage()->description.startsWith(QStringLiteral("1/15/2026 ")))
        << session.ui.lastMessage()->description.toStdString();
    EXPECT_EQ(to->date(), QDate(2026, 3, 3));
    EXPECT_EQ(to->text(), QStringLiteral("3/3/2026"));
    // The activity report covers all activity until dates are chosen for it.
    window->openReport(QStringLiteral("Activity Report"));
    // The activity report starts at 1901-01-01 and ends today.
    EXPECT_EQ(from->date(), QDate(1901, 1, 1));
    EXPECT_EQ(to->date(), QDate(2026, 3, 10));
    from->setDate(QDate(2026, 3, 1));
    window->openReport(QStringLiteral("Activity Report"));
    // A From date chosen for it is kept on the next run and shows up in the selection range.
    EXPECT_EQ(from->date(), QDate(2026, 3, 1));
    EXPECT_TRUE(window->report().selectionFormula().contains(
        QStringLiteral("{History.Date Done} in  Date(2026, 3, 1)  to  Date(2026, 3, 10) ")));
    // The sort toggle reverses the order and runs the report again.
    auto *toggle = window->findChild<QToolButton *>(QStringLiteral("RPT_SORTBY_LABEL"));
    // The toggle is checkable, and clicking it runs the report again.
    toggle->click();
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_GT(window->viewer()->pageCount(), 0);
}

TEST_F(ReportWindow, AnUnknownAdditionalFieldResetsTheChoices)
{
    auto window = openWindow();
    // Three error cases: the text of message 8007 with its code, a different code, and code 0.
    const struct {
        QString text;
        long code;
        QList<long> ids;
    } cases[] = {
        { GetMessage(8007), -2147189581L, { 9081 } },
        { QStringLiteral("The export file could not be written."), -2147189574L, { -2147189574L } },
        { QStringLiteral("ignored"), 0, {} },
    };
    for (const auto &c : cases) {
        session.ui.clear();
        // The error is emitted as the viewer would emit it; the first case maps to 9081 and resets
        // the fields, the second is shown with its own code as id, and the third is ignored.
        emit window->viewer()->reportSourceError(c.text, c.code);
        EXPECT_EQ(session.ui.messageIds(), c.ids) << c.text.toStdString();
    }
    // The reset stores the default pair, Custodian and then Contract Agency.
    EXPECT_EQ(setting(QStringLiteral("UserSelectedField1")), QStringLiteral("Custodian"));
    EXPECT_EQ(setting(QStringLiteral("UserSelectedField2")), QStringLiteral("Contract Agency"));
}

// A changed option runs the report on screen again, without a click on its entry.
TEST_F(ReportWindow, EachChangedOptionRunsTheReportAgain)
{
    auto window = openWindow();
    auto *pastDue = window->findChild<QCheckBox *>(QStringLiteral("chkShowPastDue"));
    auto *toDate = window->findChild<QDateEdit *>(QStringLiteral("dtpToDate"));
    auto *types = window->findChild<QListWidget *>(QStringLiteral("lstItemType"));
    auto *title = window->findChild<QLineEdit *>(QStringLiteral("txtReportTitle"));
    ASSERT_TRUE(pastDue && toDate && types && title);
    const auto selection = [&] { return window->report().selectionFormula(); };
    // Reruns are delayed, so each check polls for up to 3 s.
    const auto rerunShows
        = [&](const std::function<bool()> &shown) { return QTest::qWaitFor(shown, 3000); };
    ASSERT_TRUE(pastDue->isChecked());
    pastDue->click();
    EXPECT_TRUE(rerunShows([&] {
        // With past-due off, the selection gains a lower bound of today.
        return selection().contains(QStringLiteral("{History.Date Due} >=  Date(2026, 3, 10) "));
    })) << selection().toStdString();
    toDate->setDate(QDate(2026, 4, 2));
    EXPECT_TRUE(rerunShows([&] {
        return selection().contains(QStringLiteral("{History.Date Due} <=  Date(2026, 4, 2) "));
    })) << selection().toStdString();
    ASSERT_GT(types->count(), 1);
    // Choosing the second item type adds that type to the selection, quoted as
    // ReportFormulas::literal writes it.
    types->setCurrentRow(1);
    const QString type = types->item(1)->text();
    EXPECT_TRUE(rerunShows([&] { return selection().contains(ReportFormulas::literal(type)); }))
        << selection().toStdString();
    title->setFocus();
    // Typing ' now' into the title reruns the report with the longer title.
    QTest::keyClicks(title, QStringLiteral(" now"));
    EXPECT_TRUE(rerunShows([&] {
        return window->report().formulaText(QStringLiteral("{@ReportTitle}"))
            == QStringLiteral("'Action Items Due now'");
    }));
    EXPECT_GT(window->viewer()->pageCount(), 0);
}

// The unattended run shows past-due items up to its own date and leaves the user's choices.
TEST_F(ReportWindow, TheStatusReportLeavesTheSavedChoices)
{
    const QString section = QStringLiteral("Action Items Due");
    // Saved choices that differ from the ones the status report uses.
    session.app->SaveSetting(section, QStringLiteral("IncludePastDue"), QStringLiteral("0"));
    session.app->SaveSetting(section, QStringLiteral("ToDate"), QStringLiteral("2026-05-01"));
    std::unique_ptr<frmReportViewer> window(
        frmReportViewer::showStatusReport(&db, QDate(2026, 3, 24)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->viewer()->pageCount() > 0; }, 5000));
    // Past-due is checked on screen although the saved choice is 0.
    EXPECT_TRUE(window->findChild<QCheckBox *>(QStringLiteral("chkShowPastDue"))->isChecked());
    // Waiting twice the rerun delay gives any delayed store time to happen before the settings are
    // read.
    QTest::qWait(frmReportViewer::RerunDelay * 2);
    // The saved choices are unchanged.
    EXPECT_EQ(setting(QStringLiteral("IncludePastDue")), QStringLiteral("0"));
    EXPECT_EQ(setting(QStringLiteral("ToDate")), QStringLiteral("2026-05-01"));
    window->hide();
}
