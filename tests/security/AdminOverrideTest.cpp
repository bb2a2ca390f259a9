/*
 * Tests the administrator override dialog, frmAdminOverride. Each test fills the name and password
 * boxes, clicks OK, and then checks three things: the messages the fixture's ui recorder captured,
 * whether the dialog closed, and how the unlock callback was called. The fixture opens a fresh
 * data file with one extra "Power User" account. Its LoginThrottle field lives for the whole test,
 * so failures in one dialog count against every later dialog built with the same throttle. A
 * dialog may only be built after SetUp has opened db.
 */
#include "LoginThrottle.h"
#include "SecurityFixture.h"
#include "frmAdminOverride.h"

#include <QLineEdit>
#include <QPushButton>

class AdminOverride : public SecurityFixture
{
protected:
    std::unique_ptr<Database> db;
    LoginThrottle throttle; // the run's count of failed tries

    void SetUp() override
    {
        SecurityFixture::SetUp();
        createDataFile();
        // Kept open for the whole test because every dialog is built on this database.
        db = openData();
        addUser(*db, QStringLiteral("power"), PasswordHash::hash(QStringLiteral("p0wer")),
            QStringLiteral("Paul Power"), QStringLiteral("Power User"));
    }
    void TearDown() override
    {
        // Released first, so the database is closed before the base fixture's own teardown runs.
        db.reset();
        SecurityFixture::TearDown();
    }
};

// The cases cover four outcomes. The lower-case administrator name with the right password is
// accepted silently. A valid non-administrator closes the dialog with a message but does not
// unlock. A password with the wrong case, or a wildcard in the name, is refused and leaves the
// dialog open.
TEST_F(AdminOverride, OutcomesOfOk)
{
    struct Case {
        QString name;
        QString password;
        long message; // 0 = none
        QString text; // expected message text
        bool closed;
        bool unlocked;
    };
    const Case cases[] = {
        { QStringLiteral("administrator"), QStringLiteral("velvet"), 0, {}, true, true },
        { QStringLiteral("Power"), QStringLiteral("p0wer"), 9007, GetMessage(9007), true, false },
        { QStringLiteral("Administrator"), QStringLiteral("Velvet"), 9181, GetMessage(9181), false,
            false },
        { QStringLiteral("Admin*"), QStringLiteral("velvet"), 9181, GetMessage(9181), false,
            false },
    };
    for (const Case &c : cases) {
        // Cleared per case so that messageIds() holds only this case's messages.
        ui.clear();
        QWidget options;
        options.setWindowIcon(QIcon(QPixmap(16, 16)));
        QList<bool> calls;
        // The lambda records every flag the dialog passes, so the test sees both whether it was
        // called and with what value.
        frmAdminOverride w(
            *db, throttle, [&](bool flag) { calls.append(flag); }, &options);
        w.show();
        w.txtUserName->setText(c.name);
        w.txtPassWord->setText(c.password);
        w.cmdOK->click();
        SCOPED_TRACE(c.name.toStdString());
        // A zero message id means the case expects no message at all.
        if (c.message == 0) {
            EXPECT_TRUE(ui.messageIds().isEmpty());
        } else {
            ASSERT_EQ(ui.messageIds(), QList<long> { c.message });
            EXPECT_EQ(ui.lastMessage()->description, c.text);
            EXPECT_EQ(ui.lastMessage()->style, quint32(MsgExclamation | MsgNoLog));
        }
        EXPECT_EQ(w.isVisible(), !c.closed);
        // Refusals expect no call at all, not a call with false. Only the accepted case expects
        // exactly one call, with true.
        EXPECT_EQ(calls, c.unlocked ? QList<bool> { true } : QList<bool> {});
        // The dialog result agrees with the callback: Accepted only when it unlocked.
        EXPECT_EQ(w.result(), c.unlocked ? QDialog::Accepted : QDialog::Rejected);
    }
}

// Each refused OK moves the dialog up by stepUpPixels and leaves it open, so repeated failures
// stack upward from the starting top.
TEST_F(AdminOverride, EachOkMovesTheWindowUp)
{
    frmAdminOverride w(*db, throttle, [](bool) {});
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Adminstrator's Override"));
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    // The step is 1100/1440 of the logical vertical DPI, rounded. At 96 DPI that is 73.33, which
    // rounds to 73.
    EXPECT_EQ(w.stepUpPixels(), qRound(1100.0 / 1440.0 * w.logicalDpiY()));
    if (w.logicalDpiY() == 96) {
        EXPECT_EQ(w.stepUpPixels(), 73);
    }
    w.move(300, 400);
    w.show();
    // The top is read after show() so the expected positions start from where the window was
    // actually placed.
    const int top = w.y();
    for (int press = 1; press <= 3; ++press) {
        w.txtUserName->setText(QStringLiteral("nobody"));
        w.cmdOK->click();
        // After three presses at 96 DPI the window sits 219 pixels above its first top.
        EXPECT_EQ(w.y(), top - press * w.stepUpPixels());
    }
    EXPECT_TRUE(w.isVisible());
}

// FreeTries separate dialogs share one throttle, each failing once. The next dialog must then
// refuse without trying.
TEST_F(AdminOverride, FailedTriesCountAcrossOpenings)
{
    const QString name = QStringLiteral("guesser");
    for (int opening = 0; opening < LoginThrottle::FreeTries; ++opening) {
        frmAdminOverride w(*db, throttle, [](bool) {});
        w.txtUserName->setText(name);
        w.cmdOK->click();
    }
    // Each of the free tries produced exactly one message.
    EXPECT_EQ(ui.messageIds().size(), LoginThrottle::FreeTries);
    frmAdminOverride w(*db, throttle, [](bool) {});
    w.txtUserName->setText(name);
    // The button is re-enabled by hand so the click reaches the handler. The handler itself must
    // consult the throttle and disable the button again.
    w.cmdOK->setEnabled(true);
    w.cmdOK->click();
    EXPECT_EQ(ui.messageIds().size(), LoginThrottle::FreeTries); // not tried
    EXPECT_FALSE(w.cmdOK->isEnabled());
}
