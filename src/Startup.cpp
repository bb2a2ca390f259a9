/*
 * Chooses between the interactive log-in and the unattended status-report start, and keeps the
 * opened workspace in a process-wide Session until the program ends. The log-in hands its
 * workspace to the session, then opens the main window from the event loop. The status-report
 * start builds its own workspace, checks for items due, asks the user and opens the report viewer.
 * ShutDown runs when the main window is destroyed and closes the other visible windows.
 */
#include "Startup.h"

#include "AuditedChange.h"
#include "Clock.h"
#include "DataFileRecoveryNotice.h"
#include "Database.h"
#include "DueCounts.h"
#include "Messages.h"
#include "ProcedureStack.h"
#include "UiServices.h"
#include "Workspace.h"
#include "cApp.h"
#include "frmCalidora.h"
#include "frmLogin.h"
#include "frmReportViewer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLocale>
#include <QTimer>
#include <QWidget>

bool IsStatusReportCommand(const QStringList &arguments)
{
    // The arguments are joined with blanks before trimming, so any extra argument, or an empty
    // list, fails the test.
    return arguments.join(QLatin1Char(' ')).trimmed() == QLatin1String("-StatusReport");
}

Session &Session::instance()
{
    static Session session;
    return session;
}

void Session::adopt(std::unique_ptr<Workspace> workspace)
{
    m_workspace = std::move(workspace);
}

Database *Session::database() const
{
    // Answers null before any workspace is adopted, or when the workspace holds no database.
    return m_workspace && m_workspace->databaseCount() > 0 ? &m_workspace->database(0) : nullptr;
}

void Session::close()
{
    m_workspace.reset();
}

namespace
{

void showMainWindow()
{
    auto *main = new frmCalidora(Session::instance().database());
    main->setAdminOverrideThrottle(&Session::instance().adminOverrideThrottle());
    main->setAttribute(Qt::WA_DeleteOnClose);
    // With WA_DeleteOnClose set, closing the main window destroys it, and that destruction calls
    // ShutDown.
    QObject::connect(main, &QObject::destroyed, [] { ShutDown(); });
    main->load();
}

// Shows the log-in window; false when the program ended while it loaded (a cancelled file
// choice, an old data file).
bool startLogin()
{
    auto *login = new frmLogin;
    login->setAttribute(Qt::WA_DeleteOnClose);
    // The callback captures the raw window pointer. It runs while the log-in window still exists.
    login->onLoggedIn = [login] {
        Session::instance().adopt(login->takeWorkspace());
        // The log-in window closes first; the main window loads from the event loop.
        QTimer::singleShot(0, [] { showMainWindow(); });
    };
    QObject::connect(login, &frmLogin::endProgram, [] {
        ShutDown();
        QCoreApplication::exit(0);
    });
    login->load();
    // Loading can end the program. In that case the window is deleted here instead of being shown.
    if (login->ended()) {
        delete login;
        return false;
    }
    login->show();
    return true;
}

// Whether items are due for the status report; a file that cannot be read is reported.
bool itemsDue(Workspace &workspace)
{
    try {
        return CheckForItemsDue(workspace);
    } catch (const std::exception &error) {
        PresentError(AuditedChange::describe(QStringLiteral("CheckForItemsDue"), error));
        return false;
    }
}

// The unattended start: count the items due and offer the status report.
bool startStatusReport()
{
    DataFileRecoveryNotice::run(App().DataPathAndFileName(), App().DatabasePassword());
    auto workspace = Workspace::createWorkspace();
    const bool due = itemsDue(*workspace);
    if (!due) {
        ShutDown();
        return false;
    }
    // The workspace is adopted only after items are found due, so the database() call below
    // returns its database.
    Session::instance().adopt(std::move(workspace));
    const int answer = ShowMessage(QStringLiteral("Main"), QStringLiteral("modSubMain"),
        MsgQuestion | MsgYesNo | MsgNoLog, GetMessage(9059), 9059);
    if (answer != AnsYes) {
        ShutDown();
        return false;
    }
    // The report covers items due up to AdvanceWarning days past today. For example, a warning of
    // 14 gives today plus 14 days.
    const QDate to = Clock::today().addDays(App().AdvanceWarning());
    return frmReportViewer::showStatusReport(Session::instance().database(), to) != nullptr;
}

} // namespace

bool Main(const QStringList &arguments)
{
    if (!IsStatusReportCommand(arguments)) {
        return startLogin();
    }
    return startStatusReport();
}

void ShutDown()
{
    Procedures().Clear();
    const auto windows = QApplication::topLevelWidgets();
    // The top-level windows are walked in reverse order. The main window and hidden windows are
    // left open.
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        QWidget *w = *it;
        if (w->objectName() != QLatin1String("frmCalidora") && w->isVisible())
            w->close();
    }
    // HasApp guards against calling ShutDown when no settings object exists.
    if (HasApp() && App().OpenedFromMainForm()) {
        if (!Ui().startProgram(QCoreApplication::applicationFilePath(), {}))
            ShowMessage(QStringLiteral("Run"), QStringLiteral("modSubMain"), MsgNoLog,
                GetMessage(400), 400);
    }
}
