#pragma once

#include <QString>

// With the setting ConfirmChanges on, asks message 3509 "Save changes?" (question, Yes and No)
// under the procedure; true when the change may be written (the setting is off, or anything but
// No was answered).
bool SaveChangesConfirmed(const QString &procedure, const QString &module);
