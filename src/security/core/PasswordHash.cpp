/*
 * Wraps libsodium's Argon2id string hashing. hash makes stored forms, verify checks a typed
 * password against a hash or against a clear-text row, and verifyDecoy spends the same work when
 * there is no real hash to check. Every function that calls libsodium's hashing first asks
 * sodiumReady, which runs sodium_init once per process and keeps its answer.
 */
#include "PasswordHash.h"

#include "UnsetPassword.h"

#include <sodium.h>

namespace
{

bool sodiumReady()
{
    // The function-local static makes sodium_init run on the first call only, and a failed start
    // leaves every later call reporting not ready.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

const QString &hashPrefix()
{
    static const QString prefix = QStringLiteral("$argon2id$");
    return prefix;
}

} // namespace

QString PasswordHash::hash(const QString &password)
{
    if (!sodiumReady())
        return QString();
    QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const int failed
        = crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
            crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE);
    // The UTF-8 copy of the password is wiped whether or not hashing succeeded.
    sodium_memzero(utf8.data(), size_t(utf8.size()));
    if (failed != 0)
        return QString();
    return QString::fromLatin1(out);
}

bool PasswordHash::isHash(const QString &stored)
{
    return stored.startsWith(hashPrefix());
}

bool PasswordHash::verify(const QString &stored, const QString &typed)
{
    if (UnsetPassword::is(stored))
        return false;
    // Rows not in hash form are compared exactly as clear text, and an empty stored value never
    // matches, not even an empty typed password.
    if (!isHash(stored))
        return !stored.isEmpty() && stored == typed;
    if (!sodiumReady())
        return false;
    const QByteArray hashText = stored.toLatin1();
    QByteArray utf8 = typed.toUtf8();
    const bool same = crypto_pwhash_str_verify(hashText.constData(), utf8.constData(),
                          static_cast<unsigned long long>(utf8.size()))
        == 0;
    sodium_memzero(utf8.data(), size_t(utf8.size()));
    return same;
}

QString PasswordHash::decoy()
{
    // A hash of a word no one types, made with the parameters of hash().
    return QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$Uu+ACWY94uqaI2VxieCEMg$"
                          "BcQ9DK1zBLKuX45Zi04aL3W8f1QIhLpcQNQpYuB2sCA");
}

bool PasswordHash::verifyDecoy(const QString &typed)
{
    // The answer is ignored, because only the time the check takes matters here.
    verify(decoy(), typed);
    return false;
}

bool PasswordHash::hasCurrentParameters(const QString &stored)
{
    if (!isHash(stored) || !sodiumReady())
        return false;
    return crypto_pwhash_str_needs_rehash(stored.toLatin1().constData(),
               crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        == 0;
}

bool PasswordHash::isUnset(const QString &stored)
{
    return UnsetPassword::is(stored);
}
