/*
 * Checks the digit-only password encoding, where each character is a run of filler digits plus a
 * three-digit group, followed by a two-digit filler count and a twenty-digit tail. Seeded
 * generators make the random filler repeatable. Decoding must invert any encoding and turn
 * malformed input into an empty string, and encoding must refuse characters it cannot carry.
 */
#include "Passwords.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

TEST(Passwords, EveryPrintableCharacterRoundTrips)
{
    QRandomGenerator rng(7);
    QString all;
    for (ushort code = 32; code <= 126; ++code) {
        const QString one(QChar { code });
        // Streaming the code point names the failing character in the test output.
        EXPECT_EQ(DecodePassword(EncodePassword(one, &rng)), one) << code;
        all += one;
    }
    EXPECT_EQ(DecodePassword(EncodePassword(all, &rng)), all);
    // Codes 1 to 199 also cover control characters and values above the printable range, so the
    // three-digit group is exercised beyond printable ASCII.
    QString wide;
    for (ushort code = 1; code <= 199; ++code)
        wide += QChar { code };
    EXPECT_EQ(DecodePassword(EncodePassword(wide, &rng)), wide);
}

TEST(Passwords, RandomPasswordsRoundTripAndHaveTheDigitLayout)
{
    QRandomGenerator rng(12345);
    for (int i = 0; i < 300; ++i) {
        QString password;
        // bounded excludes its upper limit, so lengths run 0 to 14 and characters 33 to 126; zero
        // length checks the empty password.
        const int length = rng.bounded(0, 15);
        for (int c = 0; c < length; ++c)
            password += QChar(char16_t(rng.bounded(33, 127)));
        const QString encoded = EncodePassword(password, &rng);
        ASSERT_TRUE(
            std::all_of(encoded.begin(), encoded.end(), [](QChar c) { return c.isDigit(); }));
        // The filler count sits in the two digits just before the twenty-digit tail.
        const int filler = encoded.mid(encoded.size() - 22, 2).toInt();
        EXPECT_GE(filler, 10);
        EXPECT_LE(filler, 29);
        // Each character takes its filler plus three digits: 4 characters with filler 12 give 4 *
        // 15 + 22 = 82 digits.
        EXPECT_EQ(encoded.size(), length * (filler + 3) + 22);
        EXPECT_EQ(DecodePassword(encoded), password);
    }
}

TEST(Passwords, DecodesHandMadeEncodings)
{
    const QString tail = "01234567890123456789";
    // k = 10; "A" as 065, "b" as 998 (first digit above 1: the last two digits), "~" as 126.
    EXPECT_EQ(DecodePassword("5555555555065"
                             "5555555555998"
                             "5555555555126"
                             "10"
                  + tail),
        "Ab~");
    // k = 29 with one character written with a random leading digit: 2 + "65".
    EXPECT_EQ(DecodePassword(QString(29, '7') + "265" + "29" + tail), "A");
    // No characters at all.
    EXPECT_EQ(DecodePassword("12" + tail), "");
}

TEST(Passwords, GarbageDecodesToEmpty)
{
    const QString tail = "01234567890123456789";
    const QString cases[] = {
        "", "velvet", "123",
        QString(13, '5') + "10" + tail.left(19), // tail too short for the layout
        "5555555555065"
        "09" + tail, // filler below 10
        "5555555555065"
        "30" + tail, // filler above 29
        "555555555506"
        "10" + tail, // length not a whole number of groups
        "5555555555000"
        "10" + tail, // code 0
        "55555a5555065"
        "10" + tail, // not only digits
    };
    for (const QString &c : cases)
        EXPECT_EQ(DecodePassword(c), "") << c.toStdString();
}

TEST(Passwords, CharactersTheSchemeCannotCarryAreRefused)
{
    // Code points 233 and 8364 lie beyond what round-trips above, and encoding them yields an
    // empty string.
    EXPECT_EQ(EncodePassword(QString::fromUtf8("caf\u00e9")), "");
    EXPECT_EQ(EncodePassword(QString::fromUtf8("\u20ac")), "");
}
