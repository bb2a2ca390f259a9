#pragma once

#include <QString>

// The system's warning beep (a move past the first or last record, a search that found
// nothing). It goes through the UI services as a request to play the sound named
// kSystemBeep, which the real services answer with the beep, so that tests see it among
// the sounds.
extern const QString kSystemBeep;

void Beep();
