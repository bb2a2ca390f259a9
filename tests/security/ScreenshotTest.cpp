/*
 * Renders each security window to a PNG file for inspection by eye. The windows are the login, the
 * change-database-password dialog, the administrator override, the users list, and the users
 * window in change-my-password mode. The test skips unless an environment variable names a folder.
 * Before the windows are built it creates the data file, adds a second user and fills a few boxes,
 * so the pictures show typical content.
 */
#include "LoginThrottle.h"
#include "SecurityFixture.h"
#include "frmAdminOverride.h"
#include "frmLogin.h"
#include "frmNewPassWord.h"
#include "frmUsers.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>

// Pictures of the windows for a look by eye: written only when CALIDORA_SCREENSHOTS names a
// folder.
class Screenshots : public SecurityFixture
{
protected:
    // Read when the fixture is built; an empty value makes the test skip before anything is
    // created.
    QString folder = qEnvironmentVariable("CALIDORA_SCREENSHOTS");
    LoginThrottle throttle;

    // Shown and resized before grabbing so the picture has the laid-out size. A null picture or a
    // failed write marks the test failed but lets the remaining windows still be saved.
    void save(QWidget &w, const QString &name)
    {
        w.show();
        w.adjustSize();
        const QPixmap picture = w.grab();
        EXPECT_FALSE(picture.isNull());
        EXPECT_TRUE(picture.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
    }
};

TEST_F(Screenshots, EveryWindow)
{
    if (folder.isEmpty())
        GTEST_SKIP() << "CALIDORA_SCREENSHOTS not set";
    // Creates the folder and any missing parents, so a fresh path works.
    QDir().mkpath(folder);
    createDataFile();
    App().setUserFullName(QStringLiteral("Administrator"));
    {
        // Scoped so the login window is destroyed before the data file is opened below.
        frmLogin login;
        login.load();
        login.txtUserName->setText(QStringLiteral("jdoe"));
        login.txtPassWord->setText(QStringLiteral("secret"));
        save(login, QStringLiteral("frmLogin"));
    }
    auto db = openData();
    addUser(*db, QStringLiteral("jdoe"), PasswordHash::hash(QStringLiteral("abcde")),
        QStringLiteral("John Doe"), QStringLiteral("Power User"));
    {
        frmNewPassWord w(db.get());
        w.txtOldPassWord->setText(QStringLiteral("velvet"));
        save(w, QStringLiteral("frmNewPassWord"));
    }
    {
        frmAdminOverride w(*db, throttle, [](bool) {});
        save(w, QStringLiteral("frmAdminOverride"));
    }
    {
        frmUsers w(*db);
        w.show();
        // Row 1 is the added user, so the picture shows a non-administrator's details.
        w.lstUsers->setCurrentRow(1);
        save(w, QStringLiteral("frmUsers"));
    }
    {
        // With the user name switched and the tag set to User, the window takes its
        // change-my-password form.
        App().setUserName(QStringLiteral("jdoe"));
        frmUsers w(*db);
        w.setTag(QStringLiteral("User"));
        save(w, QStringLiteral("frmUsers-ChangeMyPassword"));
    }
}
