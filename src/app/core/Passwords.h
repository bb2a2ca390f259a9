#pragma once

#include <QString>

class QRandomGenerator;

// Reversible digit encoding of the stored database and SMTP passwords. Characters with codes
// 1 to 199 are carried; EncodePassword answers an empty text for a password holding others.
// The generator defaults to the system's secure generator.
QString EncodePassword(const QString &password, QRandomGenerator *random = nullptr);
// The password an encoded text stands for; empty when the text is not a valid encoding.
QString DecodePassword(const QString &encoded);
