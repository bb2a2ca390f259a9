/*
 * Turns a security-level text into the switches the main window applies. plan starts with deleting
 * switched off and then appends more switches by level. finalState reads the last switch for a
 * key, so later entries override earlier ones. The command lists are function-local statics, built
 * once and returned by reference. Option pages follow a simpler rule: administrators get every
 * page, and others get only those in openOptionPages.
 */
#include "SecurityLevels.h"

SecurityLevel securityLevelOf(const QString &levelText)
{
    if (levelText == SecurityLevelText::Administrator)
        return SecurityLevel::Administrator;
    if (levelText == SecurityLevelText::User)
        return SecurityLevel::User;
    // Unknown or empty text, and any text in different case, counts as PowerUser.
    return SecurityLevel::PowerUser;
}

const QStringList &SecurityLevels::administratorCommands()
{
    static const QStringList keys = {
        QStringLiteral("EDIT_DELETE_ITEM"),
        QStringLiteral("FILE_SAVE_AS"),
        QStringLiteral("TOOLS_LOOKUP_TABLES"),
        QStringLiteral("TOOLS_AUDIT_TRAIL"),
        QStringLiteral("TOOLS_NOTIFY_CUSTODIANS"),
        QStringLiteral("TOOLS_ADMINISTER_USERS_AND_PASSWORDS"),
        QStringLiteral("TOOLS_MANAGE_ICONS"),
        QStringLiteral("TOOLS_HOLIDAY_LIST"),
        QStringLiteral("TOOLS_DATABASE_UTILITIES"),
        QStringLiteral("HELP_UPDATE"),
    };
    return keys;
}

const QStringList &SecurityLevels::dataChangingCommands()
{
    static const QStringList keys = {
        QStringLiteral("FILE_SELECT_DEFAULT_PRINTERS"),
        QStringLiteral("ACTIONS"),
        QStringLiteral("RECORD"),
        QStringLiteral("SEND_OUT"),
        QStringLiteral("GET_BACK"),
        QStringLiteral("EDIT_ADD_NEW_ITEM"),
        QStringLiteral("EDIT_UNLOCK"),
        QStringLiteral("EDIT_MEMO"),
        QStringLiteral("TOOLS_SPELLING"),
    };
    return keys;
}

const QStringList &SecurityLevels::dataChangingButtons()
{
    static const QStringList names = { QStringLiteral("cmdAdd"), QStringLiteral("cmdEdit"),
        QStringLiteral("cmdBrowse"), QStringLiteral("cmdInsertRow") };
    return names;
}

namespace
{

void switchAll(QList<CommandSwitch> &out, const QStringList &keys, bool enabled)
{
    for (const QString &key : keys)
        out.append({ key, enabled });
}

} // namespace

SecurityPlan SecurityLevels::plan(const QString &levelText, bool deleteOldItems, bool useAuditTrail)
{
    const SecurityLevel level = securityLevelOf(levelText);
    const QString deleteKey = QStringLiteral("EDIT_DELETE_ITEM");
    const QString deleteButton = QStringLiteral("cmdDelete");
    SecurityPlan plan;
    // Deleting items is off for everyone unless an administrator allowed it.
    plan.commands.append({ deleteKey, false });
    plan.buttons.append({ deleteButton, false });
    if (level != SecurityLevel::Administrator)
        switchAll(plan.commands, administratorCommands(), false);
    if (level == SecurityLevel::Administrator) {
        // These switches come after the initial off switch, so for an administrator who allows
        // deleting, finalState of EDIT_DELETE_ITEM is 1 (off, then on).
        if (deleteOldItems) {
            plan.commands.append({ deleteKey, true });
            plan.buttons.append({ deleteButton, true });
        }
        if (useAuditTrail)
            plan.commands.append({ QStringLiteral("TOOLS_AUDIT_TRAIL"), true });
    }
    // Example: plan("User", ...) gives EDIT_DELETE_ITEM off, then the ten administrator commands
    // off (EDIT_DELETE_ITEM among them again), then the nine data-changing commands and four
    // buttons off, plus the field lock.
    if (level == SecurityLevel::User) {
        switchAll(plan.commands, dataChangingCommands(), false);
        switchAll(plan.buttons, dataChangingButtons(), false);
        plan.lockMainWindowFields = true;
    }
    return plan;
}

int SecurityLevels::finalState(const QList<CommandSwitch> &switches, const QString &key)
{
    // Scans every switch and keeps the last match, so the order of application decides the result;
    // -1 when no switch names the key.
    int state = -1;
    for (const CommandSwitch &s : switches)
        if (s.key == key)
            state = s.enabled ? 1 : 0;
    return state;
}

const QStringList &SecurityLevels::openOptionPages()
{
    static const QStringList captions
        = { QStringLiteral("Administrator Override"), QStringLiteral("User Options") };
    return captions;
}

bool SecurityLevels::optionPageEnabled(const QString &levelText, const QString &pageCaption)
{
    // Compares with the exact administrator text, so a level stored in other case gets only the
    // open pages.
    return levelText == SecurityLevelText::Administrator || openOptionPages().contains(pageCaption);
}
