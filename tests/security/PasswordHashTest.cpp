#include "PasswordHash.h"

#include <gtest/gtest.h>

TEST(PasswordHash, HashIsArgon2idSaltedAndFitsTheColumn)
{
    const QString a = PasswordHash::hash(QStringLiteral("velvet"));
    const QString b = PasswordHash::hash(QStringLiteral("velvet"));
    EXPECT_TRUE(a.startsWith(QStringLiteral("$argon2id$"))) << a.toStdString();
    EXPECT_NE(a, b); // fresh salt each time
    EXPECT_FALSE(a.contains(QStringLiteral("velvet")));
    EXPECT_LE(a.size(), 128);
    EXPECT_TRUE(PasswordHash::isHash(a));
    EXPECT_FALSE(PasswordHash::needsRehash(a));
}

TEST(PasswordHash, VerifiesHashesAndClearTextExactly)
{
    const QString stored = PasswordHash::hash(QStringLiteral("Secret#42"));
    struct Case {
        QString stored;
        QString typed;
        bool ok;
    };
    const Case cases[] = {
        { stored, QStringLiteral("Secret#42"), true },
        { stored, QStringLiteral("secret#42"), false }, // case matters
        { stored, QStringLiteral("Secret#4"), false },
        { stored, QString(), false },
        { QStringLiteral("plainpw"), QStringLiteral("plainpw"), true }, // older row, clear text
        { QStringLiteral("plainpw"), QStringLiteral("PLAINPW"), false },
        { QString(), QString(), false }, // an empty stored password never logs in
        { QStringLiteral("$argon2id$garbage"), QStringLiteral("$argon2id$garbage"), false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(PasswordHash::verify(c.stored, c.typed), c.ok)
            << c.stored.toStdString() << " / " << c.typed.toStdString();
    EXPECT_TRUE(PasswordHash::needsRehash(QStringLiteral("plainpw")));
}

// A name that matches no user is checked against the decoy: the same kind of hash as a user's,
// so the refusal costs the same time; it never matches.
TEST(PasswordHash, TheDecoyCostsWhatAUsersHashCosts)
{
    EXPECT_TRUE(PasswordHash::hasCurrentParameters(PasswordHash::decoy()));
    EXPECT_TRUE(PasswordHash::hasCurrentParameters(PasswordHash::hash(QStringLiteral("x"))));
    EXPECT_FALSE(PasswordHash::hasCurrentParameters(QStringLiteral("$argon2id$v=19$m=8,t=1,p=1$"
                                                                   "c2FsdHNhbHQ$aGFzaGhhc2g")));
    EXPECT_FALSE(PasswordHash::verifyDecoy(QStringLiteral("decoy")));
}
