// Which key-word picture a text gets.
#include "IconKeyWords.h"

#include <gtest/gtest.h>

TEST(IconKeyWords, FindIconIndexTakesTheFirstLoadedKeyWordFoundAnywhereInTheText)
{
    // Positions count from 1 in load order.
    const IconKeyWords keyWords(
        { "Default", "Open", "Gauge", "Meter", "100%", "a_b", "Ca*per", "" });
    const struct {
        const char *text;
        int position;
    } cases[] = {
        { "Torque wrench", 1 }, // no key word: Default
        { "", 1 }, { "Pressure gauge 0-100 psi", 3 }, // without regard to case
        { "Multimeter", 4 }, // inside a longer word
        { "Gauge and meter", 3 }, // two key words: the first loaded wins
        { "Meter with gauge", 3 }, // whatever their order in the text
        { "GAUGE", 3 }, { "Reopened case", 2 }, { "Ratio 100% checked", 5 }, // "%" is a character
        { "Ratio 100 percent", 1 }, // not "any text"
        { "Part a_b", 6 }, // "_" is a character
        { "Part axb", 1 }, // not "any one character"
        { "Ca*per set", 7 }, { "Caliper set", 1 }, // "*" is not a wildcard
    };
    for (const auto &c : cases)
        EXPECT_EQ(keyWords.FindIconIndex(QString::fromUtf8(c.text)), c.position) << c.text;
}

TEST(IconKeyWords, WithoutADefaultPictureATextWithNoKeyWordHasNone)
{
    const IconKeyWords keyWords({ "Gauge", "Scale" });
    EXPECT_EQ(keyWords.FindIconIndex(u"Torque wrench"), 0);
    EXPECT_EQ(keyWords.FindIconIndex(u"Scale"), 2);
    EXPECT_EQ(IconKeyWords().FindIconIndex(u"Gauge"), 0);
}

TEST(IconKeyWords, LettersBeyondAsciiMatchWithoutRegardToCase)
{
    const IconKeyWords keyWords({ "Default", "Wärme" });
    EXPECT_EQ(keyWords.FindIconIndex(u"WÄRMEBILDKAMERA"), 2);
}
