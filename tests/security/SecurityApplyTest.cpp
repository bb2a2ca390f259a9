/*
 * Applies the security level with ApplySecurityLevel and ApplyOptionsSecurity to real Qt widgets,
 * then checks what ends up enabled, read-only or switched. MainWindow builds a line edit, a combo
 * box, a 2x2 table and five buttons with object names. Its target() passes the window and a
 * callback that records every command switch in a map, so a command never switched is absent from
 * it. The level, delete-old-items and audit settings are set on App() before each apply.
 */
#include "SecurityApply.h"
#include "SecurityFixture.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{

// A stand-in for the main window: boxes, a grid and the buttons the level rules name.
struct MainWindow {
    // Parent of every widget below; Qt deletes them all when this is destroyed.
    QWidget window;
    QLineEdit *text = new QLineEdit(&window);
    QComboBox *combo = new QComboBox(&window);
    QTableWidget *grid = new QTableWidget(2, 2, &window);
    // Keyed by the object names set in the constructor, the same names the checks look up.
    QMap<QString, QPushButton *> buttons;
    QMap<QString, bool> commands; // final state of each switched command

    MainWindow()
    {
        for (const char *name : { "cmdDelete", "cmdAdd", "cmdEdit", "cmdBrowse", "cmdInsertRow" }) {
            auto *b = new QPushButton(&window);
            b->setObjectName(QString::fromLatin1(name));
            buttons.insert(b->objectName(), b);
        }
    }
    MainWindowSecurity target()
    {
        // Captures this, so the callback must not be called after this MainWindow is gone.
        return { &window, [this](const QString &key, bool on) { commands[key] = on; } };
    }
};

} // namespace

class SecurityApply : public SecurityFixture
{
};

TEST_F(SecurityApply, LevelsSwitchCommandsButtonsAndLocks)
{
    struct Case {
        const char *level;
        bool deleteOldItems;
        bool deleteOn;
        bool addOn;
        bool saveAsOn; // FILE_SAVE_AS left alone (built enabled) or switched off
        bool recordOn;
    };
    // Administrator with deleteOldItems off loses only delete. Power User keeps the add-type
    // buttons but loses delete and FILE_SAVE_AS. User loses those, the add-type buttons and RECORD
    // as well.
    const Case cases[] = {
        { "Administrator", true, true, true, true, true },
        { "Administrator", false, false, true, true, true },
        { "Power User", true, false, true, false, true },
        { "User", true, false, false, false, false },
    };
    for (const Case &c : cases) {
        // Settings on App() persist across rounds, so every one is set afresh for each case.
        App().setUserSecurityLevel(QString::fromLatin1(c.level));
        App().setDeleteOldItems(c.deleteOldItems);
        App().setUseAuditTrail(true);
        // Fresh widgets each round so states left by the previous level cannot carry over.
        MainWindow main;
        ApplySecurityLevel(main.target());
        SCOPED_TRACE(c.level);
        EXPECT_EQ(main.buttons[QStringLiteral("cmdDelete")]->isEnabled(), c.deleteOn);
        EXPECT_EQ(main.commands.value(QStringLiteral("EDIT_DELETE_ITEM")), c.deleteOn);
        for (const char *b : { "cmdAdd", "cmdEdit", "cmdBrowse", "cmdInsertRow" })
            EXPECT_EQ(main.buttons[QString::fromLatin1(b)]->isEnabled(), c.addOn) << b;
        // A default of true makes an absent entry, a command left as built, count as on.
        EXPECT_EQ(main.commands.value(QStringLiteral("FILE_SAVE_AS"), true), c.saveAsOn);
        EXPECT_EQ(main.commands.value(QStringLiteral("RECORD"), true), c.recordOn);
        // FILE_OPEN is never passed to the callback at any of these levels.
        EXPECT_FALSE(main.commands.contains(QStringLiteral("FILE_OPEN")));
        // Every level starts with locked fields; only EDIT_UNLOCK opens them.
        EXPECT_TRUE(main.text->isReadOnly());
        // A locked combo box is disabled rather than read-only, and the table loses every edit
        // trigger.
        EXPECT_FALSE(main.combo->isEnabled());
        EXPECT_EQ(main.grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    }
}

// Lockdown reaches other open windows too, but the widget whose object name is frmLogin keeps its
// boxes editable.
TEST_F(SecurityApply, OtherWindowsAreLockedButNotTheLogIn)
{
    App().setUserSecurityLevel(QStringLiteral("Administrator"));
    QWidget login;
    login.setObjectName(QStringLiteral("frmLogin"));
    auto *loginBox = new QLineEdit(&login);
    QWidget other;
    auto *otherBox = new QLineEdit(&other);
    // Both are shown, so only the object name tells them apart.
    login.show();
    other.show();
    MainWindow main;
    ApplySecurityLevel(main.target());
    EXPECT_FALSE(loginBox->isReadOnly());
    EXPECT_TRUE(otherBox->isReadOnly());
}

TEST_F(SecurityApply, OptionPages)
{
    // Group boxes titled with these captions; the last two stay enabled only for Administrator.
    const QStringList captions = { QStringLiteral("Administrator Override"),
        QStringLiteral("User Options"), QStringLiteral("Backups"), QStringLiteral("Delete Items") };
    for (const char *level : { "Administrator", "Power User", "User" }) {
        App().setUserSecurityLevel(QString::fromLatin1(level));
        QWidget options;
        auto *layout = new QVBoxLayout(&options);
        QList<QGroupBox *> frames;
        for (const QString &caption : captions) {
            frames.append(new QGroupBox(caption, &options));
            layout->addWidget(frames.last());
        }
        ApplyOptionsSecurity(&options);
        // Derived from the loop's level text so the expected states follow each round.
        const bool admin = QString::fromLatin1(level) == QLatin1String("Administrator");
        EXPECT_TRUE(frames[0]->isEnabled()) << level;
        EXPECT_TRUE(frames[1]->isEnabled()) << level;
        EXPECT_EQ(frames[2]->isEnabled(), admin) << level;
        EXPECT_EQ(frames[3]->isEnabled(), admin) << level;
    }
}
