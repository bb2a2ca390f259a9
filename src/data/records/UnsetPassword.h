#pragma once

#include <QString>

// The Password value of a UserList row that has no usable password: a user put back by an
// undelete keeps it until an administrator sets a new password in the users window. No typed
// password matches it (the password check refuses it, and a password cannot hold a blank), and
// the log-in recognises it to say why it refuses.
struct UnsetPassword {
    static QString marker() { return QStringLiteral("!unset: an administrator sets a new one"); }
    static bool is(const QString &stored) { return stored == marker(); }
};
