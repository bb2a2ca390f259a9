/*
 * Checks PasswordRule::check case by case. An acceptable pair yields no problem. Otherwise the
 * result carries the message number of the first broken rule and, for a character problem, the
 * offending character. The table fixes the order of the checks: characters come first, then
 * whether the confirmation matches, then the minimum length of five.
 */
#include "PasswordRule.h"

#include <gtest/gtest.h>

TEST(PasswordRule, FirstBrokenCheckInOrder)
{
    struct Case {
        QString password;
        QString confirmation;
        long number; // 0 = accepted
        QString character;
    };
    // The accepted "!~#$%" and the refused space, tab, DEL and "ä" mark the bounds of the allowed
    // characters. Both 14- and 5-character passwords pass, while four characters or the empty
    // string give 9024.
    const Case cases[] = {
        { QStringLiteral("abcde"), QStringLiteral("abcde"), 0, {} },
        { QStringLiteral("abcdefghijklmn"), QStringLiteral("abcdefghijklmn"), 0, {} },
        { QStringLiteral("!~#$%"), QStringLiteral("!~#$%"), 0, {} },
        { QStringLiteral("abcd"), QStringLiteral("abcd"), 9024, {} },
        { QString(), QString(), 9024, {} },
        { QStringLiteral("abcde"), QStringLiteral("abcdE"), 9030, {} },
        { QStringLiteral("abc"), QStringLiteral("xyz"), 9030, {} }, // confirmation before length
        { QStringLiteral("ab cde"), QStringLiteral("ab cde"), 9031, QStringLiteral(" ") },
        { QStringLiteral("ab c"), QStringLiteral("other"), 9031,
            QStringLiteral(" ") }, // characters first
        { QStringLiteral("pässwort"), QStringLiteral("pässwort"), 9031, QStringLiteral("ä") },
        { QStringLiteral("abc\x7f"
                         "de"),
            QStringLiteral("abc\x7f"
                           "de"),
            9031, QStringLiteral("\x7f") },
        { QStringLiteral("tab\tbed"), QStringLiteral("tab\tbed"), 9031, QStringLiteral("\t") },
    };
    for (const Case &c : cases) {
        const auto problem = PasswordRule::check(c.password, c.confirmation);
        // Zero marks an accepted pair, so neither the number nor the character is compared.
        if (c.number == 0) {
            EXPECT_FALSE(problem.has_value()) << c.password.toStdString();
            continue;
        }
        ASSERT_TRUE(problem.has_value()) << c.password.toStdString();
        EXPECT_EQ(problem->number, c.number) << c.password.toStdString();
        // Expected empty for length and confirmation problems, so a stray character reported there
        // also fails.
        EXPECT_EQ(problem->character, c.character) << c.password.toStdString();
    }
}
