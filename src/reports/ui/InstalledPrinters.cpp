/*
 * Lists and looks up the system's printers through QPrinterInfo; find keeps the asked name even
 * when no such printer exists, so a stored choice survives while its printer is missing.
 */
#include "InstalledPrinters.h"

#include <QPrinterInfo>

QStringList InstalledPrinters::deviceNames()
{
    QStringList names;
    for (const QString &name : QPrinterInfo::availablePrinterNames()) {
        // Names that are blank or only spaces are left out of the list.
        if (!name.trimmed().isEmpty())
            names.append(name);
    }
    names.sort(Qt::CaseInsensitive);
    return names;
}

InstalledPrinters::Printer InstalledPrinters::find(const QString &device)
{
    Printer printer;
    printer.device = device;
    if (device.isEmpty())
        return printer;
    const QPrinterInfo info = QPrinterInfo::printerInfo(device);
    if (!info.isNull())
        printer.driver = info.makeAndModel();
    return printer;
}
