/*
 * Beep sends the kSystemBeep name to the UI services' sound player.
 */
#include "SystemBeep.h"

#include "UiServices.h"

const QString kSystemBeep = QStringLiteral("SystemBeep");

void Beep()
{
    Ui().playSoundFile(kSystemBeep);
}
