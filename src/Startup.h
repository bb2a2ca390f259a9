#pragma once

#include "LoginThrottle.h"

#include <QString>
#include <QStringList>
#include <memory>

class Database;
class Workspace;
class QWidget;

// True when the command line, with surrounding blanks removed, is exactly "-StatusReport".
bool IsStatusReportCommand(const QStringList &arguments);

// The workspace and database of the run: opened by the log-in or the status-report start,
// kept until the program ends.
class Session
{
public:
    static Session &instance();
    void adopt(std::unique_ptr<Workspace> workspace);
    Workspace *workspace() const { return m_workspace.get(); }
    Database *database() const;
    // Failed administrator's-override tries, counted across every opening of that window.
    LoginThrottle &adminOverrideThrottle() { return m_adminOverrideThrottle; }
    void close();

private:
    std::unique_ptr<Workspace> m_workspace;
    LoginThrottle m_adminOverrideThrottle;
};

// The entry: the log-in window, or the status-report start. Answers false when nothing was
// left open and the program is to end at once.
bool Main(const QStringList &arguments);

// Closes every window but the main one; starts the program again when OpenedFromMainForm is
// set (the user chose another data file).
void ShutDown();
