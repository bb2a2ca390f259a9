#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The three security levels, stored and compared as their texts.
namespace SecurityLevelText
{
inline const QString Administrator = QStringLiteral("Administrator");
inline const QString PowerUser = QStringLiteral("Power User");
inline const QString User = QStringLiteral("User");
// In the order the users window lists them.
inline QStringList all()
{
    return { Administrator, PowerUser, User };
}
} // namespace SecurityLevelText

enum class SecurityLevel { Administrator, PowerUser, User };

// Exact comparison; any text other than the three counts as a power user.
SecurityLevel securityLevelOf(const QString &levelText);

// One command key or main-window button switched on or off.
struct CommandSwitch {
    QString key;
    bool enabled = false;
    bool operator==(const CommandSwitch &o) const { return key == o.key && enabled == o.enabled; }
};

// What the main window applies after its set-up for the logged-in user's level.
struct SecurityPlan {
    QList<CommandSwitch> commands; // command keys of the command bars, in order of application
    QList<CommandSwitch> buttons; // main-window buttons (cmdDelete, cmdAdd, cmdEdit, ...)
    bool lockMainWindowFields = false; // lock every text and combo box of the main window
};

class SecurityLevels
{
public:
    // Commands only administrators keep.
    static const QStringList &administratorCommands();
    // Commands that change data, which plain users lose as well.
    static const QStringList &dataChangingCommands();
    // Buttons of the main window that plain users lose.
    static const QStringList &dataChangingButtons();

    // The switches for a level. Commands not named stay as the main window built them.
    static SecurityPlan plan(const QString &levelText, bool deleteOldItems, bool useAuditTrail);

    // Final state of one command or button after the plan, or -1 when the plan leaves it alone.
    static int finalState(const QList<CommandSwitch> &switches, const QString &key);

    // Option pages that stay available to users who are not administrators.
    static const QStringList &openOptionPages();
    // Whether an option page is available to the level (before any administrator override).
    static bool optionPageEnabled(const QString &levelText, const QString &pageCaption);
};
