/*
 * End-to-end tests of the custodian notification window and of its command-line twin,
 * NotifyCommand. They run on a fixture data file and, where mail is sent, on the local SMTP
 * server. WindowFixture opens the window, finds controls by object name, fills the mail settings,
 * runs Send or Test and waits for sendFinished. Each delivered attachment is compared with a
 * report the test exports itself from the same inputs. Every run must leave no notification folder
 * in a private TMPDIR.
 */
#include "frmNotifyCustodian.h"
#include "CustodianGridModel.h"
#include "CustodianReport.h"
#include "DatePicker.h"
#include "Messages.h"
#include "NotifyCommand.h"
#include "NotifyFixture.h"
#include "Report.h"
#include "ReportCatalogue.h"
#include "ReportExporter.h"
#include "Screenshot.h"
#include "ShortDate.h"
#include "SmtpTestServer.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTcpServer>
#include <QTextStream>
#include <gtest/gtest.h>

namespace
{
// The sender address, used both in configure and in the checks that test mode mails the sender.
const QString kFrom = QStringLiteral("lab@example.com");

struct WindowFixture : NotifyFixture {
    // TMPDIR is pointed here, so the window's export folders land where the tests inspect them and
    // tempFolderEmpty checks for leftovers.
    QTemporaryDir temp; // the system's temporary folder for this test
    std::unique_ptr<frmNotifyCustodian> window;

    WindowFixture() { qputenv("TMPDIR", temp.path().toUtf8()); }
    ~WindowFixture()
    {
        // The window is destroyed before TMPDIR is unset.
        window.reset();
        qunsetenv("TMPDIR");
    }

    void open()
    {
        // Each call replaces the previous window, which is how tests reopen the window to see
        // saved settings.
        window = std::make_unique<frmNotifyCustodian>(db);
        window->show();
    }
    template <typename T> T *get(const char *name)
    {
        // A missing child is reported by its name and null is returned.
        T *child = window->findChild<T *>(QString::fromLatin1(name));
        EXPECT_TRUE(child) << name;
        return child;
    }
    CustodianGridModel *grid()
    {
        // Casts the view's model directly, so this holds only while the table shows the
        // CustodianGridModel itself, with no proxy between them.
        return static_cast<CustodianGridModel *>(get<QTableView>("lxGridCustodians")->model());
    }
    QString label(const char *name) { return get<QLabel>(name)->text(); }
    QStringList status()
    {
        QStringList lines;
        auto *list = get<QListWidget>("lstStatus");
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
        return lines;
    }
    // Grid rows as "name|items|address|checked|picture".
    QStringList rows()
    {
        // checked is x or -. picture is MISSING when the name cell has a decoration, which in
        // these tests marks a custodian without an address.
        QStringList shown;
        CustodianGridModel *model = grid();
        for (int r = 0; r < model->rowCount(); ++r) {
            const QModelIndex name = model->index(r, CustodianGridModel::Name);
            shown << QStringLiteral("%1|%2|%3|%4|%5")
                         .arg(name.data().toString(),
                             model->index(r, CustodianGridModel::Items).data().toString(),
                             model->index(r, CustodianGridModel::EmailAddress).data().toString(),
                             name.data(Qt::CheckStateRole).toInt() == Qt::Checked ? "x" : "-",
                             name.data(Qt::DecorationRole).isNull() ? "" : "MISSING");
        }
        return shown;
    }
    bool setCheck(int row, bool on)
    {
        // Returns whether the model accepted the change; a row without an address refuses a check.
        return grid()->setData(grid()->index(row, CustodianGridModel::Name),
            on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
    bool editAddress(int row, const QString &text)
    {
        // Goes through the model as a user edit would, so validation, storage and auditing all
        // run.
        return grid()->setData(grid()->index(row, CustodianGridModel::EmailAddress), text);
    }
    // Fills every setting a run needs. format picks an optReportFormat radio button: in the tests
    // below, 3 yields .txt attachments and 0 yields PDF.
    void configure(int port, int format = 3)
    {
        get<QLineEdit>("txtServer")->setText(QStringLiteral("127.0.0.1"));
        get<QSpinBox>("spnPort")->setValue(port);
        get<QSpinBox>("spnTimeout")->setValue(20);
        get<QLineEdit>("txtFromName")->setText(QStringLiteral("Cal Lab"));
        get<QLineEdit>("txtFromEmail")->setText(kFrom);
        get<QLineEdit>("txtSubject")->setText(QStringLiteral("Items due"));
        get<QPlainTextEdit>("txtMsg")->setPlainText(QStringLiteral("Your items are due."));
        get<QPlainTextEdit>("txtReportText")
            ->setPlainText(QStringLiteral("Bring them to the lab."));
        window->findChild<QRadioButton *>(QStringLiteral("optReportFormat%1").arg(format))
            ->setChecked(true);
    }
    // Runs Send (or Test) and waits for the end of the run.
    void send(bool test = false)
    {
        // The spy exists before the click, so an early finish cannot be missed.
        QSignalSpy finished(window.get(), &frmNotifyCustodian::sendFinished);
        test ? window->cmdTest_Click() : window->cmdSend_Click();
        // Right after the click the run is still going and Send is disabled, so the run does not
        // block; the wait allows 120 seconds.
        EXPECT_TRUE(window->isSending());
        EXPECT_FALSE(get<QPushButton>("cmdSend")->isEnabled());
        EXPECT_TRUE(finished.wait(120000));
        EXPECT_TRUE(get<QPushButton>("cmdSend")->isEnabled());
    }
    // The custodian's report as the run exports it, made here by the test.
    QByteArray expectedText(const QString &custodian, const QDate &through, const QString &text)
    {
        // Opens the built-in report on the fixture's data file and prepares it for one custodian,
        // date and text, as a run would. It then exports the report as text to a throwaway folder
        // and returns the bytes.
        Report report;
        report.open(ReportCatalogue::builtInPath(CustodianReport::reportName()));
        report.setLocation(dataPath());
        report.setPassword(password);
        CustodianReport::prepare(report, app->CompanyName(), custodian, through, text);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("expected.txt"));
        ReportExporter::exportReport(report, ReportExportFormat::Text, path);
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
    // No notification folder is left in the system's temporary folder.
    bool tempFolderEmpty()
    {
        // Hidden entries count too; notification folders are matched by their name prefix.
        return QDir(temp.path())
            .entryList({ QStringLiteral("calidora-notify-*") },
                QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
            .isEmpty();
    }
};

// Decodes the base64 content of attachment n from the parsed-mail JSON.
QByteArray attachment(const QJsonObject &mail, int n = 0)
{
    return QByteArray::fromBase64(
        mail["attachments"].toArray().at(n).toObject()["content"].toString().toLatin1());
}
QString attachmentName(const QJsonObject &mail)
{
    return mail["attachments"].toArray().at(0).toObject()["filename"].toString();
}
QString header(const QJsonObject &mail, const char *name)
{
    return mail["headers"].toObject()[QString::fromLatin1(name)].toString();
}
} // namespace

TEST(frmNotifyCustodian, GridCountsCheckRulesAndMissingPicture)
{
    WindowFixture f;
    f.app->setCompanyName(QStringLiteral("Acme"));
    f.custodian(QStringLiteral("Ann"), QStringLiteral("ann@example.com"));
    f.custodian(QStringLiteral("Bob"));
    f.custodian(QStringLiteral("Cy"), QStringLiteral("cy@example.com"));
    // Ann has items due today and three days ago, Cy one today and one tomorrow. With the date at
    // today, Ann counts 2 and Cy 1.
    f.dueItem(1, QStringLiteral("Ann"), NotifyFixture::today());
    f.dueItem(2, QStringLiteral("Ann"), NotifyFixture::today().addDays(-3));
    f.dueItem(3, QStringLiteral("Bob"), NotifyFixture::today());
    f.dueItem(4, QStringLiteral("Cy"), NotifyFixture::today());
    f.dueItem(5, QStringLiteral("Cy"), NotifyFixture::today().addDays(1));
    f.open();
    EXPECT_EQ(f.window->windowTitle(), QStringLiteral("Notify Custodians by Email"));
    // Rows come in name order. Bob has no address, so he starts unchecked and marked MISSING,
    // while the others start checked.
    EXPECT_EQ(f.rows(),
        (QStringList { QStringLiteral("Ann|2|ann@example.com|x|"),
            QStringLiteral("Bob|1||-|MISSING"), QStringLiteral("Cy|1|cy@example.com|x|") }));
    // Two checked rows give the count followed by message 3303; Bob's missing address shows
    // message 3304.
    EXPECT_EQ(f.label("lblEmailsToSend"), QStringLiteral("2 ") + GetMessage(3303));
    EXPECT_EQ(f.label("lblEmailMissing"), GetMessage(3304));
    EXPECT_EQ(f.status(), QStringList { GetMessage(3307) });
    EXPECT_TRUE(f.get<QProgressBar>("pgbSent")->isHidden());
    SaveScreenshot(f.window.get(), QStringLiteral("frmNotifyCustodian_open"));

    f.setCheck(1, true); // no address: stays unchecked
    EXPECT_EQ(f.rows().at(1), QStringLiteral("Bob|1||-|MISSING"));
    f.setCheck(0, false);
    // One checked row gives message 3302, and none gives 3301.
    EXPECT_EQ(f.label("lblEmailsToSend"), GetMessage(3302));
    f.setCheck(2, false);
    EXPECT_EQ(f.label("lblEmailsToSend"), GetMessage(3301));
    // None of these steps raised a message.
    EXPECT_TRUE(f.ui.messageIds().isEmpty());
}

TEST(frmNotifyCustodian, NothingDueSaysSoWithTheDate)
{
    WindowFixture f;
    f.custodian(QStringLiteral("Ann"), QStringLiteral("ann@example.com"));
    f.dueItem(1, QStringLiteral("Ann"), NotifyFixture::today().addDays(40));
    // NowThrough is stored as a number of days after today. 7 moves the date a week on, still
    // short of the item due in 40 days.
    f.app->SaveSetting(
        QStringLiteral("Startup"), QStringLiteral("NowThrough"), QStringLiteral("7"));
    f.open();
    const QDate through = NotifyFixture::today().addDays(7);
    EXPECT_EQ(f.get<DatePicker>("dtpNowThrough")->value(), through);
    EXPECT_EQ(f.grid()->rowCount(), 0);
    // With no rows, the label is message 126 followed by the date and a full stop.
    EXPECT_EQ(f.label("lblEmailsToSend"),
        GetMessage(126) + QLatin1Char(' ') + ShortDateText(through) + QLatin1Char('.'));
    EXPECT_EQ(f.label("lblEmailMissing"), QString());
}

TEST(frmNotifyCustodian, AddressEditsAreCheckedStoredAndAudited)
{
    WindowFixture f;
    f.custodian(QStringLiteral("Ann"), QStringLiteral("ann@example.com"));
    f.custodian(QStringLiteral("Bob"));
    f.dueItem(1, QStringLiteral("Ann"), NotifyFixture::today());
    f.dueItem(2, QStringLiteral("Bob"), NotifyFixture::today());
    f.open();

    // A malformed address is refused with message 113, and nothing is stored.
    EXPECT_FALSE(f.editAddress(1, QStringLiteral("bob.example.com")));
    EXPECT_EQ(f.ui.messageIds(), QList<long> { 113 });
    EXPECT_TRUE(f.email(QStringLiteral("Bob")).isEmpty());
    EXPECT_EQ(f.rows().at(1), QStringLiteral("Bob|1||-|MISSING"));

    // Surrounding spaces are trimmed before storing. Gaining an address checks the row and clears
    // the missing label.
    EXPECT_TRUE(f.editAddress(1, QStringLiteral(" bob@example.com ")));
    EXPECT_EQ(f.email(QStringLiteral("Bob")), QStringLiteral("bob@example.com"));
    EXPECT_EQ(f.rows().at(1), QStringLiteral("Bob|1|bob@example.com|x|"));
    EXPECT_EQ(f.label("lblEmailsToSend"), QStringLiteral("2 ") + GetMessage(3303));
    EXPECT_EQ(f.label("lblEmailMissing"), QString());

    // Clearing an address stores NULL, not an empty string, and unchecks the row.
    EXPECT_TRUE(f.editAddress(0, QString()));
    EXPECT_TRUE(
        f.db.scalar(QStringLiteral("SELECT EmailAddress FROM Custodian WHERE Custodian = 'Ann'"))
            .isNull());
    EXPECT_EQ(f.rows().at(0), QStringLiteral("Ann|1||-|MISSING"));
    EXPECT_EQ(f.label("lblEmailsToSend"), GetMessage(3302));
    // Each accepted edit leaves one audit row holding the old and new values; the refused edit
    // leaves none.
    EXPECT_EQ(f.audit(),
        (QStringList { QStringLiteral("Edit|EmailAddress||bob@example.com"),
            QStringLiteral("Edit|EmailAddress|ann@example.com|") }));

    // A failing audit row keeps nothing of the change and says why.
    f.breakAudit();
    f.ui.clear();
    EXPECT_FALSE(f.editAddress(0, QStringLiteral("ann@lab.example")));
    // Exactly one message is shown, and both the table and the grid keep the empty address.
    EXPECT_EQ(f.ui.shownOf(UiKind::Message).size(), 1);
    EXPECT_TRUE(f.email(QStringLiteral("Ann")).isEmpty());
    EXPECT_EQ(f.rows().at(0), QStringLiteral("Ann|1||-|MISSING"));
}

TEST(frmNotifyCustodian, SendDeliversEachCheckedCustodianItsReport)
{
    WindowFixture f;
    SmtpTestServer server;
    f.app->setCompanyName(QStringLiteral("Acme's Lab"));
    f.custodian(QStringLiteral("Ann"), QStringLiteral("ann@example.com"));
    f.custodian(QStringLiteral("Bob"), QStringLiteral("bob@example.com"));
    f.custodian(QStringLiteral("Cy"), QStringLiteral("cy@example.com"));
    f.custodian(QStringLiteral("Dee"));
    // Items fall due yesterday, today and tomorrow. Only the first two are on or before today, so
    // Ann's report lists two gauges.
    for (int i = 1; i <= 3; ++i)
        f.dueItem(i, QStringLiteral("Ann"), NotifyFixture::today().addDays(i - 2));
    f.dueItem(4, QStringLiteral("Bob"), NotifyFixture::today());
    f.dueItem(5, QStringLiteral("Cy"), NotifyFixture::today());
    f.dueItem(6, QStringLiteral("Dee"), NotifyFixture::today());
    f.open();
    f.configure(server.port());
    f.setCheck(2, false); // Cy is not mailed
    // Each export lies, while its message is sent, in an owner-only folder of the temporary one.
    QStringList exported;
    // Watches status lines as they are added, so each export is inspected while it still exists.
    // Field 3 of the line split on spaces is taken as the file path.
    QObject::connect(f.get<QListWidget>("lstStatus")->model(), &QAbstractItemModel::rowsInserted,
        [&f, &exported](const QModelIndex &, int first) {
            const QString line = f.get<QListWidget>("lstStatus")->item(first)->text();
            if (!line.startsWith(QStringLiteral("STATUS: Attaching Report ")))
                return;
            const QFileInfo file(line.section(QLatin1Char(' '), 3));
            const QFileInfo folder(file.absolutePath());
            exported << file.fileName();
            EXPECT_TRUE(file.exists());
            // The export folder sits directly inside the test's temporary folder.
            EXPECT_EQ(folder.absolutePath(), QFileInfo(f.temp.path()).absoluteFilePath());
            const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
                | QFileDevice::ExeOther;
            // No group or other permission bits are set, while the owner can write.
            EXPECT_EQ(folder.permissions() & others, QFileDevice::Permissions());
            EXPECT_TRUE(folder.permissions() & QFileDevice::WriteOwner);
        });
    f.send();
    // Only Ann and Bob are exported: Cy is unchecked and Dee has no address.
    EXPECT_EQ(exported, (QStringList { QStringLiteral("Ann.txt"), QStringLiteral("Bob.txt") }));

    // Messages are numbered in the order the server received them.
    ASSERT_EQ(server.received(), 2);
    const QStringList names = { QStringLiteral("Ann"), QStringLiteral("Bob") };
    for (int n = 1; n <= 2; ++n) {
        const QString name = names.at(n - 1);
        const QJsonObject mail = server.parsed(n);
        EXPECT_TRUE(mail["defects"].toArray().isEmpty());
        EXPECT_EQ(
            header(mail, "To"), QStringLiteral("%1 <%2@example.com>").arg(name, name.toLower()));
        EXPECT_EQ(header(mail, "From"), QStringLiteral("Cal Lab <lab@example.com>"));
        EXPECT_EQ(header(mail, "Subject"), QStringLiteral("Items due"));
        EXPECT_EQ(mail["text"].toString().trimmed(), QStringLiteral("Your items are due."));
        ASSERT_EQ(mail["attachments"].toArray().size(), 1);
        EXPECT_EQ(attachmentName(mail), name + QStringLiteral(".txt"));
        // The attachment must match, byte for byte, what the report exports for the same
        // custodian, date and text.
        EXPECT_EQ(attachment(mail),
            f.expectedText(name, NotifyFixture::today(), QStringLiteral("Bring them to the lab.")));
    }
    EXPECT_TRUE(attachment(server.parsed(1)).contains("Action Items for Ann"));
    EXPECT_EQ(attachment(server.parsed(1)).count("Gauge"), 2);
    const QStringList status = f.status();
    EXPECT_TRUE(status.contains(QStringLiteral("SEND: Sent email to Ann <ann@example.com>")));
    EXPECT_TRUE(status.contains(QStringLiteral("SEND: Sent email to Bob <bob@example.com>")));
    EXPECT_EQ(status.last(), QStringLiteral("Job done, 2 messages sent!"));
    EXPECT_EQ(f.get<QProgressBar>("pgbSent")->value(), 100);
    EXPECT_FALSE(f.get<QProgressBar>("pgbSent")->isHidden());
    // Every export folder is gone once the run ends.
    EXPECT_TRUE(f.tempFolderEmpty()) << QDir(f.temp.path()).entryList().join(',').toStdString();
    EXPECT_TRUE(f.ui.messageIds().isEmpty());
    SaveScreenshot(f.window.get(), QStringLiteral("frmNotifyCustodian_sent"));
}

TEST(frmNotifyCustodian, TestSendsEveryMessageToTheSender)
{
    WindowFixture f;
    SmtpTestServer server;
    f.custodian(QStringLiteral("Ann"), QStringLiteral("ann@example.com"));
    f.custodian(QStringLiteral("Bob"), QStringLiteral("bob@example.com"));
    f.dueItem(1, QStringLiteral("Ann"), NotifyFixture::today());
    f.dueItem(2, QStringLiteral("Bob"), NotifyFixture::today());
    f.open();
    // Format 0 sends PDF attachments.
    f.configure(server.port(), 0);
    f.send(true);
    ASSERT_EQ(server.received(), 2);
    for (int n = 1; n <= 2; ++n) {
        // In test mode the envelope goes only to the sender, and the To header shows the sender's
        // mailbox.
        EXPECT_EQ(server.envelope(n)["to"].toArray().toVariantList(), QVariantList { kFrom });
        const QJsonObject mail = server.parsed(n);
        EXPECT_EQ(header(mail, "To"), QStringLiteral("Cal Lab <lab@example.com>"));
        EXPECT_EQ(attachmentName(mail),
            (n == 1 ? QStringLiteral("Ann") : QStringLiteral("Bob")) + QStringLiteral(".pdf"));
        EXPECT_EQ(mail["attachments"].toArray().at(0).toObject()["type"].toString(),
            QStringLiteral("application/pdf"));
        EXPECT_TRUE(attachment(mail).startsWith("%PDF"));
    }
    EXPECT_EQ(f.status().last(), QStringLiteral("Job done, 2 messages sent!"));

    // Test mode lasts one run: the next Send goes to the custodians.
    f.send();
    ASSERT_EQ(server.received(), 4);
    // The third message, the first of the normal run, goes to Ann's own address.
    EXPECT_EQ(server.envelope(3)["to"].toArray().toVariantList(),
        QVariantList { QStringLiteral("ann@example.com") });
}

TEST(frmNotifyCustodian, AwkwardCustodianNamesAndAddresses)
{
    WindowFixture f;
    SmtpTestServer server;
    const QStringList names = { QStringLiteral(".."), QStringLiteral("Line\nBreak"),
        QStringLiteral("O'Brien \"Tex\""), QStringLiteral("R&D / Lab") };
    // The names cover dots only, a line break, quotes with an apostrophe, and & with /.
    for (int i = 0; i < names.size(); ++i) {
        f.custodian(names.at(i), QStringLiteral("c%1@example.com").arg(i));
        f.dueItem(i + 1, names.at(i), NotifyFixture::today());
    }
    f.custodian(
        QStringLiteral("Zed"), QStringLiteral("zed-at-example.com")); // stored before checks
    // The run meets this invalid address and skips the row with message 113 instead of stopping.
    f.dueItem(9, QStringLiteral("Zed"), NotifyFixture::today());
    f.open();
    f.configure(server.port());
    f.send();

    ASSERT_EQ(server.received(), 4);
    // File names put _ in place of each dot, line break, apostrophe, quote, & and / in the name
    // and keep the spaces. Messages arrive in name order.
    const QStringList files = { QStringLiteral("__.txt"), QStringLiteral("Line_Break.txt"),
        QStringLiteral("O_Brien _Tex_.txt"), QStringLiteral("R_D _ Lab.txt") };
    // In status lines, a line break in a name shows as a space.
    const QStringList shownNames = { QStringLiteral(".."), QStringLiteral("Line Break"),
        QStringLiteral("O'Brien \"Tex\""), QStringLiteral("R&D / Lab") };
    for (int n = 1; n <= 4; ++n) {
        const QJsonObject mail = server.parsed(n);
        EXPECT_TRUE(mail["defects"].toArray().isEmpty());
        EXPECT_EQ(attachmentName(mail), files.at(n - 1));
        EXPECT_EQ(server.envelope(n)["to"].toArray().toVariantList(),
            QVariantList { QStringLiteral("c%1@example.com").arg(n - 1) });
        EXPECT_TRUE(header(mail, "To").contains(QStringLiteral("c%1@example.com").arg(n - 1)));
        EXPECT_EQ(attachment(mail),
            f.expectedText(
                names.at(n - 1), NotifyFixture::today(), QStringLiteral("Bring them to the lab.")));
        // The report title holds the name up to its first line break.
        EXPECT_TRUE(QString::fromUtf8(attachment(mail))
                        .contains(QStringLiteral("Action Items for ")
                            + names.at(n - 1).section(QLatin1Char('\n'), 0, 0)));
    }
    const QStringList status = f.status();
    for (const QString &name : shownNames)
        EXPECT_EQ(
            status.filter(QStringLiteral("SEND: Sent email to ") + name + QStringLiteral(" <"))
                .size(),
            1)
            << name.toStdString();
    EXPECT_EQ(status.filter(QStringLiteral("SKIPPED: Zed: ") + GetMessage(113)).size(), 1);
    // The closing line counts both the sent and the skipped messages.
    EXPECT_EQ(status.last(), QStringLiteral("Job done, 4 messages sent! 1 skipped."));
    EXPECT_TRUE(f.tempFolderEmpty())
        << QDir(f.temp.path())
               .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
               .join(QLatin1Char(','))
               .toStdString();
}

TEST(frmNotifyCustodian, AServerFailureEndsTheRunAndSaysWhy)
{
    const struct {
        QStringList options;
    } servers[] = { { { QStringLiteral("--refuse-message") } },
        { { QStringLiteral("--drop-after-mail") } } };
    // One server refuses the message and the other drops the connection after MAIL. In both cases
    // no message is stored.
    for (const auto &kind : servers) {
        WindowFixture f;
        SmtpTestServer server(kind.options);
        f.custodian(QStringLiteral("Ann"), QStringLiteral("ann@example.com"));
        f.custodian(QStringLiteral("Bob"), QStringLiteral("bob@example.com"));
        f.dueItem(1, QStringLiteral("Ann"), NotifyFixture::today());
        f.dueItem(2, QStringLiteral("Bob"), NotifyFixture::today());
        f.open();
        f.configure(server.port());
        f.send();
        EXPECT_EQ(server.received(), 0);
        // The failure shows exactly one message, with the style bits under 0x70 equal to
        // MsgCritical, and the run stops before Bob.
        ASSERT_EQ(f.ui.shownOf(UiKind::Message).size(), 1) << kind.options.join(' ').toStdString();
        EXPECT_EQ(f.ui.lastMessage()->style & 0x70u, quint32(MsgCritical));
        EXPECT_EQ(f.status().last(), QStringLiteral("Job stopped, 0 of 2 messages sent."));
        EXPECT_TRUE(f.tempFolderEmpty())
            << QDir(f.temp.path())
                   .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                   .join(QLatin1Char(','))
                   .toStdString();
    }
}

TEST(frmNotifyCustodian, UnreachableServerAndMissingSender)
{
    WindowFixture f;
    f.custodian(QStringLiteral("Ann"), QStringLiteral("ann@example.com"));
    f.dueItem(1, QStringLiteral("Ann"), NotifyFixture::today());
    f.open();
    QTcpServer closed;
    // Listening and then closing yields a local port on which nothing listens.
    closed.listen(QHostAddress::LocalHost);
    const int port = closed.serverPort();
    closed.close(); // nothing listens: the connection is refused
    f.configure(port);
    f.send();
    EXPECT_EQ(f.ui.shownOf(UiKind::Message).size(), 1);
    // The error text starts with message 117; more detail may follow it.
    EXPECT_TRUE(f.ui.lastMessage()->description.startsWith(GetMessage(117)));

    f.ui.clear();
    // A sender address without a domain fails with message 111, and the run reports 0 of 1 sent.
    f.get<QLineEdit>("txtFromEmail")->setText(QStringLiteral("lab"));
    f.send();
    EXPECT_EQ(f.ui.lastMessage()->description, GetMessage(111));
    EXPECT_EQ(f.status().last(), QStringLiteral("Job stopped, 0 of 1 messages sent."));
}

TEST(frmNotifyCustodian, MessageTextsLoseApostrophesAndKeepTheirLimit)
{
    WindowFixture f;
    f.open();
    auto *text = f.get<QPlainTextEdit>("txtReportText");
    // 200 a's, the 6 characters of the apostrophe phrase and 48 b's make 254. Typing it removes
    // the apostrophe and shows message 275.
    QString typed
        = QString(200, QLatin1Char('a')) + QStringLiteral("'s due") + QString(48, QLatin1Char('b'));
    ASSERT_EQ(typed.size(), 254);
    text->setPlainText(typed);
    EXPECT_EQ(f.ui.messageIds(), QList<long> { 275 });
    EXPECT_EQ(text->toPlainText(), QString(typed).remove(QLatin1Char('\'')));
    f.ui.clear();
    // 255 characters are cut to 254, with message 9067.
    text->setPlainText(QString(255, QLatin1Char('c')));
    EXPECT_EQ(f.ui.messageIds(), QList<long> { 9067 });
    EXPECT_EQ(text->toPlainText(), QString(254, QLatin1Char('c')));
    // The text changed, so closing asks whether to save, and the answer is set to No beforehand.
    f.ui.answerMessage(AnsNo);
    f.window->reject();
}

TEST(frmNotifyCustodian, ClosingOffersToSaveChangedSettings)
{
    {
        WindowFixture f;
        f.open();
        f.get<DatePicker>("dtpNowThrough")->setValue(NotifyFixture::today().addDays(3));
        f.window->reject(); // only the date changed: nothing asked, nothing saved
        EXPECT_TRUE(f.ui.messageIds().isEmpty());
        EXPECT_EQ(
            f.app->GetSetting(QStringLiteral("Startup"), QStringLiteral("NowThrough")), QString());
    }
    WindowFixture f;
    f.open();
    f.get<DatePicker>("dtpNowThrough")->setValue(NotifyFixture::today().addDays(3));
    f.get<QLineEdit>("txtSubject")->setText(QStringLiteral("Due soon"));
    // A changed subject makes closing ask with message 3306; answering No saves nothing.
    f.ui.answerMessage(AnsNo);
    f.window->reject();
    EXPECT_EQ(f.ui.messageIds(), QList<long> { 3306 });
    EXPECT_EQ(f.app->EmailSubject(), QString());

    f.open();
    f.get<DatePicker>("dtpNowThrough")->setValue(NotifyFixture::today().addDays(3));
    f.get<QLineEdit>("txtSubject")->setText(QStringLiteral("Due soon"));
    f.get<QLineEdit>("txtPassword")->setText(QStringLiteral("pw"));
    f.window->findChild<QRadioButton *>(QStringLiteral("optPriority1"))->setChecked(true);
    f.window->findChild<QRadioButton *>(QStringLiteral("optReportFormat1"))->setChecked(true);
    f.get<QSpinBox>("spnPort")->setValue(587);
    // Yes saves each changed setting: the date as a day count after today, and the port under Mail
    // Account.
    f.ui.answerMessage(AnsYes);
    f.window->reject();
    EXPECT_EQ(f.app->EmailSubject(), QStringLiteral("Due soon"));
    EXPECT_EQ(f.app->EPassword(), QStringLiteral("pw"));
    EXPECT_EQ(f.app->Priority(), 1);
    EXPECT_EQ(f.app->ReportFormat(), 1);
    EXPECT_EQ(f.app->GetSetting(QStringLiteral("Startup"), QStringLiteral("NowThrough")),
        QStringLiteral("3"));
    EXPECT_EQ(f.app->GetSetting(QStringLiteral("Mail Account"), QStringLiteral("SMTP Port")),
        QStringLiteral("587"));

    // Reset brings back what was saved.
    f.open();
    EXPECT_EQ(f.get<QLineEdit>("txtSubject")->text(), QStringLiteral("Due soon"));
    f.get<QLineEdit>("txtSubject")->setText(QStringLiteral("Other"));
    // Reset reloads the saved values, takes the status list back to its opening line and restores
    // the saved date.
    f.window->cmdReset_Click();
    EXPECT_EQ(f.get<QLineEdit>("txtSubject")->text(), QStringLiteral("Due soon"));
    EXPECT_EQ(f.status(), QStringList { GetMessage(3307) });
    EXPECT_EQ(f.get<DatePicker>("dtpNowThrough")->value(), NotifyFixture::today().addDays(3));
    f.window->reject(); // nothing changed since the reset
}

TEST(frmNotifyCustodian, TwoHundredCustodiansInOneRun)
{
    WindowFixture f;
    SmtpTestServer server;
    // One transaction around all the inserts.
    f.db.beginTrans();
    for (int i = 1; i <= 200; ++i) {
        // Padding to three digits makes name order match number order, so message 200 belongs to
        // Custodian 200.
        const QString name = QStringLiteral("Custodian %1").arg(i, 3, 10, QLatin1Char('0'));
        f.custodian(name, QStringLiteral("c%1@example.com").arg(i));
        f.dueItem(i, name, NotifyFixture::today());
    }
    f.db.commitTrans();
    f.open();
    EXPECT_EQ(f.label("lblEmailsToSend"), QStringLiteral("200 ") + GetMessage(3303));
    f.configure(server.port());
    f.send();
    EXPECT_EQ(server.received(), 200);
    EXPECT_EQ(f.status().last(), QStringLiteral("Job done, 200 messages sent!"));
    const QJsonObject last = server.parsed(200);
    EXPECT_EQ(attachmentName(last), QStringLiteral("Custodian 200.txt"));
    EXPECT_TRUE(f.tempFolderEmpty())
        << QDir(f.temp.path())
               .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
               .join(QLatin1Char(','))
               .toStdString();
}

TEST(NotifyCommand, RunsTheNotificationWithoutTheWindow)
{
    WindowFixture f;
    SmtpTestServer server;
    f.custodian(QStringLiteral("Ann"), QStringLiteral("ann@example.com"));
    f.custodian(QStringLiteral("Bob"));
    f.dueItem(1, QStringLiteral("Ann"), NotifyFixture::today().addDays(10));
    f.dueItem(2, QStringLiteral("Bob"), NotifyFixture::today());
    // The command takes its mail settings from the saved application settings, with no window
    // involved.
    f.app->setSMTPServer(QStringLiteral("127.0.0.1"));
    f.app->setSenderEmail(kFrom);
    f.app->setEMsg(QStringLiteral("Your items are due."));
    f.app->setReportText(QStringLiteral("Bring them to the lab."));
    f.app->SaveSetting(QStringLiteral("Mail Account"), QStringLiteral("SMTP Port"),
        QString::number(server.port()));

    // code is the expected exit code, and received is the server's running total after the run.
    const struct {
        QStringList arguments;
        int code;
        int received;
    } runs[] = {
        { { QStringLiteral("-NotifyCustodians") }, 0, 0 }, // nothing due today for Ann
        { { QStringLiteral("-NotifyCustodians"), QStringLiteral("-Through"),
              QStringLiteral("2026-03-28") },
            0, 1 },
        { { QStringLiteral("-notifycustodians"), QStringLiteral("-Test"),
              QStringLiteral("-Through"), QStringLiteral("2026-03-28") },
            0, 2 },
        { { QStringLiteral("-NotifyCustodians"), QStringLiteral("-Through"),
              QStringLiteral("soon") },
            2, 2 },
        { { QStringLiteral("-NotifyCustodians"), QStringLiteral("-Bogus") }, 2, 2 },
    };
    // Without -Through, only items due today count: Ann's item ten days out is left out, and Bob
    // is due but listed as missing. The later date brings Ann in. The switch matches in any letter
    // case, and -Test sends to the sender. An unreadable date or an unknown switch exits with 2
    // and sends nothing more.
    for (const auto &run : runs) {
        ASSERT_TRUE(NotifyCommand::matches(run.arguments));
        QString output;
        QTextStream out(&output);
        EXPECT_EQ(NotifyCommand::run(run.arguments, out), run.code) << output.toStdString();
        EXPECT_EQ(server.received(), run.received) << output.toStdString();
        if (run.received == 1) {
            EXPECT_TRUE(output.contains(QStringLiteral("MISSING: Bob has no email address")));
            EXPECT_TRUE(
                output.contains(QStringLiteral("SEND: Sent email to Ann <ann@example.com>")));
            EXPECT_TRUE(output.endsWith(QStringLiteral("Job done, 1 message sent!\n")))
                << output.toStdString();
        }
    }
    // The second message, from the -Test run, went to the sender.
    EXPECT_EQ(server.envelope(2)["to"].toArray().toVariantList(), QVariantList { kFrom });
    // Ann's attachment from the second run matches the report prepared through that run's -Through
    // date.
    EXPECT_EQ(attachment(server.parsed(1)),
        f.expectedText(
            QStringLiteral("Ann"), QDate(2026, 3, 28), QStringLiteral("Bring them to the lab.")));
    // Other command lines are not claimed by this command.
    EXPECT_FALSE(NotifyCommand::matches({ QStringLiteral("-StatusReport") }));
    EXPECT_TRUE(f.tempFolderEmpty())
        << QDir(f.temp.path())
               .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
               .join(QLatin1Char(','))
               .toStdString();
}
