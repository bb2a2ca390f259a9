#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class Database;
class Workspace;
class QWidget;

// Program-wide values of the start-up.
struct StartupState {
    int TwipsPerPixel = 15; // screen twips per horizontal pixel, read once at start
    QString StatusReportMode; // "-StatusReport" for the unattended start, else empty
    bool StatusReportPending = false;
};
StartupState &Startup();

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
    void close();

private:
    std::unique_ptr<Workspace> m_workspace;
};

// The entry: the log-in window, or the status-report start. Answers false when nothing was
// left open and the program is to end at once.
bool Main(const QStringList &arguments);

// Closes every window but the main one; starts the program again when OpenedFromMainForm is
// set (the user chose another data file).
void ShutDown();
