#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

// The window that copies a backup of the data file to a recovered file: it lists the
// ".bak" files of the Backups folder; OK copies the chosen one to "Recovered File(n).mdb"
// there. The recovered file is not opened; the notice tells the user how to use it.
class frmRestoreLostData : public QDialog
{
    Q_OBJECT

public:
    // backupFolder: DataPath + "/Backups".
    explicit frmRestoreLostData(const QString &backupFolder, QWidget *parent = nullptr);

    // Shows the window modal unless there is no backup (message 9083).
    static void run(const QString &backupFolder, QWidget *parent);

    // Fills the list; false (after message 9083) when there is no backup file.
    bool load();
    QListWidget *flstBackupFiles() const { return m_files; }
    QPushButton *cmdOK() const { return m_ok; }
    QPushButton *cmdClose() const { return m_close; }
    // The recovered file made by the last OK, empty before.
    QString recoveredFile() const { return m_recovered; }

private:
    void cmdOK_Click();

    QString m_folder;
    QLabel *m_notice = nullptr;
    QListWidget *m_files = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_close = nullptr;
    QString m_recovered;
};
