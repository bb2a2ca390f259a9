/*
 * Builds one hash from command keys to actions and runs actions by key. The four part tables are
 * merged first, then each view key is added as a page switch on the frame. Actions capture this,
 * so they hold only while this object and its frame live. Dialogs run modally, through modal() or
 * on the stack; the find window alone is created once and kept.
 */
#include "MainCommands.h"

#include "CommandTable.h"
#include "Database.h"
#include "Helpers.h"
#include "ItemFormPage.h"
#include "Messages.h"
#include "OptionsPages.h"
#include "PrimaryItems.h"
#include "ScreenPrint.h"
#include "SecurityLevels.h"
#include "SpellCheck.h"
#include "UiServices.h"
#include "cApp.h"
#include "frmAbout.h"
#include "frmAuditTrail.h"
#include "frmCDForm.h"
#include "frmCalidora.h"
#include "frmFindForm.h"
#include "frmHolidayList.h"
#include "frmLabels.h"
#include "frmLookups.h"
#include "frmManageIcons.h"
#include "frmMemo.h"
#include "frmNewPassWord.h"
#include "frmNotifyCustodian.h"
#include "frmOptions.h"
#include "frmRecord.h"
#include "frmReportViewer.h"
#include "frmRestoreLostData.h"
#include "frmScheduler.h"
#include "frmSelectPrinters.h"
#include "frmUsers.h"

#include <QDir>
#include <QPrinter>

MainCommands::MainCommands(frmCalidora &frame, Database *database)
    : m_frame(frame)
    , m_database(database)
{
    // The view keys are inserted after the part tables, so a view key that also names a command
    // ends up as a page switch.
    for (const Table &part : { fileCommands(), itemCommands(), toolCommands(), helpCommands() })
        m_table.insert(part);
    for (const QString &key : CommandTable::viewKeys())
        m_table.insert(key, [this, key] { m_frame.ViewPage(key); });
}

bool MainCommands::run(const QString &key) const
{
    // An unknown key runs nothing and answers false, leaving it to the caller.
    const auto it = m_table.constFind(key);
    if (it == m_table.cend())
        return false;
    (*it)();
    return true;
}

MainCommands::Table MainCommands::fileCommands()
{
    return {
        { "FILE_NEW", [this] { fileCommand(&DataFileCommands::File_New); } },
        { "FILE_OPEN", [this] { fileCommand(&DataFileCommands::File_Open); } },
        { "FILE_SAVE_AS", [this] { fileCommand(&DataFileCommands::File_Save_As); } },
        { "FILE_EXIT", [this] { m_frame.cmdExit_Click(); } },
        { "FILE_SELECT_DEFAULT_PRINTERS", [this] { modal(new frmSelectPrinters(&m_frame)); } },
        { "FILE_PRINT",
            [this] {
                QPrinter printer;
                ScreenPrint::File_Print(&m_frame, printer);
            } },
    };
}

MainCommands::Table MainCommands::itemCommands()
{
    return {
        { "EDIT_GOTO", [this] { m_frame.cmdGoTo_Click(); } },
        { "EDIT_DELETE_ITEM", [this] { m_frame.cmdDelete_Click(); } },
        { "EDIT_ADD_NEW_ITEM", [this] { m_frame.cmdAdd_Click(); } },
        { "EDIT_UNLOCK", [this] { m_frame.cmdEdit_Click(); } },
        { "EDIT_UPDATE", [this] { m_frame.cmdUpDate_Click(); } },
        { "EDIT_FIND", [this] { openFind(); } },
        { "EDIT_MEMO", [this] { openMemo(); } },
        { "RECORD", [this] { recordAction(QStringLiteral("Record")); } },
        { "SEND_OUT", [this] { recordAction(QStringLiteral("Out")); } },
        { "GET_BACK", [this] { recordAction(QStringLiteral("In")); } },
        { "REP_LABELS", [this] { modal(new frmLabels(m_database, &m_frame)); } },
        { "REP_CALIDORA_FORM", [this] { modal(new frmCDForm(&m_frame)); } },
        { "REP_REPORTS",
            [this] {
                frmReportViewer viewer(m_database, &m_frame);
                // The report designer path button opens the options at the report designer page,
                // parented to the window the viewer passes in.
                viewer.setDesignerPathEditor([this](QWidget *owner) {
                    m_frame.openOptions(owner, OptionsPages::ReportDesignerPath);
                });
                viewer.exec();
            } },
    };
}

MainCommands::Table MainCommands::toolCommands()
{
    return {
        { "TOOLS_COMPACT-REPAIR_DATABASE",
            [this] { fileCommand(&DataFileCommands::DataBaseActions); } },
        { "TOOLS_RESTORE_LOST_DATA",
            [this] {
                // Lost data is restored from the Backups folder under the data path.
                frmRestoreLostData::run(QDir(App().DataPath()).filePath("Backups"), &m_frame);
            } },
        { "TOOLS_CHANGE_DATABASE_PASSWORD",
            [this] {
                auto *window = new frmNewPassWord(m_database, &m_frame);
                // The database was opened again: show the item from it anew.
                QObject::connect(
                    window, &frmNewPassWord::passwordChanged, &m_frame, &frmCalidora::reopenItems);
                modal(window);
            } },
        { "TOOLS_ADMINISTER_USERS_AND_PASSWORDS",
            [this] { modal(new frmUsers(*m_database, &m_frame)); } },
        { "TOOLS_CHANGE_PASSWORD",
            [this] {
                auto *users = new frmUsers(*m_database, &m_frame);
                // This is the same users window as the administer command, told apart only by the
                // tag "User".
                users->setTag(QStringLiteral("User"));
                modal(users);
            } },
        { "TOOLS_AUDIT_TRAIL",
            [this] {
                auto *window = new frmAuditTrail(*m_database, &m_frame);
                // Restored records change the data under the main window, so the items are
                // reopened.
                QObject::connect(
                    window, &frmAuditTrail::recordsRestored, &m_frame, &frmCalidora::reopenItems);
                modal(window);
            } },
        { "TOOLS_LOOKUP_TABLES", [this] { openLookups(); } },
        { "TOOLS_HOLIDAY_LIST", [this] { modal(new frmHolidayList(*m_database, &m_frame)); } },
        { "TOOLS_NOTIFY_CUSTODIANS",
            [this] { modal(new frmNotifyCustodian(*m_database, &m_frame)); } },
        { "TOOLS_OPTIONS",
            [this] { m_frame.openOptions(&m_frame, OptionsPages::AdministratorOverride); } },
        { "TOOLS_SPELLING", [this] { SpellCheck(&m_frame); } },
        { "TOOLS_SCHEDULE", [this] { modal(new frmScheduler(&m_frame)); } },
        { "TOOLS_MANAGE_ICONS", [this] { openManageIcons(); } },
    };
}

MainCommands::Table MainCommands::helpCommands()
{
    return {
        { "HELP_ABOUT", [this] { modal(new frmAbout(m_database, &m_frame)); } },
        { "HELP_HELP", [] { ShowHelp(1); } },
        { "HELP_TECHNICAL_SUPPORT", [] { ShowHelp(5); } },
        { "HELP_REVISION_HISTORY", [] { Run(GetMessage(9200) + GetMessage(9205)); } },
        { "HELP_CALIDORA_FORUM", [] { Run(GetMessage(9200) + GetMessage(9204)); } },
    };
}

void MainCommands::modal(QDialog *dialog)
{
    // WA_DeleteOnClose frees each dialog created with new once it closes, so callers hand over
    // ownership. exec blocks until then, and window modality blocks only the frame.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->exec();
}

void MainCommands::fileCommand(CommandOutcome (DataFileCommands::*command)())
{
    // The data-file commands get a callback that closes the frame's database. Any outcome other
    // than KeepOpen closes the main window.
    DataFileCommands commands([this] { m_frame.closeDatabase(); });
    if ((commands.*command)() != CommandOutcome::KeepOpen)
        m_frame.close();
}

void MainCommands::openLookups()
{
    LookupsMainWindow main;
    // Lookup changes can touch the data under the main recordset. So returnTo requeries it, moves
    // back to the bookmark that bookmark supplied and shows that item again. reloadLookups
    // refreshes the form's lookup lists.
    main.bookmark = [this] { return m_frame.m_items->bookmark(); };
    main.reloadLookups = [this] { m_frame.m_form->LoadLookUps(); };
    main.returnTo = [this](const QVariant &bookmark) {
        m_frame.m_items->requery();
        m_frame.m_items->setBookmark(bookmark);
        m_frame.DisplayCurrentRecord();
    };
    frmLookups window(*m_database, main, &m_frame);
    window.exec();
}

// Administrators only, also when the command is run other than by its (disabled) menu entry.
void MainCommands::openManageIcons()
{
    if (securityLevelOf(App().UserSecurityLevel()) != SecurityLevel::Administrator
        || !m_frame.iconHandler())
        return;
    modal(new frmManageIcons(*m_frame.iconHandler(), *m_frame.ilstTreeView(), &m_frame));
}

void MainCommands::openFind()
{
    // The window is created on first use and kept; later calls show, raise and activate the same
    // window.
    if (!m_find) {
        m_find = new frmFindForm(*m_frame.m_items, &m_frame);
        // Before each search, pending edits on an unlocked form are saved, so moving to a found
        // item loses none of them.
        m_find->setBeforeSearch([this] {
            if (m_frame.m_form->isUnlocked())
                m_frame.m_form->cmdUpDate_Click();
        });
        QObject::connect(m_find, &frmFindForm::itemFound, &m_frame, [this] {
            m_frame.DisplayCurrentRecord();
            m_frame.m_form->ensureEditMode();
        });
    }
    m_find->show();
    m_find->raise();
    m_find->activateWindow();
}

void MainCommands::openMemo()
{
    // Without a recordset or a current item, no memo window opens.
    if (!m_frame.m_items || !m_frame.m_items->hasCurrent())
        return;
    frmMemo window(*m_database, *m_frame.m_items, m_frame.m_form->shownValue(13), &m_frame);
    QObject::connect(&window, &frmMemo::memoSaved, &m_frame, [this] {
        m_frame.DisplayCurrentRecord();
        m_frame.m_form->ensureEditMode();
    });
    window.exec();
}

void MainCommands::recordAction(const QString &tag)
{
    if (!m_frame.m_items || !m_frame.m_items->hasCurrent())
        return;
    // Only the description, action interval and contract agency of the current item go to the
    // record window. The tag (Record, Out or In) tells it which action to take, and the refresh
    // callback redisplays the current item.
    const QVariantMap fields = m_frame.currentFields();
    RecordItem item;
    item.description = fields.value(QStringLiteral("Description")).toString();
    item.actionInterval = fields.value(QStringLiteral("Action Interval")).toString();
    item.contractAgency = fields.value(QStringLiteral("Contract Agency")).toString();
    frmRecord window(*m_database, item, &m_frame);
    window.setTag(tag);
    window.setRefresh([this] { m_frame.DisplayCurrentRecord(); });
    window.exec();
}
