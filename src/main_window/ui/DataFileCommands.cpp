/*
 * Carries out the data-file commands on the file named in the run settings. Each command shows a
 * file dialog or a question through the UI services, calls one of the file helpers with the data
 * file's path and password, and reports failures through ShowMessage or ReportError. A command
 * that reaches its new file points the settings at it with switchTo and sets OpenedFromMainForm
 * before asking the window to close. A cancelled file dialog returns KeepOpen with the settings
 * untouched.
 */
#include "DataFileCommands.h"

#include "DataBackup.h"
#include "DataFileCompactor.h"
#include "DataFileSaveAs.h"
#include "Database.h"
#include "DbError.h"
#include "Helpers.h"
#include "Messages.h"
#include "NewDataFile.h"
#include "ProcedureStack.h"
#include "SecurityDefaults.h"
#include "UiServices.h"
#include "cApp.h"

#include <QFileInfo>

namespace
{

const QString kModule = QStringLiteral("frmCalidora");

// All data-file dialogs share this filter and start in the current data folder; callers add the
// title and, for saving, the default suffix.
FileDialogRequest dataFileDialog(const QString &title)
{
    FileDialogRequest request;
    request.title = title;
    request.filterName = QStringLiteral("Calidora (*.mdb)");
    request.pattern = QStringLiteral("*.mdb");
    request.directory = App().DataPath();
    return request;
}

// Messages from these commands are shown with the message's own number and never logged.
int tell(const QString &procedure, long id, quint32 style = MsgOk)
{
    return ShowMessage(procedure, kModule, style | MsgNoLog, GetMessage(id), id);
}

} // namespace

DataFileCommands::DataFileCommands(std::function<void()> closeDatabase)
    : m_closeDatabase(std::move(closeDatabase))
{
}

QString DataFileCommands::password()
{
    // The password is taken out of the stored connect string.
    return Database::passwordFromConnect(App().dbPassWord());
}

void DataFileCommands::switchTo(const QString &dataFilePath)
{
    // The path is stored in two parts: the folder becomes DataPath and the bare file name becomes
    // DataFile.
    const QFileInfo file(dataFilePath);
    App().setDataPath(file.absolutePath());
    App().setDataFile(file.fileName());
}

CommandOutcome DataFileCommands::File_New()
{
    const QString procedure = QStringLiteral("File_New");
    ProcGuard guard(procedure, kModule);
    PlaySound(QStringLiteral("Click"));
    FileDialogRequest request = dataFileDialog(QStringLiteral("New Calidora File"));
    request.defaultSuffix = QStringLiteral("mdb");
    const QString chosen = Ui().saveFileName(request);
    // An empty choice means the dialog was cancelled.
    if (chosen.isEmpty())
        return CommandOutcome::KeepOpen;
    try {
        NewDataFile::create(chosen);
    } catch (const DbError &error) {
        ShowMessage(procedure, kModule, MsgExclamation | MsgNoLog,
            chosen + QLatin1Char(' ') + error.description(), error.number());
        return CommandOutcome::KeepOpen;
    } catch (const std::exception &error) {
        ReportError(procedure, error);
        return CommandOutcome::KeepOpen;
    }
    switchTo(chosen);
    // The account text names a password: shown, never logged.
    ShowMessage(procedure, kModule, MsgInformation | MsgNoLog,
        GetMessage(9147) + QLatin1Char(' ') + SecurityDefaults::temporaryAccountText(), 9147);
    App().setOpenedFromMainForm(true);
    return CommandOutcome::CloseWindow;
}

CommandOutcome DataFileCommands::File_Open()
{
    ProcGuard guard(QStringLiteral("File_Open"), kModule);
    PlaySound(QStringLiteral("Click"));
    const QString chosen = Ui().openFileName(dataFileDialog(QStringLiteral("Open Calidora File")));
    if (chosen.isEmpty())
        return CommandOutcome::KeepOpen;
    switchTo(chosen);
    App().setOpenedFromMainForm(true);
    return CommandOutcome::CloseWindow;
}

CommandOutcome DataFileCommands::File_Save_As()
{
    ProcGuard guard(QStringLiteral("File_Save_As"), kModule);
    PlaySound(QStringLiteral("Click"));
    FileDialogRequest request = dataFileDialog(GetMessage(8023));
    request.defaultSuffix = QStringLiteral("mdb");
    const QString chosen = Ui().saveFileName(request);
    if (chosen.isEmpty())
        return CommandOutcome::KeepOpen;
    const MaintenanceResult result
        = DataFileSaveAs::copy(App().DataPathAndFileName(), password(), chosen);
    if (result.error == DataFileSaveAs::SameName) {
        // Choosing the open file's own name is told with a plain OK message; other failures are
        // told with an exclamation.
        tell(QStringLiteral("File_Save_As"), DataFileSaveAs::SameName);
        return CommandOutcome::KeepOpen;
    }
    if (!result.ok()) {
        tell(QStringLiteral("File_Save_As"), result.error, MsgExclamation);
        return CommandOutcome::KeepOpen;
    }
    switchTo(chosen);
    tell(QStringLiteral("File_Save_As"), 3544);
    App().setOpenedFromMainForm(true);
    return CommandOutcome::CloseWindow;
}

CommandOutcome DataFileCommands::DataBaseActions()
{
    const QString procedure = QStringLiteral("DataBaseActions");
    ProcGuard guard(procedure, kModule);
    // The database is closed before the question, so every path from here closes the window.
    if (m_closeDatabase)
        m_closeDatabase();
    // Any answer but Yes ends the command without compacting, and the window closes without
    // OpenedFromMainForm being set.
    if (tell(procedure, 3511, MsgYesNo | MsgQuestion) != AnsYes)
        return CommandOutcome::CloseWindow;
    const MaintenanceResult result
        = DataFileCompactor::compact(App().DataPathAndFileName(), password());
    if (!result.ok()) {
        ReportError(procedure, result.error, result.detail);
        return CommandOutcome::CloseWindow;
    }
    // Only a successful compaction sets OpenedFromMainForm.
    App().setOpenedFromMainForm(true);
    tell(procedure, 3544);
    return CommandOutcome::CloseWindow;
}

bool DataFileCommands::BackupData()
{
    ProcGuard guard(QStringLiteral("BackupData"), kModule);
    // With no data file named, there is nothing to back up, and Exit goes on: true.
    if (App().DataFile().isEmpty())
        return true;
    const MaintenanceResult result
        = DataBackup::run(App().DataPathAndFileName(), password(), App().NumberofBackupCopies());
    if (!result.ok())
        tell(QStringLiteral("BackupData"), result.error, MsgExclamation);
    return result.ok();
}
