/*
 * Tests the scheduler window, frmScheduler, on a fake process tree and the fixture's crontab, with
 * the fixture's ui queueing answers to prompts and recording the messages shown. The window checks
 * for a cron daemon when activated, then lists all jobs. Its kind buttons show and hide frames,
 * and adding a job reads the boxes, asks for a name and writes through Schedule. Each bad input is
 * one message with the crontab left unchanged, and removal asks first.
 */
#include "DatePicker.h"
#include "Messages.h"
#include "SchedulerFixture.h"
#include "Screenshot.h"
#include "frmScheduler.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTableView>
#include <gtest/gtest.h>

namespace
{
const QString kProgram = QStringLiteral("/opt/calidora/calidora");

// Adds to the scheduler fixture a fake process root with a 500 ms wait for a daemon to start, and
// one bash process so the list is not empty.
struct WindowFixture : SchedulerFixture {
    std::unique_ptr<frmScheduler> window;
    frmScheduler::Service service;

    WindowFixture()
    {
        service.procRoot = dir.path() + QStringLiteral("/proc");
        service.waitMs = 500;
        process("1", "bash");
    }
    // Only comm is written; the window's service decides on the process name alone.
    void process(const char *pid, const QByteArray &comm) const
    {
        QDir().mkpath(service.procRoot + "/" + pid);
        QFile file(service.procRoot + "/" + pid + "/comm");
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(comm + "\n");
    }
    // Opens the window with a cron daemon running.
    void open(bool cronRunning = true)
    {
        if (cronRunning)
            process("2", "cron");
        window = std::make_unique<frmScheduler>(places, service);
        window->Form_Activate();
        window->txtApplication->setText(kProgram);
    }
    // Finds a frame by its exact title, or nullptr, which the tests then dereference.
    QGroupBox *frame(const QString &title)
    {
        for (QGroupBox *box : window->findChildren<QGroupBox *>())
            if (box->title() == title)
                return box;
        return nullptr;
    }
    QAbstractItemModel *grid() { return window->lxGridJobs->model(); }
    QString cell(int row, int column) { return grid()->index(row, column).data().toString(); }
    // Checks the kind button and calls its handler as a click would, so the frames follow.
    void kind(int index)
    {
        window->optWhen[index]->setChecked(true);
        window->optWhen_Click(index);
    }
    void time(const char *hours, const char *mins)
    {
        window->txtHours->setText(QString::fromLatin1(hours));
        window->txtMins->setText(QString::fromLatin1(mins));
    }
    // The name answer is queued before the click that asks for it.
    void add(const QString &name)
    {
        ui.answerInput(name);
        window->cmdAddJob_Click();
    }
    void selectRow(int row) { window->lxGridJobs->setCurrentIndex(grid()->index(row, 0)); }
};
} // namespace

TEST(frmScheduler, LoadsWithTheListOfEveryJob)
{
    WindowFixture f;
    f.setCrontab(ForeignCrontab());
    // The advance warning shown comes from the application's setting.
    f.app->setAdvanceWarning(14);
    f.open();
    EXPECT_TRUE(f.ui.shown().isEmpty());
    EXPECT_EQ(f.window->windowTitle(), QStringLiteral("Status Report Scheduler"));
    EXPECT_EQ(f.window->txtParameter->text(), QStringLiteral("-StatusReport"));
    EXPECT_EQ(f.window->txtAdvanceWarning->text(), QStringLiteral("14"));
    EXPECT_EQ(f.window->txtInterval->text(), QStringLiteral("1"));
    // The date list holds 30 entries, "01" to "30", and all twelve months start selected, as do
    // the first kind (daily) and Monday.
    ASSERT_EQ(f.window->lstDayofMonth->count(), 30);
    EXPECT_EQ(f.window->lstDayofMonth->item(0)->text(), QStringLiteral("01"));
    EXPECT_EQ(f.window->lstDayofMonth->item(29)->text(), QStringLiteral("30"));
    EXPECT_EQ(f.window->lstMonths->selectedItems().size(), 12);
    EXPECT_TRUE(f.window->optWhen[0]->isChecked());
    EXPECT_TRUE(f.window->chkDay[1]->isChecked());
    ASSERT_EQ(f.grid()->rowCount(), 3);
    EXPECT_EQ(f.cell(0, 0), QStringLiteral("backup"));
    EXPECT_EQ(f.cell(0, 1), QStringLiteral("At 05:30 on Mon, Tue, Wed, Thu, Fri  "));
    EXPECT_EQ(f.cell(0, 2), QStringLiteral("/usr/local/bin/backup"));
    EXPECT_EQ(f.cell(2, 3), QStringLiteral("3"));
}

TEST(frmScheduler, FramesOfEachKind)
{
    WindowFixture f;
    f.open();
    const struct {
        int kind;
        bool time, every, runDate, on, dayOfMonth;
        const char *unit;
    } cases[] = {
        { 0, true, true, false, false, false, "Day(s)" },
        { 1, true, true, false, true, false, "Week(s)" },
        { 2, true, false, false, false, true, nullptr },
        { 3, true, false, true, false, false, nullptr },
        { 4, false, false, false, false, false, nullptr },
    };
    for (const auto &c : cases) {
        f.kind(c.kind);
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(!f.frame("Time of Day:")->isHidden(), c.time);
        EXPECT_EQ(!f.frame("Every:")->isHidden(), c.every);
        EXPECT_EQ(!f.frame("Run Date:")->isHidden(), c.runDate);
        EXPECT_EQ(!f.frame("On:")->isHidden(), c.on);
        EXPECT_EQ(!f.frame("Day of Mo:")->isHidden(), c.dayOfMonth);
        EXPECT_EQ(!f.frame("In Month(s)")->isHidden(), c.dayOfMonth);
        if (c.unit) {
            EXPECT_EQ(f.window->lblInterval->text(), QString::fromLatin1(c.unit));
        }
    }
}

TEST(frmScheduler, ParametersFollowTheApplication)
{
    WindowFixture f;
    f.open();
    f.window->txtApplication->setText(QStringLiteral("/usr/bin/xclock"));
    EXPECT_TRUE(f.window->txtParameter->text().isEmpty());
    // A program named Calidora gets the -StatusReport parameter, whatever its folder or letter
    // case; any other program gets none.
    f.window->txtApplication->setText(QStringLiteral("/opt/other/Calidora"));
    EXPECT_EQ(f.window->txtParameter->text(), QStringLiteral("-StatusReport"));
    f.ui.answerFile(QStringLiteral("/usr/bin/xclock"));
    f.window->cmdBrowse_Click();
    EXPECT_EQ(f.window->txtApplication->text(), QStringLiteral("/usr/bin/xclock"));
    EXPECT_TRUE(f.window->txtParameter->text().isEmpty());
    EXPECT_EQ(f.ui.shownOf(UiKind::Open).value(0).text, QStringLiteral("Find file to link"));
}

// A job of each kind through the window: its entry, its text, the autostart entry.
TEST(frmScheduler, AddsAJobOfEachKind)
{
    WindowFixture f;
    f.setCrontab(ForeignCrontab());
    f.open();
    // Settings carry over from one kind to the next: 08:00 stays; the weekly job adds Friday
    // (chkDay[5]) to the default Monday.
    f.time("8", "0");
    f.window->txtInterval->setText("3");
    f.add("Every three days");
    f.kind(1);
    f.window->txtInterval->setText("2");
    f.window->chkDay[5]->setChecked(true);
    f.add("Fortnightly");
    f.kind(2);
    f.window->lstMonths->clearSelection();
    // Items 0 and 14 are dates "01" and "15"; months 0 and 6 are January and July.
    for (int n : { 0, 14 })
        f.window->lstDayofMonth->item(n)->setSelected(true);
    for (int n : { 0, 6 })
        f.window->lstMonths->item(n)->setSelected(true);
    f.add("Twice a year");
    f.kind(3);
    f.window->dtpRunDate->setValue(QDate(2026, 12, 24));
    f.time("9", "15");
    f.add("Christmas Eve");
    f.kind(4);
    f.add("At log-on");
    EXPECT_EQ(f.ui.messageIds(), QList<long>());
    // Three foreign jobs plus five new ones, at rows 3 to 7.
    ASSERT_EQ(f.grid()->rowCount(), 8);
    const char *texts[] = {
        "At 08:00 every 3 days, starting 13 Dec 2026  ",
        "At 08:00 every 2 weeks on Mon, Fri, starting 13 Dec 2026  ",
        "At 08:00 on day 1, 15 of Jan, Jul, starting 13 Dec 2026  ",
        "At 09:15 on 24 Dec 2026  ",
        "At log-on  ",
    };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(f.cell(3 + i, 1), QString::fromLatin1(texts[i]));
        EXPECT_EQ(f.cell(3 + i, 2), kProgram);
    }
    const QByteArray crontab = f.crontab();
    EXPECT_TRUE(crontab.startsWith(ForeignCrontab()));
    // The bits of the trigger records: days 1 and 15, January and July; Mon and Fri.
    EXPECT_TRUE(crontab.contains("\n0 8 1,15 1,7 * ")) << crontab.toStdString();
    // The tag line ends with the name, and the entry follows on the next line.
    EXPECT_TRUE(crontab.contains("every=2;days=mon,fri;name=Fortnightly\n0 8 * * 1,5 "));
    // A once trigger needs the run-day check; the program is the checker itself, so the check and
    // the report share one command.
    EXPECT_TRUE(crontab.contains("'--run-day=kind=once;begin=2026-12-24;at=09:15' -StatusReport"));
    EXPECT_TRUE(QFile::exists(f.places.autostartFolder + "/calidora-at-log-on.desktop"));
    // Screenshots at a fixed size, one for each of the first three kinds.
    f.window->resize(900, 680);
    SaveScreenshot(f.window.get(), QStringLiteral("frmScheduler"));
    f.kind(1);
    SaveScreenshot(f.window.get(), QStringLiteral("frmScheduler_weekly"));
    f.kind(2);
    SaveScreenshot(f.window.get(), QStringLiteral("frmScheduler_monthly"));
}

// Numbers out of range, names cron or the list cannot keep, missing choices: each a message,
// and the crontab stays as it was.
TEST(frmScheduler, BadEntriesAreRefused)
{
    WindowFixture f;
    f.setCrontab(ForeignCrontab());
    f.open();
    const struct {
        int kind;
        QLineEdit *box;
        const char *text;
        long message;
    } numbers[] = {
        { 0, f.window->txtInterval, "0", 9058 },
        { 1, f.window->txtInterval, "100", 9058 },
        { 0, f.window->txtHours, "24", 9058 },
        { 3, f.window->txtMins, "60", 9058 },
        { 0, f.window->txtHours, "", 9061 },
        { 0, f.window->txtMins, "x", 9105 },
    };
    for (const auto &c : numbers) {
        // Each case resets the interval and time before spoiling the one box under test.
        f.kind(c.kind);
        f.window->txtInterval->setText("1");
        f.time("8", "0");
        c.box->setText(QString::fromLatin1(c.text));
        f.ui.clear();
        f.window->cmdAddJob_Click();
        EXPECT_EQ(f.ui.messageIds(), QList<long> { c.message }) << c.text;
    }
    f.time("8", "0");
    f.kind(0);
    // Each of the four names is refused with 9160 and asked again; the empty answer cancels, with
    // no further message.
    for (const char *name : { "Bob's report", "100% due", "two\nlines", "say \"hi\"" })
        f.ui.answerInput(QString::fromUtf8(name));
    f.ui.answerInput(std::nullopt);
    f.ui.clear();
    f.window->cmdAddJob_Click();
    EXPECT_EQ(f.ui.messageIds(), (QList<long> { 9160, 9160, 9160, 9160 }));

    // Cron reads an unescaped % in a command as a line break, so the parameter is refused with
    // 9161.
    f.window->txtParameter->setText(QStringLiteral("-StatusReport 5%"));
    f.ui.clear();
    f.window->cmdAddJob_Click();
    EXPECT_EQ(f.ui.messageIds(), QList<long> { 9161 });
    f.window->txtParameter->setText(QStringLiteral("-StatusReport"));

    // Each kind is spoiled in turn while the others keep their state: no weekdays, no dates, a run
    // date before the begin day, and no program.
    f.kind(1);
    for (QCheckBox *day : f.window->chkDay)
        day->setChecked(false);
    f.kind(2);
    f.window->lstDayofMonth->clearSelection();
    f.kind(3);
    f.window->dtpRunDate->setValue(QDate(2026, 12, 12));
    f.window->txtApplication->clear();
    f.ui.clear();
    f.window->cmdAddJob_Click();
    f.window->txtApplication->setText(kProgram);
    for (int kind : { 1, 2, 3 }) {
        f.kind(kind);
        f.window->cmdAddJob_Click();
    }
    // The empty program is found first (9084), then each kind's own fault: 9166, 9167 and 9169.
    EXPECT_EQ(f.ui.messageIds(), (QList<long> { 9084, 9166, 9167, 9169 }));
    EXPECT_EQ(f.crontab(), ForeignCrontab());
    EXPECT_EQ(f.grid()->rowCount(), 3);
}

TEST(frmScheduler, ANameInUseIsAskedAgain)
{
    WindowFixture f;
    f.setCrontab(ForeignCrontab());
    f.open();
    // "backup" belongs to a foreign job, so 9085 is shown and the name asked again; the second
    // name is taken.
    f.ui.answerInput(QStringLiteral("backup"));
    f.ui.answerInput(QStringLiteral("Calidora Past Due Report"));
    f.window->cmdAddJob_Click();
    EXPECT_EQ(f.ui.messageIds(), QList<long> { 9085 });
    const auto inputs = f.ui.shownOf(UiKind::Input);
    ASSERT_EQ(inputs.size(), 2);
    EXPECT_EQ(inputs[0].text, QStringLiteral("Type the task name"));
    ASSERT_EQ(f.grid()->rowCount(), 4);
    EXPECT_EQ(f.cell(3, 0), QStringLiteral("Calidora Past Due Report"));
}

TEST(frmScheduler, AFailingCrontabCommandIsShown)
{
    WindowFixture f;
    f.setCrontab(ForeignCrontab());
    // The script lists through busybox but fails to install, writing its reason to standard error.
    f.places.crontabCommand = f.scriptCommand("refuses.sh",
        QStringLiteral("if [ \"$1\" = -l ]; then busybox crontab -c %1 -l; exit; fi\n"
                       "echo 'crontab: no space left' >&2; exit 1\n")
            .arg(f.spool())
            .toUtf8());
    f.open();
    f.add("New");
    EXPECT_EQ(f.ui.messageIds(), QList<long> { 9162 });
    // The message's description carries the command's own words.
    EXPECT_TRUE(f.ui.lastMessage()->description.contains("no space left"));
    EXPECT_EQ(f.crontab(), ForeignCrontab());
    EXPECT_EQ(f.grid()->rowCount(), 3);
}

TEST(frmScheduler, RemovesTheSelectedJob)
{
    WindowFixture f;
    f.setCrontab(ForeignCrontab());
    f.open();
    f.add("Mine");
    f.selectRow(3);
    f.ui.clear();
    // The first answer is No, so the job stays; the question (3404) ends with the job's name.
    f.ui.answerMessage(AnsNo);
    f.window->cmdRemoveJob_Click();
    ASSERT_EQ(f.ui.messageIds(), QList<long> { 3404 });
    EXPECT_TRUE(f.ui.lastMessage()->description.endsWith(" Mine?"));
    EXPECT_EQ(f.grid()->rowCount(), 4);
    f.selectRow(3);
    f.ui.answerMessage(AnsYes);
    f.window->cmdRemoveJob_Click();
    EXPECT_EQ(f.grid()->rowCount(), 3);
    EXPECT_EQ(f.crontab(), ForeignCrontab());
}

TEST(frmScheduler, SelectingJobsThatCannotBeEdited)
{
    WindowFixture f;
    QByteArray twice = ForeignCrontab();
    // Two tag-and-entry pairs share the name "Twice", so they are listed as one job with two
    // triggers.
    for (const char *hour : { "8", "18" })
        twice += QByteArray("# calidora-job: kind=daily;begin=2026-12-13;at=") + hour
            + ":00;every=1;name=Twice\n0 " + hour + " * * * /opt/calidora/calidora -StatusReport\n";
    f.setCrontab(twice);
    f.open();
    ASSERT_EQ(f.grid()->rowCount(), 4);
    EXPECT_EQ(f.cell(3, 1),
        QStringLiteral("At 08:00 every day, starting 13 Dec 2026  At 18:00 "
                       "every day, starting 13 Dec 2026  "));
    f.selectRow(0);
    f.selectRow(3);
    // The three selections raise exactly the messages 9001 and 9002, in that order.
    f.selectRow(1); // every 5 minutes
    EXPECT_EQ(f.ui.messageIds(), (QList<long> { 9001, 9002 }));
}

TEST(frmScheduler, TheCronService)
{
    const struct {
        bool procList;
        bool anyProcess;
        int answer;
        QString startCommand;
        QList<long> messages;
        const char *lastText;
        bool listed;
    } cases[] = {
        { true, true, AnsNo, {}, { 9086 }, nullptr, false },
        { true, true, AnsYes, "START", { 9086, 282 }, nullptr, true },
        { true, true, AnsYes, "sh -c 'exit 3'", { 9086, 0 }, "Error 3", false },
        { true, true, AnsYes, "/nonexistent/systemctl start cron", { 9086, 8005 }, nullptr, false },
        { true, true, AnsYes, "true", { 9086, 290 }, nullptr, false },
        { false, false, 0, {}, { 9022 }, nullptr, false },
        { true, false, 0, {}, { 9087 }, nullptr, false },
    };
    for (const auto &c : cases) {
        WindowFixture f;
        SCOPED_TRACE(c.startCommand.toStdString());
        f.setCrontab(ForeignCrontab());
        // The fixture's process tree is rebuilt for each case as it needs; open(false) adds no
        // daemon.
        QDir(f.service.procRoot).removeRecursively();
        if (c.procList)
            QDir().mkpath(f.service.procRoot);
        if (c.anyProcess)
            f.process("1", "bash");
        f.service.startCommand = c.startCommand == "START"
            ? QStringLiteral("sh -c 'mkdir %1/7 && echo crond > %1/7/comm'").arg(f.service.procRoot)
            : c.startCommand;
        // An answer is queued only when the case expects the start question.
        if (c.answer)
            f.ui.answerMessage(c.answer);
        f.open(false);
        EXPECT_EQ(f.ui.messageIds(), c.messages);
        if (c.lastText) {
            EXPECT_EQ(f.ui.lastMessage()->description, QString::fromLatin1(c.lastText));
        }
        EXPECT_EQ(f.grid()->rowCount(), c.listed ? 3 : 0);
    }
}

TEST(frmScheduler, HelpAndClosing)
{
    WindowFixture f;
    f.open();
    f.window->cmdHelp_Click();
    // Help opens topic 10348.
    EXPECT_EQ(f.ui.shownOf(UiKind::Help).value(0).number, 10348);
    // Two characters at most; a third is not taken.
    f.window->txtAdvanceWarning->setText(QStringLiteral("120"));
    EXPECT_EQ(f.window->txtAdvanceWarning->text(), QStringLiteral("12"));
    // A negative warning is refused with 9090 on closing, and 0 is kept.
    f.window->txtAdvanceWarning->setText(QStringLiteral("-1"));
    f.window->reject();
    EXPECT_EQ(f.ui.messageIds(), QList<long> { 9090 });
    EXPECT_EQ(f.app->AdvanceWarning(), 0);
    f.window->txtAdvanceWarning->setText(QStringLiteral("21"));
    f.window->reject();
    EXPECT_EQ(f.app->AdvanceWarning(), 21);
    // The value set on closing is still 21 after the application is started again.
    f.start();
    EXPECT_EQ(f.app->AdvanceWarning(), 21);
}
