#pragma once

#include <QString>
#include <functional>

// What the main window does after a data-file command.
enum class CommandOutcome {
    KeepOpen, // nothing changed: the main window stays as it was
    CloseWindow, // close the main window; the program restarts when OpenedFromMainForm is set
};

// The data-file commands of the File and Tools menus and the backup on Exit. Messages go
// through ShowMessage and dialogs through the UI services; the settings of the run (App())
// name the data file and its password. Commands that replace the open file set
// OpenedFromMainForm, so that the next start opens the new state.
class DataFileCommands
{
public:
    // closeDatabase closes the program's database (and its recordsets) before the data file
    // is compacted in place.
    explicit DataFileCommands(std::function<void()> closeDatabase);

    // FILE_NEW: create a new, empty data file under a chosen name and switch to it.
    CommandOutcome File_New();
    // FILE_OPEN: choose another data file.
    CommandOutcome File_Open();
    // FILE_SAVE_AS: copy the data file and its INI file to a new name and switch to it. A
    // cancelled choice, the open file's own name (9103) or a failed copy (9080) change nothing.
    CommandOutcome File_Save_As();
    // TOOLS_COMPACT-REPAIR_DATABASE: compact the data file in place after message 3511.
    CommandOutcome DataBaseActions();
    // Exit: keep NumberofBackupCopies backups of the data file. False when it failed
    // (message 9080 shown).
    bool BackupData();

private:
    static QString password();
    static void switchTo(const QString &dataFilePath);

    std::function<void()> m_closeDatabase;
};
