/*
 * Tests the login window, frmLogin, end to end against a temporary data file. load() runs the
 * startup steps: choosing and checking the data file, its INI file and stored database password,
 * and the first-start temporary account. typeAndPress then drives the OK handler. Results are read
 * from several places: the fixture's ui recorder (message ids, styles, file dialogs, shell links),
 * App() for the logged-in identity, the loggedIn and endProgram signals, the log text, and the
 * data file itself. Each load() builds a new window, so loading again stands in for a restart.
 */
#include "Helpers.h"
#include "LoginCheck.h"
#include "LoginThrottle.h"
#include "NewDataFile.h"
#include "Passwords.h"
#include "SecurityFixture.h"
#include "UndeleteOperation.h"
#include "UnsetPassword.h"
#include "UserAdministration.h"
#include "Workspace.h"
#include "frmLogin.h"
#include "frmNewPassWord.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace
{

// This is the style bit that keeps a message out of the error log. The password-related messages
// below must all carry it.
const quint32 kNoLog = MsgNoLog;

} // namespace

class LoginWindow : public SecurityFixture
{
protected:
    std::unique_ptr<frmLogin> login;

    // The new window is built before the unique_ptr releases the old one.
    frmLogin &load()
    {
        login = std::make_unique<frmLogin>();
        login->load();
        return *login;
    }
    void typeAndPress(const QString &name, const QString &password)
    {
        login->txtUserName->setText(name);
        login->txtPassWord->setText(password);
        login->cmdOK->click();
    }
};

// An installation date far in the past makes load() treat this run as a first start. It shows two
// messages naming the temporary account, stores a new installation date, and fills in the account.
TEST_F(LoginWindow, FirstStartShowsTheTemporaryAccountAndLogsIn)
{
    createDataFile();
    App().setInstallationDate(QDate(1950, 1, 1));
    frmLogin &w = load();
    ASSERT_EQ(ui.messageIds(), (QList<long> { 3420, 3422 }));
    const auto messages = ui.shownOf(UiKind::Message);
    EXPECT_EQ(messages[0].text, GetMessage(3420) + QStringLiteral(" ") + GetMessage(3421));
    // Only the masked bits are compared with the icon style, since the no-log bit is set in the
    // same style word.
    EXPECT_EQ(messages[0].report.style & 0x70u, quint32(MsgExclamation));
    EXPECT_EQ(messages[1].text, GetMessage(3422) + QStringLiteral(" ") + GetMessage(3421));
    EXPECT_EQ(messages[1].report.style & 0x70u, quint32(MsgCritical));
    // The account names a password: never written to the error log.
    for (const auto &m : messages)
        EXPECT_TRUE(m.report.style & kNoLog);
    EXPECT_EQ(App().InstallationDate(), QDate(2026, 3, 2));
    EXPECT_EQ(w.txtUserName->text(), QStringLiteral("Administrator"));
    EXPECT_EQ(w.txtPassWord->text(), QStringLiteral("velvet"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Login calidora.mdb"));

    // A successful login both emits loggedIn and runs the onLoggedIn hook, once each.
    QSignalSpy spy(&w, &frmLogin::loggedIn);
    bool hook = false;
    w.onLoggedIn = [&] { hook = true; };
    w.cmdOK->click();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(hook);
    EXPECT_EQ(App().UserSecurityLevel(), QStringLiteral("Administrator"));
    EXPECT_EQ(App().UserName(), QStringLiteral("Administrator"));
    EXPECT_EQ(App().UserFullName(), QStringLiteral("Administrator"));
    // The open workspace is handed over to the caller and holds the one opened database.
    auto ws = w.takeWorkspace();
    ASSERT_TRUE(ws);
    EXPECT_EQ(ws->databaseCount(), 1);
    EXPECT_TRUE(ws->database(0).isOpen());
}

// The Startup settings replace the default temporary account, and the first-start message names
// the account from the settings.
TEST_F(LoginWindow, TemporaryAccountComesFromTheSettings)
{
    createDataFile();
    App().SaveSetting(
        QStringLiteral("Startup"), QStringLiteral("TemporaryUserName"), QStringLiteral("Boss"));
    App().SaveSetting(
        QStringLiteral("Startup"), QStringLiteral("TemporaryPassword"), QStringLiteral("gr4nite"));
    App().setInstallationDate(QDate(1950, 1, 1));
    frmLogin &w = load();
    EXPECT_EQ(w.txtUserName->text(), QStringLiteral("Boss"));
    EXPECT_EQ(w.txtPassWord->text(), QStringLiteral("gr4nite"));
    EXPECT_TRUE(ui.shown().first().text.endsWith(
        QStringLiteral("User Name = Boss and Password = gr4nite.")));
}

// With no first-start date, no message appears and the logon name is proposed. The database is
// already open after load().
TEST_F(LoginWindow, LaterStartProposesTheLogonName)
{
    createDataFile();
    frmLogin &w = load();
    EXPECT_TRUE(ui.messageIds().isEmpty());
    EXPECT_EQ(w.txtUserName->text(), GetLogonName());
    EXPECT_TRUE(w.txtPassWord->text().isEmpty());
    EXPECT_TRUE(w.database());
}

// Names match whole and without regard to case. Wildcard characters, quote marks and an empty name
// are taken literally and refused. Passwords are compared with their case.
TEST_F(LoginWindow, NamesMatchExactlyWithoutRegardToCase)
{
    createDataFile();
    {
        auto db = openData();
        addUser(*db, QStringLiteral("o'brien"), PasswordHash::hash(QStringLiteral("pw0rd!")),
            QStringLiteral("Pat O'Brien"), QStringLiteral("User"));
    }
    struct Case {
        QString name;
        QString password;
        long message; // 0 = logged in
    };
    const Case cases[] = {
        // Unknown names and wrong passwords get the same refusal.
        { QStringLiteral("nobody"), QStringLiteral("velvet"), 9181 },
        { QStringLiteral("Admin*"), QStringLiteral("velvet"), 9181 },
        { QStringLiteral("?dministrator"), QStringLiteral("velvet"), 9181 },
        { QStringLiteral("*"), QStringLiteral("velvet"), 9181 },
        { QStringLiteral("x' OR '1'='1"), QStringLiteral("velvet"), 9181 },
        { QString(), QStringLiteral("velvet"), 9181 },
        { QStringLiteral("Administrator"), QStringLiteral("VELVET"), 9181 },
        { QStringLiteral("Administrator"), QString(), 9181 },
        { QStringLiteral("O'BRIEN"), QStringLiteral("pw0rd!"), 0 },
        { QStringLiteral("aDMINISTRATOR"), QStringLiteral("velvet"), 0 },
    };
    for (const Case &c : cases) {
        ui.clear();
        // Each case gets a fresh window so that earlier refusals leave no state in it.
        load();
        QSignalSpy spy(login.get(), &frmLogin::loggedIn);
        typeAndPress(c.name, c.password);
        SCOPED_TRACE(c.name.toStdString());
        if (c.message == 0) {
            EXPECT_EQ(spy.count(), 1);
            EXPECT_TRUE(ui.messageIds().isEmpty());
            continue;
        }
        EXPECT_EQ(spy.count(), 0);
        ASSERT_EQ(ui.messageIds(), QList<long> { c.message });
        const MessageReport *m = ui.lastMessage();
        EXPECT_EQ(m->description, GetMessage(c.message));
        EXPECT_EQ(m->style, quint32(MsgCritical | MsgNoLog));
        QLineEdit *box = login->txtPassWord;
        // After a refusal the whole password is selected, so the next typing replaces it.
        EXPECT_EQ(box->selectedText(), box->text());
    }
    // The last case logged in as Administrator, which is why the app user ends as Administrator.
    EXPECT_EQ(App().UserName(), QStringLiteral("Administrator"));
}

// A record with a null full name falls back to the logon name for both the user name and the full
// name. A record with a full name supplies the stored spelling ("Tech"), not the typed one.
TEST_F(LoginWindow, IdentityFromTheRecordOrTheLogonName)
{
    createDataFile();
    {
        auto db = openData();
        addUser(*db, QStringLiteral("clerk"), PasswordHash::hash(QStringLiteral("abcde")),
            QVariant(), QStringLiteral("User"));
        addUser(*db, QStringLiteral("Tech"), PasswordHash::hash(QStringLiteral("abcde")),
            QStringLiteral("Terry Tech"), QStringLiteral("Power User"));
    }
    load();
    typeAndPress(QStringLiteral("CLERK"), QStringLiteral("abcde"));
    EXPECT_EQ(App().UserName(), GetLogonName());
    EXPECT_EQ(App().UserFullName(), GetLogonName());
    EXPECT_EQ(App().UserSecurityLevel(), QStringLiteral("User"));
    load();
    typeAndPress(QStringLiteral("tech"), QStringLiteral("abcde"));
    EXPECT_EQ(App().UserName(), QStringLiteral("Tech"));
    EXPECT_EQ(App().UserFullName(), QStringLiteral("Terry Tech"));
    EXPECT_EQ(App().UserSecurityLevel(), QStringLiteral("Power User"));
}

// A row whose password is stored as clear text is matched with its case. After the first success,
// that clear text is replaced by a hash.
TEST_F(LoginWindow, ClearPasswordOfAnOlderRowIsReplacedByItsHash)
{
    createDataFile();
    {
        auto db = openData();
        addUser(*db, QStringLiteral("legacy"), QStringLiteral("OldPass1"), QStringLiteral("L"),
            QStringLiteral("User"));
    }
    load();
    // The lower-cased clear password is refused.
    typeAndPress(QStringLiteral("legacy"), QStringLiteral("oldpass1"));
    EXPECT_EQ(ui.messageIds(), QList<long> { 9181 });
    load();
    typeAndPress(QStringLiteral("legacy"), QStringLiteral("OldPass1"));
    login.reset();
    auto db = openData();
    const QString stored = UserAccounts(*db).find(QStringLiteral("legacy"))->password;
    EXPECT_TRUE(PasswordHash::isHash(stored));
    EXPECT_TRUE(PasswordHash::verify(stored, QStringLiteral("OldPass1")));
    // No copy of the clear password is left anywhere in the file.
    EXPECT_FALSE(allText(*db).contains(QStringLiteral("OldPass1")));
}

TEST_F(LoginWindow, RepeatedFailuresWaitAndAreLoggedWithoutThePassword)
{
    createDataFile();
    QDateTime now = Clock::now();
    // The throttle reads the captured now by reference, so assigning now later moves its clock.
    LoginThrottle throttle([&] { return now; });
    load();
    login->setThrottle(&throttle);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(login->cmdOK->isEnabled()) << i;
        typeAndPress(QStringLiteral("Administrator"), QStringLiteral("guess%1").arg(i));
    }
    EXPECT_FALSE(login->cmdOK->isEnabled());
    EXPECT_EQ(ui.messageIds().size(), 5);
    // While waiting, even the right password is not tried.
    QSignalSpy spy(login.get(), &frmLogin::loggedIn);
    login->txtPassWord->setText(QStringLiteral("velvet"));
    // Calling the handler directly gets past the disabled button. The handler must itself refuse
    // while waiting.
    login->cmdOK_Click();
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(ui.messageIds().size(), 5);
    // Moving now forward by the first delay ends the five-failure wait.
    now = now.addSecs(LoginThrottle::FirstDelaySeconds);
    login->cmdOK->setEnabled(true); // the window's timer would do this
    login->cmdOK_Click();
    EXPECT_EQ(spy.count(), 1);

    const QString log = logText();
    // Each failure logs the quoted name followed by message 9006. Neither the guesses nor the
    // right password appear in the log.
    EXPECT_EQ(log.count(QStringLiteral("\"Administrator\" ") + GetMessage(9006)), 5);
    EXPECT_FALSE(log.contains(QStringLiteral("guess")));
    EXPECT_FALSE(log.contains(QStringLiteral("velvet")));
}

// The count of failed tries is kept in the data file: a new start (a new window with its own
// throttle) still waits, for a known name and for an unknown one alike. The log names a known
// user, never the text typed for an unknown name (it may be a password).
TEST_F(LoginWindow, FailedTriesOutlastARestartAndUnknownNamesStayOutOfTheLog)
{
    // The loop covers a known name and an unknown name that looks like a password. For each, the
    // failures come from separate windows, then one more window must refuse at once.
    createDataFile();
    for (const QString &name : { QStringLiteral("Administrator"), QStringLiteral("Pa55word!") }) {
        SCOPED_TRACE(name.toStdString());
        for (int i = 0; i < LoginThrottle::FreeTries; ++i) {
            load();
            typeAndPress(name, QStringLiteral("guess%1").arg(i));
        }
        ui.clear();
        load(); // as after a restart
        QSignalSpy spy(login.get(), &frmLogin::loggedIn);
        typeAndPress(name, QStringLiteral("velvet"));
        EXPECT_EQ(spy.count(), 0);
        EXPECT_TRUE(ui.messageIds().isEmpty()); // waiting: nothing was tried
        EXPECT_FALSE(login->cmdOK->isEnabled());
    }
    const QString log = logText();
    EXPECT_EQ(log.count(QStringLiteral("\"Administrator\" ") + GetMessage(9006)),
        LoginThrottle::FreeTries);
    // Each failure under the unknown name logs message 9182 instead of the text that was typed.
    EXPECT_EQ(log.count(GetMessage(9182)), LoginThrottle::FreeTries);
    EXPECT_FALSE(log.contains(QStringLiteral("Pa55word")));
    // The data file holds the names only as hashes.
    login.reset();
    auto db = openData();
    // There is one row per name, two names in all.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Count(*) FROM LoginTries")).toInt(), 2);
    EXPECT_FALSE(allText(*db).contains(QStringLiteral("Pa55word")));
}

// An unknown name costs the same work as a wrong password (no early answer).
TEST_F(LoginWindow, UnknownNamesTakeAsLongAsWrongPasswords)
{
    createDataFile();
    auto db = openData();
    UserAccounts accounts(*db);
    LoginThrottle throttle;
    // The check is run directly, bypassing the window, so only the work of LoginCheck::check is
    // timed.
    LoginCheck check(accounts, throttle, QStringLiteral("test"), QStringLiteral("test"));
    const auto timeOf = [&](const QString &name) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < 3; ++i)
            EXPECT_NE(check.check(name, QStringLiteral("wrong")).outcome, LoginCheck::Outcome::Ok);
        return timer.nsecsElapsed();
    };
    const qint64 known = timeOf(QStringLiteral("Administrator"));
    const qint64 unknown = timeOf(QStringLiteral("nobody"));
    // The two timings must stay within a factor of two of each other in either direction.
    EXPECT_GT(unknown, known / 2);
    EXPECT_LT(unknown, known * 2);
}

// With UseLastFile off, load() asks for the data file with a file dialog.
TEST_F(LoginWindow, ChoosingTheDataFile)
{
    createDataFile();
    App().setUseLastFile(false);
    // Cancelling the choice ends the program without a message.
    {
        ui.answerFile(QString()); // Cancel
        load();
        EXPECT_TRUE(login->ended());
        EXPECT_TRUE(ui.messageIds().isEmpty());
        const auto dialogs = ui.shownOf(UiKind::Open);
        ASSERT_EQ(dialogs.size(), 1);
        EXPECT_EQ(dialogs[0].text, QStringLiteral("Select Calidora File"));
    }
    // A chosen file becomes the data file.
    const QString other = dataFolder() + QStringLiteral("/other.mdb");
    QFile::copy(dataFile(), other);
    // The chosen file needs an INI file next to it with the same base name, holding the encoded
    // database password.
    IniFile(dataFolder() + QStringLiteral("/other.ini"))
        .write(
            AppTitle(), QStringLiteral("Summary Info"), EncodePassword(QStringLiteral("velvet")));
    ui.answerFile(other);
    load();
    EXPECT_FALSE(login->ended());
    // The choice is split into a file name and the folder it came from.
    EXPECT_EQ(App().DataFile(), QStringLiteral("other.mdb"));
    EXPECT_EQ(App().DataPath(), dataFolder());
    EXPECT_EQ(login->windowTitle(), QStringLiteral("Login other.mdb"));
    EXPECT_TRUE(login->database());
}

// A missing INI file asks message 9034, once with Cancel and once with OK. Cancel ends the
// program. OK opens a non-modal password window as a child, while the database stays closed until
// that window succeeds.
TEST_F(LoginWindow, MissingIniFile)
{
    createDataFile();
    QFile::remove(App().IniFileName());
    for (int answer : { int(AnsCancel), int(AnsOk) }) {
        ui.clear();
        ui.answerMessage(answer);
        load();
        EXPECT_EQ(ui.messageIds(), QList<long> { 9034 });
        EXPECT_EQ(ui.lastMessage()->style, quint32(MsgOkCancel | MsgQuestion | MsgNoLog));
        EXPECT_EQ(login->ended(), answer == AnsCancel);
        EXPECT_FALSE(login->database());
        auto *window = login->findChild<frmNewPassWord *>();
        EXPECT_EQ(window != nullptr, answer == AnsOk);
        if (!window)
            continue;
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(window->isModal());
        // The window opens the file with the password typed, writes the INI file, and the
        // log-in goes on with the file.
        window->txtOldPassWord->setText(QStringLiteral("velvet"));
        window->txtNewPassWord->setText(QStringLiteral("n3wSecret"));
        window->txtVerifyPassWord->setText(QStringLiteral("n3wSecret"));
        window->cmdOk->click();
        // Saving writes the new encoded password to the INI file, shows message 975, opens the
        // database and lets the login go on.
        EXPECT_EQ(ui.messageIds().last(), 975);
        EXPECT_EQ(
            DecodePassword(
                IniFile(App().IniFileName()).read(AppTitle(), QStringLiteral("Summary Info"), {})),
            QStringLiteral("n3wSecret"));
        EXPECT_TRUE(login->database());
        typeAndPress(QStringLiteral("Administrator"), QStringLiteral("velvet"));
        EXPECT_EQ(App().UserSecurityLevel(), QStringLiteral("Administrator"));
    }
}

TEST_F(LoginWindow, MissingDatabasePasswordLoadsTheDefault)
{
    createDataFile();
    IniFile(App().IniFileName()).remove(AppTitle(), QStringLiteral("Summary Info"));
    // The app is rebuilt so that it rereads the INI file without the password entry.
    app = std::make_unique<cApp>(dataFolder(), dir.path() + QStringLiteral("/user.ini"));
    SetApp(app.get());
    // A recent installation date keeps the first-start messages out, so only message 9035 is
    // expected.
    App().setInstallationDate(QDate(2020, 1, 1));
    load();
    EXPECT_EQ(ui.messageIds(), QList<long> { 9035 });
    EXPECT_EQ(ui.lastMessage()->style, quint32(MsgCritical | MsgNoLog));
    const QString stored
        = IniFile(App().IniFileName()).read(AppTitle(), QStringLiteral("Summary Info"), {});
    EXPECT_EQ(DecodePassword(stored), QStringLiteral("velvet"));
    // The default is written encoded, never as clear text.
    EXPECT_FALSE(stored.contains(QStringLiteral("velvet")));
    EXPECT_TRUE(login->database());
}

// A stored password that cannot be decoded (damaged, or cut by an older reader) is the only
// copy: it is never replaced by the default. The user is told; Cancel ends with the INI file
// untouched, OK lets a user who knows the password store it again once it opens the file.
TEST_F(LoginWindow, UnreadableDatabasePasswordIsKeptAndAsked)
{
    createDataFile();
    const QString damaged = QStringLiteral("12345678901234567890123");
    ASSERT_TRUE(
        IniFile(App().IniFileName()).write(AppTitle(), QStringLiteral("Summary Info"), damaged));
    const auto stored = [] {
        return IniFile(App().IniFileName()).read(AppTitle(), QStringLiteral("Summary Info"), {});
    };
    // A fresh app for each answer makes load() read the damaged value again.
    for (int answer : { int(AnsCancel), int(AnsOk) }) {
        app = std::make_unique<cApp>(dataFolder(), dir.path() + QStringLiteral("/user.ini"));
        SetApp(app.get());
        App().setInstallationDate(QDate(2020, 1, 1));
        ui.clear();
        ui.answerMessage(answer);
        load();
        EXPECT_EQ(ui.messageIds(), QList<long> { 9180 });
        EXPECT_EQ(ui.lastMessage()->style, quint32(MsgOkCancel | MsgCritical | MsgNoLog));
        // Neither answer changes the damaged value before the password window saves.
        EXPECT_EQ(stored(), damaged);
        EXPECT_FALSE(login->database());
        EXPECT_EQ(login->ended(), answer == AnsCancel);
        auto *window = login->findChild<frmNewPassWord *>();
        ASSERT_EQ(window != nullptr, answer == AnsOk);
        if (!window)
            continue;
        window->txtOldPassWord->setText(QStringLiteral("velvet"));
        window->txtNewPassWord->setText(QStringLiteral("velvet"));
        window->txtVerifyPassWord->setText(QStringLiteral("velvet"));
        window->cmdOk->click();
        // Only a successful save in the password window rewrites the stored value.
        EXPECT_EQ(DecodePassword(stored()), QStringLiteral("velvet"));
        EXPECT_TRUE(login->database());
    }
}

// A missing data file asks Yes or No. No ends the program. Yes offers a file dialog, and the
// chosen file becomes the data file.
TEST_F(LoginWindow, MissingDataFile)
{
    createDataFile();
    const QString moved = dataFolder() + QStringLiteral("/moved.mdb");
    QFile::rename(dataFile(), moved);
    ui.answerMessage(AnsNo);
    load();
    EXPECT_EQ(ui.messageIds(), QList<long> { 9036 });
    EXPECT_EQ(ui.lastMessage()->style, quint32(MsgYesNo | MsgCritical | MsgNoLog));
    EXPECT_TRUE(login->ended());

    ui.clear();
    // The moved file needs its own INI file, named after it, to open.
    QFile::copy(App().IniFileName(), dataFolder() + QStringLiteral("/moved.ini"));
    ui.answerMessage(AnsYes);
    ui.answerFile(moved);
    load();
    EXPECT_FALSE(login->ended());
    EXPECT_EQ(App().DataFile(), QStringLiteral("moved.mdb"));
    EXPECT_TRUE(login->database());
}

TEST_F(LoginWindow, OlderDataFormatAlwaysEnds)
{
    // The false argument builds a file in the older format, which load() always refuses with
    // message 9023.
    createDataFile(QStringLiteral("velvet"), false);
    for (int answer : { int(AnsYes), int(AnsNo) }) {
        ui.clear();
        ui.answerMessage(answer);
        load();
        EXPECT_EQ(ui.messageIds(), QList<long> { 9023 });
        EXPECT_TRUE(login->ended());
        EXPECT_FALSE(login->database());
        const auto shells = ui.shownOf(UiKind::Shell);
        // Only Yes opens a mail link through the shell.
        ASSERT_EQ(shells.size(), answer == AnsYes ? 1 : 0);
        if (shells.isEmpty())
            continue;
        const QString link = shells[0].text;
        EXPECT_TRUE(link.startsWith(QStringLiteral("mailto:"))) << link.toStdString();
        // The subject and body come from messages 3004 and 3005. Line breaks are URL-encoded as
        // %0D%0A.
        EXPECT_TRUE(link.contains(
            QStringLiteral("?Subject=") + GetMessage(3004) + QStringLiteral("&body=")));
        EXPECT_TRUE(link.contains(QStringLiteral("%0D%0A%0D%0A") + GetMessage(3005)
            + QStringLiteral("%0D%0A%0D%0A%0D%0ABest Regards,%0D%0A")));
    }
}

// A wrong database password is reported once from Form_Load, and the window stays open with no
// database.
TEST_F(LoginWindow, WrongDatabasePasswordIsReportedAndTheWindowStays)
{
    createDataFile();
    App().setDatabasePassword(QStringLiteral("notIt"));
    load();
    ASSERT_EQ(ui.messageIds().size(), 1);
    EXPECT_EQ(ui.lastMessage()->procedure, QStringLiteral("Form_Load"));
    EXPECT_FALSE(login->ended());
    EXPECT_FALSE(login->database());
    // OK tries to open the file again rather than failing on a missing database.
    typeAndPress(QStringLiteral("Administrator"), QStringLiteral("velvet"));
    // The second message comes from the renewed attempt to open the file. No user is set.
    EXPECT_EQ(ui.messageIds().size(), 2);
    EXPECT_TRUE(App().UserSecurityLevel().isEmpty());
}

TEST_F(LoginWindow, EnterMovesOnThenLogsInAndCancelEnds)
{
    createDataFile();
    load();
    login->show();
    QSignalSpy loggedIn(login.get(), &frmLogin::loggedIn);
    login->txtUserName->setText(QStringLiteral("Administrator"));
    // Return in the name box only moves focus to the password box.
    QTest::keyClick(login->txtUserName, Qt::Key_Return);
    EXPECT_EQ(login->focusWidget(), login->txtPassWord);
    EXPECT_EQ(loggedIn.count(), 0);
    login->txtPassWord->setText(QStringLiteral("velvet"));
    // Return in the password box logs in and hides the window.
    QTest::keyClick(login->txtPassWord, Qt::Key_Return);
    EXPECT_EQ(loggedIn.count(), 1);
    EXPECT_FALSE(login->isVisible());

    load();
    // Cancel emits endProgram once and shows no message.
    QSignalSpy ended(login.get(), &frmLogin::endProgram);
    login->cmdCancel->click();
    EXPECT_EQ(ended.count(), 1);
    EXPECT_TRUE(login->ended());
    EXPECT_TRUE(ui.messageIds().isEmpty());
}

// The file dialog appears only when UseLastFile is off and the window was not opened from the main
// form. In that case cancelling it ends the program.
TEST_F(LoginWindow, WhenTheDataFileIsAskedFor)
{
    createDataFile();
    struct Case {
        bool useLastFile;
        bool openedFromMainForm;
        bool asked;
    };
    const Case cases[] = {
        { true, false, false },
        { true, true, false },
        { false, true, false },
        { false, false, true },
    };
    for (const Case &c : cases) {
        ui.clear();
        App().setUseLastFile(c.useLastFile);
        App().setOpenedFromMainForm(c.openedFromMainForm);
        if (c.asked)
            ui.answerFile(QString()); // Cancel
        load();
        EXPECT_EQ(ui.shownOf(UiKind::Open).size(), c.asked ? 1 : 0)
            << c.useLastFile << c.openedFromMainForm;
        EXPECT_EQ(login->ended(), c.asked); // the dialog is cancelled
    }
}

TEST_F(LoginWindow, SuccessClosesTheWindowWithoutEndingTheProgram)
{
    createDataFile();
    QPointer<frmLogin> w = new frmLogin;
    // With WA_DeleteOnClose, closing after login deletes the window once deferred deletes are
    // processed, and the QPointer then reads null.
    w->setAttribute(Qt::WA_DeleteOnClose);
    QSignalSpy ended(w.data(), &frmLogin::endProgram);
    std::unique_ptr<Workspace> taken;
    // The workspace is taken inside the hook, before the window is deleted, so it outlives the
    // window.
    w->onLoggedIn = [&] { taken = w->takeWorkspace(); };
    w->load();
    w->show();
    w->txtUserName->setText(QStringLiteral("Administrator"));
    w->txtPassWord->setText(QStringLiteral("velvet"));
    w->cmdOK->click();
    EXPECT_EQ(ended.count(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull()); // closed and deleted
    ASSERT_TRUE(taken);
    EXPECT_TRUE(taken->database(0).isOpen());
}

TEST_F(LoginWindow, UndeletedUserHasNoPasswordUntilAnAdministratorSetsOne)
{
    createDataFile();
    {
        auto db = openData();
        addUser(*db, QStringLiteral("bob"), PasswordHash::hash(QStringLiteral("bobpw1")),
            QStringLiteral("Bob Example"), QStringLiteral("Power User"));
        // The user is deleted and then restored from the newest audit trail entry.
        UserAdministration(*db).remove(UserAccounts(*db).find("bob").value());
        const qint64 auditId
            = db->scalar(QStringLiteral("SELECT Max([Audit ID]) FROM [Audit Trail]")).toLongLong();
        UndeleteOperation(*db).run(auditId, false);
        ASSERT_TRUE(UserAccounts(*db).find(QStringLiteral("bob")).has_value());
    }
    // After the restore, every password is refused with message 9145: a new guess, the old
    // password, the unset marker itself, and an empty one.
    for (const QString &typed : { QStringLiteral("Secret"), QStringLiteral("bobpw1"),
             UnsetPassword::marker(), QString() }) {
        ui.clear();
        load();
        QSignalSpy spy(login.get(), &frmLogin::loggedIn);
        typeAndPress(QStringLiteral("bob"), typed);
        SCOPED_TRACE(typed.toStdString());
        EXPECT_EQ(spy.count(), 0);
        ASSERT_EQ(ui.messageIds(), QList<long> { 9145 });
        EXPECT_EQ(ui.lastMessage()->description, GetMessage(9145));
    }
    EXPECT_NE(App().UserName(), QStringLiteral("bob"));
    {
        auto db = openData();
        UserEdit edit;
        edit.shown = UserAccounts(*db).find(QStringLiteral("bob")).value();
        edit.entered = edit.shown;
        // A password saved through user administration replaces the unset one, and the login then
        // succeeds.
        edit.passwordChanged = true;
        edit.newPassword = QStringLiteral("n3wbob");
        UserAdministration(*db).save(edit);
    }
    ui.clear();
    load();
    QSignalSpy spy(login.get(), &frmLogin::loggedIn);
    typeAndPress(QStringLiteral("bob"), QStringLiteral("n3wbob"));
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(App().UserName(), QStringLiteral("bob"));
}

TEST_F(LoginWindow, NoDataFileAtAllOffersANewOneOrAnExistingOne)
{
    // Redirecting XDG_DATA_HOME puts the default new data file under the test's temporary folder.
    qputenv("XDG_DATA_HOME", (dir.path() + QStringLiteral("/xdg")).toUtf8());
    const QString created = dir.path() + QStringLiteral("/xdg/Calidora/calidora.mdb");
    ASSERT_EQ(NewDataFile::defaultPath(), created);
    App().setInstallationDate(QDate(1950, 1, 1));
    const struct {
        int answer;
        bool ended;
        int openDialogs;
    } cases[] = { { AnsCancel, true, 0 }, { AnsNo, true, 1 }, { AnsYes, false, 0 } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        ui.clear();
        ui.answerMessage(c.answer);
        if (c.answer == AnsNo)
            ui.answerFile(QString()); // the open dialog is cancelled
        load();
        ASSERT_EQ(ui.messageIds(), QList<long> { 9146 });
        // The message names the new file's path in native form together with the text of message
        // 3421.
        EXPECT_TRUE(ui.lastMessage()->description.contains(QDir::toNativeSeparators(created)));
        EXPECT_TRUE(ui.lastMessage()->description.contains(GetMessage(3421)));
        EXPECT_EQ(ui.lastMessage()->style, quint32(MsgYesNoCancel | MsgQuestion | MsgNoLog));
        EXPECT_EQ(login->ended(), c.ended);
        EXPECT_EQ(ui.shownOf(UiKind::Open).size(), c.openDialogs);
        EXPECT_EQ(QFile::exists(created), !c.ended);
    }
    // The new file is the run's data file, with its INI file; the temporary account logs in.
    EXPECT_EQ(App().DataPathAndFileName(), created);
    EXPECT_TRUE(QFile::exists(App().IniFileName()));
    EXPECT_EQ(login->windowTitle(), QStringLiteral("Login calidora.mdb"));
    EXPECT_EQ(login->txtUserName->text(), QStringLiteral("Administrator"));
    QSignalSpy spy(login.get(), &frmLogin::loggedIn);
    login->cmdOK->click();
    EXPECT_EQ(spy.count(), 1);
    // The login after creating the file adds no message to the one already shown.
    EXPECT_EQ(ui.messageIds(), QList<long> { 9146 });
    EXPECT_EQ(App().UserSecurityLevel(), QStringLiteral("Administrator"));
    qunsetenv("XDG_DATA_HOME");
}
