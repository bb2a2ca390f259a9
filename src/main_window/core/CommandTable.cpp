/*
 * Holds the main window's command set as two static tables, each built once on first use: the
 * command definitions (key, caption, picture key, tool tip, style) and the bars that name those
 * commands by key in display order. Bars refer to commands only by key, so any key used in a bar
 * must also be defined in makeCommands. Lookups walk the lists linearly and return pointers into
 * the static tables, which stay valid for the rest of the run. Helpers give a command's standard
 * shortcut, a caption's access letter, the number of picture-only tool-bar entries and the order
 * of the view commands.
 */
#include "CommandTable.h"

#include <QHash>

namespace
{

using S = CommandDef::Style;

// Order: the sort panel, the menu titles, the fixed commands, then generated dividers and spacers.
// command() returns the first entry with a matching key, so keys must stay unique.
QList<CommandDef> makeCommands()
{
    QList<CommandDef> c = {
        { QStringLiteral("SORT_BY"), QString(), QString(),
            QStringLiteral("Sort the Form View items by the selected field"), S::Panel },
        { QStringLiteral("FILE"), QStringLiteral("&File"), {}, {}, S::MenuTitle },
        { QStringLiteral("EDIT"), QStringLiteral("&Edit"), {}, {}, S::MenuTitle },
        { QStringLiteral("ACTIONS"), QStringLiteral("A&ctions"), {}, {}, S::MenuTitle },
        { QStringLiteral("VIEW"), QStringLiteral("&View"), {}, {}, S::MenuTitle },
        { QStringLiteral("REPORTS"), QStringLiteral("&Reports"), {}, {}, S::MenuTitle },
        { QStringLiteral("TOOLS"), QStringLiteral("&Tools"), {}, {}, S::MenuTitle },
        { QStringLiteral("PLUGINS"), QStringLiteral("&Plugins"), {}, {}, S::MenuTitle },
        { QStringLiteral("HELP"), QStringLiteral("&Help"), {}, {}, S::MenuTitle },
    };
    // Plain string literals convert to QString here; a missing fifth field leaves the style at
    // Normal. Several commands may share one picture key, as the two "KEY" entries do.
    const QList<CommandDef> commands = {
        { "FILE_NEW", "&New", "NEW", "Create a new, empty data file" },
        { "FILE_OPEN", "&Open", "OPEN", "Open File" },
        { "FILE_SAVE_AS", "&Save As", "SAVEAS", "Save file to a new filename" },
        { "DIVIDER_1", {}, {}, {}, S::Divider },
        { "FILE_PRINT", "&Print", "GPRINTER", "Print Screen" },
        { "FILE_SELECT_DEFAULT_PRINTERS", "Select &Default Printers", "DEFAULTPRINTER", {} },
        { "DIVIDER_2", {}, {}, {}, S::Divider },
        { "FILE_EXIT", "E&xit", "EXIT", "Exit Calidora" },
        { "EDIT_GOTO", "Go &To", "GOTO", "Go to item" },
        { "EDIT_UNLOCK", "&Edit Fields && Grid", "EDIT", "Switch to edit mode" },
        { "DIVIDER_3", {}, {}, {}, S::Divider },
        { "EDIT_ADD_NEW_ITEM", "&Add New", "ADD", "Add a new item" },
        { "EDIT_DELETE_ITEM", "&Delete", "DELETE", "Delete an item" },
        { "EDIT_FIND", "&Find", "FIND", "Find an item" },
        { "EDIT_MEMO", "&Memo", "MEMO", "View, print or edit a memo related to an item" },
        { "EDIT_UPDATE", "&Update (Save)", "UPDATE", "Save changes" },
        { "GET_BACK", "&Get Item Back (In)", "IN", "Receive an item from a contract agency" },
        { "RECORD", "&Record Action Item", "RECORD", "Record an action performed internally" },
        { "SEND_OUT", "&Send Item Out (Out)", "OUT", "Send an item to a contract agency" },
        { "VIEW_FORM_VIEW", "&Form View ", "ENTRYFORM",
            "View or edit information related to a single item", S::Option },
        { "VIEW_HISTORY", "&History View ", "HISTORY",
            "View or edit actions related to a single item", S::Option },
        { "VIEW_TABULAR", "&Item List ", "TABLE", "View or edit information related to all items",
            S::Option },
        { "VIEW_SUPER_FIND", "&Super Find", "TREEVIEW", "View item data in hierarchical format",
            S::Option },
        { "REP_CALIDORA_FORM", "Calidora &Form", "FORM", "View or print a Calidora Form" },
        { "REP_LABELS", "&Labels", "LABEL", "Print labels" },
        { "REP_REPORTS", "&Reports", "REPORT", "View or print reports" },
        { "TOOLS_ADMINISTER_USERS_AND_PASSWORDS", "&Administer Users and Passwords", "USERS", {} },
        { "TOOLS_AUDIT_TRAIL", "A&udit Trail", "AUDIT", {} },
        { "TOOLS_CHANGE_PASSWORD", "&Change My Password", "KEY", {} },
        { "TOOLS_NOTIFY_CUSTODIANS", "&Notify Custodians", "EMAIL", {} },
        { "TOOLS_DATABASE_UTILITIES", "&Database Utilities", "DBUTILS", {} },
        { "TOOLS_HOLIDAY_LIST", "&Holiday List", "HOLIDAY", {} },
        { "TOOLS_LOOKUP_TABLES", "&Lookup Tables", "LOOKUPS", {} },
        { "TOOLS_MANAGE_ICONS", "&Manage Icons", "ICO", {} },
        { "TOOLS_OPTIONS", "&Options", "OPTIONS", "Set Options" },
        { "TOOLS_SCHEDULE", "Schedule Status &Reports", "SCHEDULER", {} },
        { "TOOLS_SPELLING", "&Spelling", "SPELL", "Spell check information" },
        { "TOOLS_CHANGE_DATABASE_PASSWORD", "&Change Database Password", "KEY", {} },
        { "TOOLS_COMPACT-REPAIR_DATABASE", "Com&pact/Repair Database", "GEAR", {} },
        { "TOOLS_RESTORE_LOST_DATA", "Restore &Lost Data", "LIFESAVER", {} },
        { "HELP_HELP", "&Help", "HELP", "Calidora Help" },
        { "DIVIDER_4", {}, {}, {}, S::Divider },
        { "HELP_TECHNICAL_SUPPORT", "&Technical Support", "TECHSUPPORT", {} },
        { "HELP_REVISION_HISTORY", "&Revision History", "REVISION", {} },
        { "HELP_CALIDORA_FORUM", "&Calidora Forum", "FORUM", {} },
        { "HELP_UPDATE", "Check for &Updates ", "UPDATECHECK", {} },
        { "DIVIDER_5", {}, {}, {}, S::Divider },
        { "HELP_ABOUT", "&About", "ABOUT", {} },
    };
    c.append(commands);
    // Adds DIVIDER_6 to DIVIDER_21 (16 entries). DIVIDER_1 to DIVIDER_5 are listed above, and the
    // tool bar uses DIVIDER_6 to DIVIDER_12.
    for (int i = 6; i <= 21; ++i)
        c.append({ QStringLiteral("DIVIDER_%1").arg(i), {}, {}, {}, S::Divider });
    // SPACE_1 to SPACE_5 have a one-space caption, and EM_SPACE_1 to EM_SPACE_13 a four-space
    // caption; neither has a picture or a tool tip, and both use the Normal style.
    for (int i = 1; i <= 5; ++i)
        c.append({ QStringLiteral("SPACE_%1").arg(i), QStringLiteral(" "), {}, {} });
    for (int i = 1; i <= 13; ++i)
        c.append({ QStringLiteral("EM_SPACE_%1").arg(i), QStringLiteral("    "), {}, {} });
    return c;
}

// SkipEmptyParts drops the empty pieces that doubled or trailing spaces would give, such as the
// space that ends each string piece before the next one.
QStringList split(const char *keys)
{
    return QString::fromLatin1(keys).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The last six bars list no commands.
QList<BarDef> makeBars()
{
    return {
        { "MENU", "Menu", split("FILE EDIT ACTIONS VIEW REPORTS TOOLS PLUGINS HELP") },
        { "FILE_MENU", {},
            split(
                "FILE_NEW FILE_OPEN FILE_SAVE_AS DIVIDER_1 FILE_PRINT FILE_SELECT_DEFAULT_PRINTERS "
                "DIVIDER_2 FILE_EXIT") },
        { "EDIT_MENU", {},
            split("EDIT_GOTO EDIT_UNLOCK DIVIDER_3 EDIT_ADD_NEW_ITEM EDIT_DELETE_ITEM EDIT_FIND "
                  "EDIT_MEMO EDIT_UPDATE") },
        { "ACTIONS_MENU", {}, split("GET_BACK RECORD SEND_OUT") },
        { "VIEW_MENU", {}, split("VIEW_FORM_VIEW VIEW_HISTORY VIEW_TABULAR VIEW_SUPER_FIND") },
        { "REPORTS_MENU", {}, split("REP_CALIDORA_FORM REP_LABELS REP_REPORTS") },
        { "TOOLS_MENU", {},
            split("TOOLS_ADMINISTER_USERS_AND_PASSWORDS TOOLS_AUDIT_TRAIL TOOLS_CHANGE_PASSWORD "
                  "TOOLS_NOTIFY_CUSTODIANS TOOLS_DATABASE_UTILITIES TOOLS_HOLIDAY_LIST "
                  "TOOLS_LOOKUP_TABLES TOOLS_MANAGE_ICONS TOOLS_OPTIONS TOOLS_SCHEDULE "
                  "TOOLS_SPELLING") },
        { "TOOLS_DBACTIONS_SUB", {},
            split("TOOLS_CHANGE_DATABASE_PASSWORD TOOLS_COMPACT-REPAIR_DATABASE "
                  "TOOLS_RESTORE_LOST_DATA") },
        { "HELP_MENU", {},
            split("HELP_HELP DIVIDER_4 HELP_TECHNICAL_SUPPORT HELP_REVISION_HISTORY "
                  "HELP_CALIDORA_FORUM HELP_UPDATE DIVIDER_5 HELP_ABOUT") },
        { "TOOL_BAR", {},
            split("EDIT_GOTO FILE_PRINT EDIT_FIND EDIT_MEMO TOOLS_SPELLING DIVIDER_6 REP_LABELS "
                  "REP_CALIDORA_FORM REP_REPORTS DIVIDER_7 GET_BACK SEND_OUT RECORD DIVIDER_8 "
                  "EDIT_ADD_NEW_ITEM EDIT_DELETE_ITEM EDIT_UNLOCK EDIT_UPDATE DIVIDER_9 "
                  "TOOLS_OPTIONS HELP_HELP FILE_EXIT DIVIDER_10 DIVIDER_11 VIEW_FORM_VIEW "
                  "VIEW_TABULAR VIEW_HISTORY VIEW_SUPER_FIND DIVIDER_12 SORT_BY") },
        { "GROUP_BY", {}, {} },
        { "BOTTOM_BAR", {}, {} },
        { "FORM_VIEW", {}, {} },
        { "TABULAR", {}, {} },
        { "HISTORY", {}, {} },
        { "SUPER_FIND", {}, {} },
    };
}

} // namespace

const QList<CommandDef> &CommandTable::commands()
{
    // A function-local static, so it is built once, on the first call, and the returned references
    // and pointers remain valid for the whole run.
    static const QList<CommandDef> table = makeCommands();
    return table;
}

const QList<BarDef> &CommandTable::bars()
{
    static const QList<BarDef> table = makeBars();
    return table;
}

const CommandDef *CommandTable::command(const QString &key)
{
    // Linear search by exact, case-sensitive key; an unknown key gives nullptr.
    for (const CommandDef &c : commands())
        if (c.key == key)
            return &c;
    return nullptr;
}

const BarDef *CommandTable::bar(const QString &key)
{
    for (const BarDef &b : bars())
        if (b.key == key)
            return &b;
    return nullptr;
}

QString CommandTable::shortcut(const QString &key)
{
    // The standard keys of the desktop for help, printing, saving and editing.
    static const QHash<QString, QString> keys
        = { { QStringLiteral("HELP_HELP"), QStringLiteral("F1") },
              { QStringLiteral("FILE_PRINT"), QStringLiteral("Ctrl+P") },
              { QStringLiteral("EDIT_UPDATE"), QStringLiteral("Ctrl+S") },
              { QStringLiteral("EDIT_UNLOCK"), QStringLiteral("Ctrl+E") } };
    // value() gives an empty string for any key without an entry.
    return keys.value(key);
}

QChar CommandTable::accessLetter(const QString &caption)
{
    // Stops one character before the end, because a final "&" has no letter after it. For
    // "A&ctions" this returns 'c'. For "Fields && Grid" the pair is skipped and the result is a
    // null QChar. For "&Edit Fields && Grid" the first "&" gives 'e'.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        if (caption.at(i + 1) != QLatin1Char('&'))
            return caption.at(i + 1).toLower();
        ++i; // "&&" shows one "&"
    }
    return QChar();
}

int CommandTable::toolBarPictureOnlyCount()
{
    // Counts the TOOL_BAR entries before DIVIDER_11: 23 with the table above. This relies on
    // TOOL_BAR existing, because bar() is dereferenced unchecked, and on DIVIDER_11 being listed;
    // otherwise indexOf gives -1.
    return int(bar(QStringLiteral("TOOL_BAR"))->commands.indexOf(QStringLiteral("DIVIDER_11")));
}

const QStringList &CommandTable::viewKeys()
{
    // Follows the tool bar's order of the view commands, not the View menu's, which puts History
    // before Tabular.
    static const QStringList keys
        = { QStringLiteral("VIEW_FORM_VIEW"), QStringLiteral("VIEW_TABULAR"),
              QStringLiteral("VIEW_HISTORY"), QStringLiteral("VIEW_SUPER_FIND") };
    return keys;
}
