/*
 * Checks the conversion between a packed colour number and its red, green and blue parts, in both
 * directions.
 */
#include "colour/bgrcolour.h"

#include <gtest/gtest.h>

namespace brevlin {
namespace {

TEST(BgrColour, ConvertsBothWaysWithRedInTheLowByte)
{
    struct Case
    {
        int bgr;
        Rgb rgb;
    };
    // Purple is 128 * 65536 for blue plus 128 for red: 8388736.
    const Case cases[] = {
        {255, {255, 0, 0}},       // red
        {8388736, {128, 0, 128}}, // purple
        {16711680, {0, 0, 255}},  // blue
        {0x00336699, {0x99, 0x66, 0x33}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bgr);
        EXPECT_EQ(BgrToRgb(c.bgr), c.rgb);
        EXPECT_EQ(RgbToBgr(c.rgb), c.bgr);
    }
    EXPECT_EQ(BgrToRgb(0x7F0000FF), (Rgb{255, 0, 0})); // a stray top byte is ignored
}

} // namespace
} // namespace brevlin
