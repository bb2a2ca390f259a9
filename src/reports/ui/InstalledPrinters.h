#pragma once

#include <QString>
#include <QStringList>

// The printers of the system's print service (CUPS on Linux), as the printing windows choose
// them: by device name (the queue's name).
class InstalledPrinters
{
public:
    struct Printer {
        QString driver; // the make and model of its driver; empty when not installed
        QString device; // the device name asked for
        QString port; // empty: a print queue has no port of its own
    };

    // Device names of every installed printer, sorted without regard to case; a printer whose
    // name cannot be read is left out.
    static QStringList deviceNames();
    // The printer of a stored device name: driver and port empty when none of that name is
    // installed (the name is kept, so the choice comes back when the printer does).
    static Printer find(const QString &device);
};
