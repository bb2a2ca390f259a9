#pragma once

#include "ScriptedUiServices.h"
#include "cApp.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>

// A run's settings over a temporary data folder and a temporary per-user store, installed as
// App() for the lifetime of the fixture, with scripted UI services.
struct TestSettings {
    QTemporaryDir dir;
    ScriptedUiServices ui;
    std::unique_ptr<cApp> app;
    cApp *previous = nullptr;

    TestSettings() { QDir(dir.path()).mkpath(QStringLiteral("data")); }
    ~TestSettings() { SetApp(previous); }

    QString dataFolder() const { return dir.path() + QStringLiteral("/data"); }
    QString userFile() const { return dir.path() + QStringLiteral("/user.ini"); }
    QString iniFile() const { return dataFolder() + QStringLiteral("/Calidora.ini"); }

    // Writes a value into the per-user store as another program would.
    void storeUser(const QString &path, const QString &value) const
    {
        QSettings settings(userFile(), QSettings::IniFormat);
        settings.setValue(path, value);
    }
    QVariant userValue(const QString &path) const
    {
        return QSettings(userFile(), QSettings::IniFormat).value(path);
    }

    // (Re)creates the settings, as a new run would, and installs them.
    cApp &start()
    {
        cApp *installed = SetApp(nullptr);
        if (!app)
            previous = installed;
        app = std::make_unique<cApp>(dataFolder(), userFile());
        SetApp(app.get());
        return *app;
    }
};
