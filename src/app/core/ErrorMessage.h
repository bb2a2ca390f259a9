#pragma once

#include <QString>

// A message about a failure, as its reporter describes it and the window presents it: the
// arguments of ShowMessage. Lower layers build one; only a window shows it.
struct ErrorMessage {
    QString procedure;
    QString module;
    quint32 style = 0;
    QString text;
    long number = 0;
};

// Shows the message through the message window (a window's call, never the data layer's).
int PresentError(const ErrorMessage &message);
