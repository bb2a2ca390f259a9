#pragma once

#include "UiServices.h"

#include <QString>
#include <exception>
#include <functional>

// Styles of ShowMessage, composed like message-box flags: buttons (bits 0-2) + icon (bits 4-6)
// + MsgNoLog.
enum MsgStyle : quint32 {
    MsgOk = 0,
    MsgOkCancel = 1,
    MsgYesNoCancel = 3,
    MsgYesNo = 4,
    MsgCritical = 16,
    MsgQuestion = 32,
    MsgExclamation = 48,
    MsgInformation = 64,
    MsgNoLog = 0x200000
};

// Buttons ShowMessage answers.
enum MsgAnswer : int { AnsClosed = 0, AnsOk = 1, AnsCancel = 2, AnsYes = 6, AnsNo = 7 };

// The application title and version: "Calidora", "3.0.0" (the application version when set).
QString AppTitle();
QString AppVersion();
// "Calidora Version 3.0.0".
QString AppSource();

// The catalogue text of a message id, trimmed; "Unspecified Error" when the id is unknown.
QString GetMessage(long id);

// Shows the message window and answers the button pressed (MsgAnswer). An empty procedure or
// the module "Empty" stand for the active window's name; an empty text shows the pending
// error's description (see ReportError). Unless style has MsgNoLog the report is appended to
// the error log first.
int ShowMessage(const QString &procedure, const QString &module, quint32 style, const QString &text,
    long id, int helpTopic = 1);

// Reports an unexpected error: shown with its number and description under the procedure and
// the active window's name, style 0, and logged.
int ReportError(const QString &procedure, long number, const QString &description);
int ReportError(const QString &procedure, const std::exception &error);

// The report ShowMessage would show (no window, no log): for the message window's own use and
// for tests.
MessageReport BuildMessageReport(const QString &procedure, const QString &module, quint32 style,
    const QString &text, long id, int helpTopic = 1);

// The log entry of a report: ten "Label:" TAB value lines, each ending in CR LF, then CR LF.
QString LogEntryText(const MessageReport &report);
// The error log: DataPath + "/Calidora.Log".
QString LogFilePath();
// Appends a report to the error log; false (and errorText set) when it cannot be written.
bool AppendToLog(const MessageReport &report, QString *errorText = nullptr);

// The name of the active window, installed by the windows library (core sees no widgets).
void SetActiveWindowNameProvider(std::function<QString()> provider);
QString ActiveWindowName();
