#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QPrinter;
class QObject;

// Everything the program shows that blocks, or that leaves the program, passes through this
// seam: the message window, input boxes, file, colour and print dialogs, shell open, sounds
// and help. The real implementation (RealUiServices, app_ui) shows windows; tests install
// ScriptedUiServices, which records each request and answers from a script.

// What the message window shows: filled by ShowMessage before the window opens.
struct MessageReport {
    long number = 0; // message id, or the error's number
    QString description; // the text shown
    QString dllError = QStringLiteral("None");
    QString module;
    QString procedure;
    int helpTopic = 1; // -1 hides the Help button
    QString source;
    QString stack; // procedure stack text, innermost first
    quint32 style = 0; // buttons (bits 0-2), icon (bits 4-6), 0x200000 = do not log
    QString dateTime; // "date - time" as shown and logged
    QString userFullName;
    QString userSecurityLevel;
};

struct FileDialogRequest {
    QString title;
    QString filterName; // e.g. "Calidora (*.mdb)"
    QString pattern; // e.g. "*.mdb"
    QString directory;
    QString defaultSuffix; // save dialogs: e.g. "mdb"
    QString fileName; // proposed name
};

class UiServices
{
public:
    virtual ~UiServices() = default;

    // The message window. Answers 1 OK, 2 Cancel, 6 Yes, 7 No, 0 closed otherwise.
    virtual int showMessage(const MessageReport &report) = 0;
    // A plain system message box, the last resort when the message window cannot be used.
    virtual void systemMessage(const QString &text, const QString &caption) = 0;
    // An input box; nullopt when cancelled.
    virtual std::optional<QString> inputBox(
        const QString &prompt, const QString &title, const QString &defaultText)
        = 0;
    // Open and save dialogs; an empty text when cancelled.
    virtual QString openFileName(const FileDialogRequest &request) = 0;
    virtual QString saveFileName(const FileDialogRequest &request) = 0;
    virtual QString folderName(const QString &title, const QString &directory) = 0;
    // Colour dialog with colours as 0xRRGGBB; nullopt when cancelled.
    virtual std::optional<quint32> colour(quint32 initial) = 0;
    // Print dialog over a printer the caller owns; false when cancelled.
    virtual bool printDialog(QPrinter &printer) = 0;
    // Opens a document, folder, address or "mailto:" link with its associated program.
    // Answers like the shell: 33 or more is success, lower values are the shell's error codes.
    virtual int shellOpen(const QString &target) = 0;
    // Starts a program with arguments, without waiting; false when it could not start.
    virtual bool startProgram(const QString &program, const QStringList &arguments) = 0;
    // Plays a sound file without waiting.
    virtual void playSoundFile(const QString &path) = 0;
    // Shows the help window at a topic number.
    virtual void showHelp(int topic) = 0;
};

// The services in use. A program installs the real ones at start; each test installs a fresh
// scripted double. Never null once installed.
UiServices &Ui();
// Installs services; the caller keeps ownership. Returns the previous ones.
UiServices *SetUi(UiServices *services);
