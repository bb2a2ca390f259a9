/*
 * Implements UiServices with Qt's real dialogs and the desktop. Each dialog is parented to
 * owner(), the visible modal or active window, so it opens over what the user sees. shellOpen
 * answers with the codes below: success, a missing local file, or a failure of any other kind.
 * Sounds play through a detached external player, except kSystemBeep, which becomes the
 * application beep. Help uses one window kept across calls and deleted with the services.
 */
#include "RealUiServices.h"

#include "SystemBeep.h"
#include "frmErrHandler.h"
#include "frmHelp.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace
{
const int ShellFileNotFound = 2;
const int ShellNoAssociation = 31;
const int ShellSuccess = 42;

// A target that names a local file or folder rather than an address.
bool isLocalPath(const QString &target, QUrl *url)
{
    *url = QUrl(target);
    const QString scheme = url->scheme();
    // "C:" style drive letters parse as one-letter schemes.
    if (scheme.isEmpty() || scheme.size() == 1) {
        *url = QUrl::fromLocalFile(target);
        return true;
    }
    // A "file:" address counts as local too; any other scheme goes to the desktop as an address.
    if (url->isLocalFile())
        return true;
    return false;
}
} // namespace

RealUiServices::RealUiServices() = default;

RealUiServices::~RealUiServices()
{
    // The help window has no parent, so the services delete it. The QPointer is null if the window
    // is already gone.
    delete m_help.data();
}

QWidget *RealUiServices::owner()
{
    // A window already closed (the log-in, say) may still be named active for a moment; a
    // question parented to it would go when it is deleted.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal->isVisible())
        return modal;
    QWidget *active = QApplication::activeWindow();
    // With no visible window the dialogs open without a parent.
    return active && active->isVisible() ? active : nullptr;
}

int RealUiServices::showMessage(const MessageReport &report)
{
    frmErrHandler window(report, owner());
    return window.showModal();
}

void RealUiServices::systemMessage(const QString &text, const QString &caption)
{
    QMessageBox::critical(owner(), caption, text);
}

std::optional<QString> RealUiServices::inputBox(
    const QString &prompt, const QString &title, const QString &defaultText)
{
    bool ok = false;
    const QString text
        = QInputDialog::getText(owner(), title, prompt, QLineEdit::Normal, defaultText, &ok);
    // Cancel gives nullopt, so an empty text accepted with OK stays distinct from Cancel.
    if (!ok)
        return std::nullopt;
    return text;
}

QString RealUiServices::filterOf(const FileDialogRequest &request)
{
    if (request.pattern.isEmpty())
        return request.filterName;
    // Example: "Text files" with "*.txt" gives "Text files (*.txt)". A name that already holds "("
    // is taken as a complete filter.
    QString name = request.filterName;
    if (name.contains(QLatin1Char('(')))
        return name;
    return name + QStringLiteral(" (") + request.pattern + QLatin1Char(')');
}

QString RealUiServices::openFileName(const FileDialogRequest &request)
{
    QString directory = request.directory;
    if (!request.fileName.isEmpty())
        directory = QFileInfo(QDir(directory), request.fileName).filePath();
    return QFileDialog::getOpenFileName(owner(), request.title, directory, filterOf(request));
}

QString RealUiServices::saveFileName(const FileDialogRequest &request)
{
    // A dialog object is used here, not the static call, so that a default suffix can be set. With
    // suffix "pdf", the name "report" comes back as "report.pdf".
    QFileDialog dialog(owner(), request.title, request.directory, filterOf(request));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    // A rejected dialog, or one with no selection, gives an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

QString RealUiServices::folderName(const QString &title, const QString &directory)
{
    return QFileDialog::getExistingDirectory(owner(), title, directory);
}

std::optional<quint32> RealUiServices::colour(quint32 initial)
{
    const QColor chosen = QColorDialog::getColor(QColor::fromRgb(initial), owner());
    // Cancelling the colour dialog gives an invalid colour, which is reported as nullopt.
    if (!chosen.isValid())
        return std::nullopt;
    // The mask drops the alpha byte, leaving only the 0xRRGGBB part.
    return chosen.rgb() & 0xFFFFFF;
}

bool RealUiServices::printDialog(QPrinter &printer)
{
    QPrintDialog dialog(&printer, owner());
    return dialog.exec() == QDialog::Accepted;
}

int RealUiServices::shellFailureCode(const QString &target)
{
    QUrl url;
    // A local path is checked for existence before any open is attempted.
    if (isLocalPath(target, &url) && !QFileInfo::exists(url.toLocalFile()))
        return ShellFileNotFound;
    return ShellNoAssociation;
}

int RealUiServices::shellOpen(const QString &target)
{
    QUrl url;
    if (isLocalPath(target, &url) && !QFileInfo::exists(url.toLocalFile()))
        return ShellFileNotFound;
    // When the desktop refuses, the failure is classified again as a missing file or as no
    // handler.
    return QDesktopServices::openUrl(url) ? ShellSuccess : shellFailureCode(target);
}

bool RealUiServices::startProgram(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

QString RealUiServices::soundPlayer()
{
    // The first player found on the search path wins, in this order.
    for (const char *name : { "paplay", "aplay" }) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

void RealUiServices::playSoundFile(const QString &path)
{
    // The beep name is checked before the file tests, since it names no file.
    if (path == kSystemBeep) {
        QApplication::beep();
        return;
    }
    // A missing file or a missing player leaves the request silent.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    const QString player = soundPlayer();
    if (!player.isEmpty())
        QProcess::startDetached(player, { path });
}

void RealUiServices::showHelp(int topic)
{
    // The window is created on first use and has no parent, so it stays free-standing.
    if (!m_help)
        m_help = new frmHelp(nullptr);
    m_help->showTopic(topic);
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != m_help) {
        // A modal window would block a free-standing help window: show help over it.
        m_help->hide();
        // Hiding first lets exec show the window again as modal; the modality of a visible window
        // does not change.
        m_help->exec();
        return;
    }
    // raise and activateWindow bring an already open help window to the front.
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}
