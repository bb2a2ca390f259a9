#pragma once

#include "UiServices.h"

#include <QPointer>

class frmHelp;
class QWidget;

// The UI services of the running program: real windows and dialogs, the desktop's handlers
// for documents and addresses, detached programs for sounds.
class RealUiServices : public UiServices
{
public:
    RealUiServices();
    ~RealUiServices() override;

    int showMessage(const MessageReport &report) override;
    void systemMessage(const QString &text, const QString &caption) override;
    std::optional<QString> inputBox(
        const QString &prompt, const QString &title, const QString &defaultText) override;
    QString openFileName(const FileDialogRequest &request) override;
    QString saveFileName(const FileDialogRequest &request) override;
    QString folderName(const QString &title, const QString &directory) override;
    std::optional<quint32> colour(quint32 initial) override;
    bool printDialog(QPrinter &printer) override;
    int shellOpen(const QString &target) override;
    bool startProgram(const QString &program, const QStringList &arguments) override;
    void playSoundFile(const QString &path) override;
    void showHelp(int topic) override;

    // The shell's answer for a target that cannot be opened: 2 (file not found) for a local
    // path that does not exist, 31 (no association) otherwise.
    static int shellFailureCode(const QString &target);
    // The sound player found on this system ("paplay" or "aplay"), or empty.
    static QString soundPlayer();

private:
    static QWidget *owner();
    static QString filterOf(const FileDialogRequest &request);

    QPointer<frmHelp> m_help;
};
