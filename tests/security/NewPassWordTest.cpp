/*
 * Drives the change-database-password dialog against a real data file opened with the password
 * "velvet". Each test fills the three password boxes and clicks OK, then checks several things:
 * the still-open Database object, the connection password App() keeps, the encoded INI entry, and
 * which password the file reopens with. iniPassword lets a test compare the INI entry before and
 * after a click. opensWith turns a failed open into false, so old and new passwords can be tried
 * on the closed file.
 */
#include "DbError.h"
#include "Passwords.h"
#include "SecurityFixture.h"
#include "frmNewPassWord.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

class NewPassWord : public SecurityFixture
{
protected:
    QString iniPassword() const
    {
        // Reads the encoded password entry kept under the application's section of its INI file.
        return IniFile(App().IniFileName()).read(AppTitle(), QStringLiteral("Summary Info"), {});
    }
    // Only DbError counts as a refused password; any other exception escapes and fails the test.
    // The local Database is destroyed before returning, so each probe stands alone.
    static bool opensWith(const QString &path, const QString &password)
    {
        try {
            Database db;
            db.open(path, password);
            return true;
        } catch (const DbError &) {
            return false;
        }
    }
};

TEST_F(NewPassWord, ChangesTheOpenDatabaseAndItsIniFile)
{
    createDataFile();
    auto db = openData();
    frmNewPassWord w(db.get());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Change database password"));
    EXPECT_EQ(w.txtOldPassWord->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w.txtNewPassWord->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w.txtVerifyPassWord->maxLength(), 14);
    // Counts passwordChanged emissions so the test can require exactly one from a single OK click.
    QSignalSpy spy(&w, &frmNewPassWord::passwordChanged);
    w.txtOldPassWord->setText(QStringLiteral("velvet"));
    w.txtNewPassWord->setText(QStringLiteral("Br4ndNew"));
    w.txtVerifyPassWord->setText(QStringLiteral("Br4ndNew"));
    w.cmdOk->click();
    // Exactly one message with the success id, and no error report alongside it.
    EXPECT_EQ(ui.messageIds(), QList<long> { 975 });
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(db->isOpen());
    EXPECT_FALSE(db->isExclusive());
    // The dialog must leave the caller's Database object open, not exclusive, and still able to
    // serve queries.
    EXPECT_EQ(UserAccounts(*db).count(), 1); // the same object is usable again
    // App() keeps the new password with the ";PWD=" prefix, ready to be appended when the file is
    // opened again.
    EXPECT_EQ(App().dbPassWord(), QStringLiteral(";PWD=Br4ndNew"));
    EXPECT_EQ(DecodePassword(iniPassword()), QStringLiteral("Br4ndNew"));
    // The INI holds only the encoded form: DecodePassword recovers the clear text, but the raw
    // entry must not contain it.
    EXPECT_FALSE(iniPassword().contains(QStringLiteral("Br4ndNew")));
    // Closes the test's own handle so opensWith can open the file by itself.
    db.reset();
    EXPECT_TRUE(opensWith(dataFile(), QStringLiteral("Br4ndNew")));
    EXPECT_FALSE(opensWith(dataFile(), QStringLiteral("velvet")));
}

TEST_F(NewPassWord, RefusalsChangeNothing)
{
    createDataFile();
    auto db = openData();
    struct Case {
        QString oldPassword, newPassword, verify;
        long message; // 0 = an error report
    };
    const Case cases[] = {
        { QStringLiteral("velvet"), QStringLiteral("abcd"), QStringLiteral("abcd"), 9024 },
        { QStringLiteral("velvet"), QStringLiteral("abcde"), QStringLiteral("abcdx"), 9030 },
        { QStringLiteral("velvet"), QStringLiteral("ab\u00e9de"), QStringLiteral("ab\u00e9de"),
            9031 },
        { QStringLiteral("wrong"), QStringLiteral("abcde"), QStringLiteral("abcde"), 0 },
    };
    // Taken once before the loop: every refused case must leave the INI entry exactly as it was.
    const QString before = iniPassword();
    for (const Case &c : cases) {
        // Clears recorded messages so each case is judged only by its own click.
        ui.clear();
        // A fresh dialog each round, so text left in the boxes by the previous case cannot leak
        // in.
        frmNewPassWord w(db.get());
        w.txtOldPassWord->setText(c.oldPassword);
        w.txtNewPassWord->setText(c.newPassword);
        w.txtVerifyPassWord->setText(c.verify);
        w.cmdOk->click();
        SCOPED_TRACE(c.newPassword.toStdString());
        ASSERT_EQ(ui.messageIds().size(), 1);
        // Three cases expect a numbered rule message; a wrong old password instead yields an error
        // report whose procedure is the OK handler.
        if (c.message)
            EXPECT_EQ(ui.messageIds().first(), c.message);
        else
            EXPECT_EQ(ui.lastMessage()->procedure, QStringLiteral("cmdOk_Click"));
        EXPECT_EQ(iniPassword(), before);
        EXPECT_TRUE(db->isOpen());
        EXPECT_EQ(UserAccounts(*db).count(), 1);
    }
    db.reset();
    // After four refusals the file still opens with the original password.
    EXPECT_TRUE(opensWith(dataFile(), QStringLiteral("velvet")));
}
