/*
 * Checks that stored colour numbers become Qt colours: plain values keep red in the low byte, and
 * values of the form 0x800000nn are taken from the palette passed in.
 */
#include "ColourValue.h"

#include <gtest/gtest.h>

TEST(ColourValue, BgrValuesAndSystemColours)
{
    EXPECT_EQ(ColourFromBgr(255), QColor(255, 0, 0));
    // 40400 is 0x009DD0, so the low byte 0xD0 is red, 0x9D is green and the top byte 0 is blue.
    EXPECT_EQ(ColourFromBgr(40400), QColor(0xd0, 0x9d, 0x00)); // the near-due orange
    EXPECT_EQ(ColourFromBgr(0xff0000), QColor(0, 0, 255));

    QPalette palette;
    palette.setColor(QPalette::Base, QColor(1, 2, 3));
    palette.setColor(QPalette::Highlight, QColor(4, 5, 6));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(7, 8, 9));
    const struct {
        long value;
        QColor colour;
    } cases[] = {
        { 0x80000005L, QColor(1, 2, 3) }, // window background
        { 0x8000000DL, QColor(4, 5, 6) }, // highlight
        { 0x80000011L, QColor(7, 8, 9) }, // grey text
        { 0x00C0FFC0L, QColor(0xc0, 0xff, 0xc0) }, // a plain value
    };
    for (const auto &c : cases)
        EXPECT_EQ(ColourFromValue(c.value, palette), c.colour) << std::hex << c.value;
}
