#pragma once

#include <QObject>

// Announcements of the settings of the run. The options window announces once after it stored
// what the user changed; open windows then apply the settings they show (grid colours, button
// and bar styles, tool tips, cached cell texts) without waiting for a new start.
class SettingsEvents : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    void announceStored() { emit stored(); }

signals:
    // A set of settings was stored together.
    void stored();
};
