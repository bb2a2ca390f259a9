#pragma once

#include "TestSession.h"
#include "frmCalidora.h"
#include "frmOptions.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <functional>

// A run on a new data file, logged in as an administrator, ready to open the main window.
struct OptionsSession : DataFileSession {
    Database db;
    OptionsSession()
    {
        db.open(dataPath(), password);
        app->setCompanyName(QStringLiteral("Northwind Metrology"));
        app->SaveSetting(
            QStringLiteral("Startup"), QStringLiteral("FirstUse"), QStringLiteral("False"));
        app->setUserSecurityLevel(QStringLiteral("Administrator"));
    }
};

// Runs act on the first modal window of the given name once it is open (polling the event
// loop, as modal windows open inside each other).
inline void whenModal(const QString &name, std::function<void(QWidget *)> act)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, name, act] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != name)
            return;
        timer->stop();
        timer->deleteLater();
        act(modal);
    });
    timer->start();
}

// Opens the options window from the main window's Tools menu, lets change set its controls
// and presses OK.
inline void changeOptions(frmCalidora &w, std::function<void(frmOptions &)> change)
{
    whenModal(QStringLiteral("frmOptions"), [change](QWidget *modal) {
        auto *options = static_cast<frmOptions *>(modal);
        change(*options);
        options->cmdOK->click();
    });
    w.CmdBar_ButtonClick(QStringLiteral("TOOLS_OPTIONS"));
}
