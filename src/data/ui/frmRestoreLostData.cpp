/*
 * Restores a backup of the data file from a folder of ".bak" files. run() builds the window on the
 * stack and calls load(); when the folder has no backup, load reports 9083 and the window is never
 * shown. OK passes the selected file, the folder and the app's database password to
 * RecoveredFiles::restore. On success it keeps the returned path in m_recovered and accepts the
 * dialog. The saved window position is loaded before exec and saved after it.
 */
#include "frmRestoreLostData.h"

#include "Helpers.h"
#include "Messages.h"
#include "ProcedureStack.h"
#include "RecoveredFiles.h"
#include "WindowHelpers.h"
#include "cApp.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

const QString kName = QStringLiteral("frmRestoreLostData");

} // namespace

frmRestoreLostData::frmRestoreLostData(const QString &backupFolder, QWidget *parent)
    : QDialog(parent)
    , m_folder(backupFolder)
{
    setObjectName(kName);
    setWindowTitle(QStringLiteral("Restore Lost Data"));
    auto *heading = new QLabel(QStringLiteral("Please Read"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    m_notice = new QLabel(GetMessage(3260), this);
    m_notice->setObjectName(QStringLiteral("lblNotice"));
    m_notice->setWordWrap(true);
    m_files = new QListWidget(this);
    m_files->setObjectName(QStringLiteral("flstBackupFiles"));
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_close = new QPushButton(QStringLiteral("&Close"), this);
    m_close->setObjectName(QStringLiteral("cmdClose"));
    m_close->setToolTip(QStringLiteral("Exit the form"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(m_notice);
    layout->addWidget(m_files, 1);
    layout->addLayout(buttons);
    resize(420, 360);
    ClearToolTips(this);

    connect(m_ok, &QPushButton::clicked, this, &frmRestoreLostData::cmdOK_Click);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}

void frmRestoreLostData::run(const QString &backupFolder, QWidget *parent)
{
    // The window lives only for this call; exec blocks until the window closes. If load fails,
    // neither FormPosition call is made.
    frmRestoreLostData window(backupFolder, parent);
    if (!window.load())
        return;
    FormPosition(QStringLiteral("Load"), &window);
    window.exec();
    FormPosition(QStringLiteral("Unload"), &window);
}

bool frmRestoreLostData::load()
{
    m_files->clear();
    // Only plain files matching *.bak directly in the folder are listed, sorted by name. A missing
    // or empty folder gives an empty list and message 9083.
    const QStringList backups
        = QDir(m_folder).entryList({ QStringLiteral("*.bak") }, QDir::Files, QDir::Name);
    m_files->addItems(backups);
    if (!backups.isEmpty())
        return true;
    ShowMessage(kName, kName, MsgOk | MsgNoLog, GetMessage(9083), 9083);
    return false;
}

void frmRestoreLostData::cmdOK_Click()
{
    ProcGuard guard(QStringLiteral("cmdOK_Click"), kName);
    PlaySound(QStringLiteral("Click"));
    const QListWidgetItem *chosen = m_files->currentItem();
    // A current row that is not selected counts as no choice and shows 9082, as it does in the
    // lookups window.
    if (!chosen || !chosen->isSelected()) {
        ShowMessage(kName, kName, MsgOk | MsgNoLog, GetMessage(9082), 9082);
        return;
    }
    // The wait cursor covers the restore, which blocks, and is removed before any error report so
    // the report does not appear under it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const MaintenanceResult result = RecoveredFiles::restore(
        m_folder, m_folder + '/' + chosen->text(), App().DatabasePassword());
    QApplication::restoreOverrideCursor();
    if (!result.ok()) {
        ReportError(QStringLiteral("cmdOK_Click"), result.error, result.detail);
        return;
    }
    // recoveredFile() can be read after exec returns Accepted; a failed OK leaves the previous
    // value in place.
    m_recovered = result.path;
    accept();
}
