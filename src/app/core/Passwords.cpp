/*
 * Encodes a password as digits only. Each character becomes a run of random filler digits followed
 * by a three-digit group. The two-digit filler length and twenty random digits then close the
 * text. DecodePassword reads the filler length just before the tail and takes the group after each
 * filler run.
 */
#include "Passwords.h"

#include <QRandomGenerator>

namespace
{

constexpr int TailDigits = 20;
constexpr int MinFiller = 10;
constexpr int MaxFiller = 29;
constexpr int MaxCode = 199;

void appendRandomDigits(QString &out, int count, QRandomGenerator &random)
{
    for (int i = 0; i < count; ++i)
        out += QChar(u'0' + random.bounded(10));
}

QString threeDigits(int code, QRandomGenerator &random)
{
    // Codes 100 to 199 are written as they are and so start with 1; a leading 2 to 9 marks a
    // two-digit code, so 65 becomes for example "765".
    if (code >= 100)
        return QString::number(code);
    // A group whose first digit is 2 to 9 stands for its last two digits.
    return QString::number(random.bounded(2, 10)) + QString::number(code).rightJustified(2, u'0');
}

bool allDigits(const QString &text)
{
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

} // namespace

QString EncodePassword(const QString &password, QRandomGenerator *random)
{
    QRandomGenerator &rng = random ? *random : *QRandomGenerator::system();
    for (QChar c : password) {
        // Zero and codes above 199 could not be told apart in three digits, so they are refused.
        if (c.unicode() < 1 || c.unicode() > MaxCode)
            return QString();
    }
    const int filler = rng.bounded(MinFiller, MaxFiller + 1);
    QString out;
    out.reserve(password.size() * (filler + 3) + 2 + TailDigits);
    for (QChar c : password) {
        appendRandomDigits(out, filler, rng);
        out += threeDigits(c.unicode(), rng);
    }
    // An empty password still encodes to 22 digits, which decode back to an empty text.
    out += QString::number(filler).rightJustified(2, u'0');
    appendRandomDigits(out, TailDigits, rng);
    return out;
}

QString DecodePassword(const QString &encoded)
{
    if (encoded.size() < TailDigits + 2 || !allDigits(encoded))
        return QString();
    const QString body = encoded.left(encoded.size() - TailDigits);
    // Example: "A" with filler 10 encodes to 10 digits, "765", "10" and 20 digits, 35 in all.
    // Decoding drops the tail, reads 10, finds 13 digits, one group of 13, and takes "765" at
    // offset 10 as 65.
    const int filler = body.right(2).toInt();
    const qsizetype length = body.size() - 2;
    if (filler < MinFiller || filler > MaxFiller || length % (filler + 3) != 0)
        return QString();
    const qsizetype count = length / (filler + 3);
    QString password;
    for (qsizetype i = 0; i < count; ++i) {
        const QString group = body.mid(i * (filler + 3) + filler, 3);
        const int code = group.at(0) > u'1' ? group.right(2).toInt() : group.toInt();
        if (code < 1)
            return QString();
        password += QChar(code);
    }
    return password;
}
