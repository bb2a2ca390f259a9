#pragma once

#include <QDir>
#include <QString>
#include <QWidget>

// Saves a picture of a window as <name>.png in the folder named by CALIDORA_SCREENS_DIR, when
// that variable is set (for looking at the windows by eye); does nothing otherwise.
inline void SaveScreenshot(QWidget *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("CALIDORA_SCREENS_DIR");
    if (folder.isEmpty() || !window)
        return;
    QDir().mkpath(folder);
    window->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}
