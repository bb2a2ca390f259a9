/*
 * Test fixture for the options window over a real data file. SetUp creates and opens the data
 * file, adds a user at the Power User level and sets the session's level to Administrator;
 * TearDown closes the database before the base class tears down. open sets the level before it
 * builds and shows the window over the shared database and login throttle. control finds a child
 * by object name and records a failed expectation when it is missing, answerOverride scripts the
 * override dialog, and allSettings snapshots every setting for before-and-after comparisons.
 */
#pragma once

#include "ExplorerBar.h"
#include "LoginThrottle.h"
#include "OptionsPages.h"
#include "SecurityFixture.h"
#include "frmOptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

// The options window over a real data file, for a user of a level.
class OptionsFixture : public SecurityFixture
{
protected:
    std::unique_ptr<Database> db;
    LoginThrottle throttle;

    void SetUp() override
    {
        SecurityFixture::SetUp();
        createDataFile();
        db = openData();
        addUser(*db, QStringLiteral("power"), PasswordHash::hash(QStringLiteral("p0wer")),
            QStringLiteral("Paul Power"), QStringLiteral("Power User"));
        App().setUserSecurityLevel(QStringLiteral("Administrator"));
    }
    void TearDown() override
    {
        db.reset();
        SecurityFixture::TearDown();
    }

    std::unique_ptr<frmOptions> open(const QString &level = QStringLiteral("Administrator"))
    {
        App().setUserSecurityLevel(level);
        auto w = std::make_unique<frmOptions>(*db, throttle);
        w->show();
        return w;
    }

    template <class T> static T *control(frmOptions &w, const QString &name)
    {
        T *c = w.findChild<T *>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }

    // Answers the administrator's override window, once it is open, with a name and password.
    static void answerOverride(const QString &name, const QString &password)
    {
        // The zero-delay timer runs once the override dialog's modal loop has started; it does
        // nothing unless the active modal widget is frmAdminOverride.
        QTimer::singleShot(0, [name, password] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || modal->objectName() != QLatin1String("frmAdminOverride"))
                return;
            modal->findChild<QLineEdit *>(QStringLiteral("txtUserName"))->setText(name);
            modal->findChild<QLineEdit *>(QStringLiteral("txtPassWord"))->setText(password);
            modal->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
            // If the dialog is still modal after OK, as after a refused login, Cancel closes it so
            // the click that opened it can return.
            if (QApplication::activeModalWidget() == modal)
                modal->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
        });
    }

    // Every setting's value, to show that nothing was stored.
    static QList<QVariant> allSettings()
    {
        QList<QVariant> values;
        // Reads settings by index from 0 to settingCount() - 1, so a test can compare the whole
        // list before and after a refused or cancelled window.
        for (int i = 0; i < settingCount(); ++i)
            values.append(App().value(Setting(i)));
        return values;
    }
};
