/*
 * Tests the planning side of security without any widgets. SecurityLevels::plan turns a level text
 * and the delete-old-items and audit-trail settings into a SecurityPlan. The plan holds command
 * switches, button switches and a field-lock flag. finalState reads an entry as 1 for on, 0 for
 * off or -1 for untouched. The table fixes every named command in four situations. Further tests
 * cover main-window buttons, unrecognised level texts and which option pages each level may open.
 */
#include "SecurityLevels.h"

#include <gtest/gtest.h>

namespace
{

// Expected final state of every command the level table names: 1 on, 0 off, -1 left alone.
struct Row {
    const char *key;
    int admin; // DeleteOldItems = 0, UseAuditTrail = 0
    int adminAllowed; // DeleteOldItems = 1, UseAuditTrail = 1
    int power;
    int user;
};

// The two Administrator columns differ only in EDIT_DELETE_ITEM and TOOLS_AUDIT_TRAIL: with both
// settings on, both are switched on; with both off, delete is off and audit is left alone. Power
// User switches off the first ten rows. User switches off all nineteen rows above the kept block.
const Row table[] = {
    { "EDIT_DELETE_ITEM", 0, 1, 0, 0 },
    { "FILE_SAVE_AS", -1, -1, 0, 0 },
    { "TOOLS_LOOKUP_TABLES", -1, -1, 0, 0 },
    { "TOOLS_AUDIT_TRAIL", -1, 1, 0, 0 },
    { "TOOLS_NOTIFY_CUSTODIANS", -1, -1, 0, 0 },
    { "TOOLS_ADMINISTER_USERS_AND_PASSWORDS", -1, -1, 0, 0 },
    { "TOOLS_MANAGE_ICONS", -1, -1, 0, 0 },
    { "TOOLS_HOLIDAY_LIST", -1, -1, 0, 0 },
    { "TOOLS_DATABASE_UTILITIES", -1, -1, 0, 0 },
    { "HELP_UPDATE", -1, -1, 0, 0 },
    { "FILE_SELECT_DEFAULT_PRINTERS", -1, -1, -1, 0 },
    { "ACTIONS", -1, -1, -1, 0 },
    { "RECORD", -1, -1, -1, 0 },
    { "SEND_OUT", -1, -1, -1, 0 },
    { "GET_BACK", -1, -1, -1, 0 },
    { "EDIT_ADD_NEW_ITEM", -1, -1, -1, 0 },
    { "EDIT_UNLOCK", -1, -1, -1, 0 },
    { "EDIT_MEMO", -1, -1, -1, 0 },
    { "TOOLS_SPELLING", -1, -1, -1, 0 },
    // Commands every level keeps as built.
    { "FILE_OPEN", -1, -1, -1, -1 },
    { "FILE_PRINT", -1, -1, -1, -1 },
    { "EDIT_FIND", -1, -1, -1, -1 },
    { "REP_REPORTS", -1, -1, -1, -1 },
    { "TOOLS_OPTIONS", -1, -1, -1, -1 },
    { "TOOLS_CHANGE_PASSWORD", -1, -1, -1, -1 },
    { "TOOLS_SCHEDULE", -1, -1, -1, -1 },
    { "VIEW_TABULAR", -1, -1, -1, -1 },
};

} // namespace

TEST(SecurityLevels, CommandTableByLevel)
{
    // admin has both settings off and adminAllowed has both on; Power User and User are planned
    // with both on.
    const SecurityPlan admin = SecurityLevels::plan(QStringLiteral("Administrator"), false, false);
    const SecurityPlan adminAllowed
        = SecurityLevels::plan(QStringLiteral("Administrator"), true, true);
    const SecurityPlan power = SecurityLevels::plan(QStringLiteral("Power User"), true, true);
    const SecurityPlan user = SecurityLevels::plan(QStringLiteral("User"), true, true);
    // Each key is checked against all four plans, so a change to one level shows up as a failure
    // tagged with that key.
    for (const Row &r : table) {
        const QString key = QString::fromLatin1(r.key);
        EXPECT_EQ(SecurityLevels::finalState(admin.commands, key), r.admin) << r.key;
        EXPECT_EQ(SecurityLevels::finalState(adminAllowed.commands, key), r.adminAllowed) << r.key;
        EXPECT_EQ(SecurityLevels::finalState(power.commands, key), r.power) << r.key;
        EXPECT_EQ(SecurityLevels::finalState(user.commands, key), r.user) << r.key;
    }
}

TEST(SecurityLevels, MainWindowButtonsAndFieldLocks)
{
    struct Case {
        const char *level;
        bool deleteOldItems;
        int cmdDelete;
        int cmdAdd; // cmdEdit, cmdBrowse and cmdInsertRow follow cmdAdd
        bool locked;
    };
    // cmdDelete is on only for Administrator with deleteOldItems set. Only User switches off the
    // add-type buttons and locks the fields. The other levels leave those buttons untouched.
    const Case cases[] = {
        { "Administrator", false, 0, -1, false },
        { "Administrator", true, 1, -1, false },
        { "Power User", true, 0, -1, false },
        { "User", true, 0, 0, true },
    };
    for (const Case &c : cases) {
        const SecurityPlan p
            = SecurityLevels::plan(QString::fromLatin1(c.level), c.deleteOldItems, true);
        EXPECT_EQ(SecurityLevels::finalState(p.buttons, QStringLiteral("cmdDelete")), c.cmdDelete)
            << c.level;
        for (const char *b : { "cmdAdd", "cmdEdit", "cmdBrowse", "cmdInsertRow" })
            EXPECT_EQ(SecurityLevels::finalState(p.buttons, QString::fromLatin1(b)), c.cmdAdd)
                << c.level << " " << b;
        EXPECT_EQ(p.lockMainWindowFields, c.locked) << c.level;
    }
}

TEST(SecurityLevels, UnknownLevelTextsCountAsPowerUser)
{
    // Level texts match exactly: empty, lower-case, abbreviated and unknown texts all fall back to
    // PowerUser.
    for (const char *text : { "", "user", "administrator", "Admin", "Guest" }) {
        EXPECT_EQ(securityLevelOf(QString::fromLatin1(text)), SecurityLevel::PowerUser) << text;
        const SecurityPlan p = SecurityLevels::plan(QString::fromLatin1(text), true, true);
        const SecurityPlan power = SecurityLevels::plan(QStringLiteral("Power User"), true, true);
        // Commands and buttons are compared against the Power User plan; the field-lock flag is
        // not.
        EXPECT_EQ(p.commands, power.commands) << text;
        EXPECT_EQ(p.buttons, power.buttons) << text;
    }
}

TEST(SecurityLevels, OptionPagesOpenToNonAdministrators)
{
    struct Case {
        const char *level;
        const char *page;
        bool enabled;
    };
    // Backups and Delete Items open only to Administrator, the other two pages open to every
    // level, and a caption that differs only in case reads as disabled.
    const Case cases[] = {
        { "Administrator", "Backups", true }, { "Administrator", "User Options", true },
        { "Power User", "Backups", false }, { "Power User", "Administrator Override", true },
        { "User", "User Options", true }, { "User", "Delete Items", false },
        { "User", "administrator override", false }, // exact captions only
    };
    for (const Case &c : cases)
        EXPECT_EQ(SecurityLevels::optionPageEnabled(
                      QString::fromLatin1(c.level), QString::fromLatin1(c.page)),
            c.enabled)
            << c.level << " / " << c.page;
}
