#pragma once

#include <QString>

// User passwords are kept as Argon2id hashes in the libsodium string form
// ("$argon2id$v=19$m=...,t=...,p=...$salt$hash"), never as typed.
class PasswordHash
{
public:
    // The stored form of a password: a fresh salt each time, so equal passwords differ.
    // Empty when hashing failed (out of memory).
    static QString hash(const QString &password);

    // True when the stored text is a hash of this module's form.
    static bool isHash(const QString &stored);

    // True when the typed password matches the stored value. A stored value that is not a
    // hash (a row written by an older program or imported) is compared as clear text,
    // exactly; callers then replace it by its hash (see needsRehash). The mark of a user
    // without a usable password (UnsetPassword) matches nothing.
    static bool verify(const QString &stored, const QString &typed);

    // Does the work of verify for a name that matched no user (and a user without a usable
    // password), so that the time of a refusal tells nothing about the name; always false.
    static bool verifyDecoy(const QString &typed);
    // True when the stored text is a hash made with the parameters hash() uses now.
    static bool hasCurrentParameters(const QString &stored);
    // The hash verifyDecoy checks against.
    static QString decoy();

    // True when the stored value should be replaced by a hash after a successful check.
    static bool needsRehash(const QString &stored) { return !isHash(stored); }
    // True when the stored value marks a user without a usable password.
    static bool isUnset(const QString &stored);
};
