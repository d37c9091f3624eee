// DMX level functions: 16-bit coarse and fine bytes, also for levels outside 0 to 1.
#include "shared/values/DmxLevel.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(DmxLevel, SplitLevel16)
{
    struct Case { float level; int coarse, fine; };
    // The expected bytes fit this rule: scale by 65535, truncate, keep the low 16 bits, then split
    // into high byte (coarse) and low byte (fine). For 2.0, 131070 keeps 65534, giving 255 and
    // 254. Negative and NaN levels give 0, and +infinity gives full scale.
    const Case cases[] = {
        { 1.0f, 255, 255 },
        { 0.5f, 127, 255 },         // 32767.5 truncated
        { 0.0f, 0, 0 },
        { -0.1f, 0, 0 },
        { 1.5f, 127, 254 },         // 98302: only the low 16 bits count
        { 2.0f, 255, 254 },
        { std::nanf(""), 0, 0 },
        { INFINITY, 255, 255 },
        { -INFINITY, 0, 0 },
        { 1e30f, 0, 0 },            // a huge multiple of 65536: low bits zero, no undefined conversion
    };
    for (const Case& c : cases)
    {
        // Starting both outputs at 99 shows that SplitLevel16 writes both bytes in every case.
        std::uint8_t coarse = 99;
        std::uint8_t fine = 99;
        SplitLevel16(c.level, coarse, fine);
        EXPECT_EQ(c.coarse, coarse) << c.level;
        EXPECT_EQ(c.fine, fine) << c.level;
    }
}

TEST(DmxLevel, LevelByteInRange)
{
    struct Case { float level; bool coarse; int low, high, result; };
    // Uses the magnitude of the level, takes its coarse or fine byte and maps 0..255 onto
    // low..high. If high is below low, the map runs backwards. For example, 0.5 coarse is 127, and
    // 100 + 127 × 100 / 255 = 149.8 truncates to 149.
    const Case cases[] = {
        { 1.0f, true, 0, 100, 100 },
        { 1.0f, true, 100, 0, 0 },
        { 0.5f, true, 0, 255, 127 },
        { 0.5f, false, 0, 255, 255 },
        { -0.5f, true, 0, 255, 127 },       // the magnitude counts
        { 0.0f, true, 20, 40, 20 },
        { 0.5f, true, 100, 200, 149 },
        { std::nanf(""), true, 20, 40, 20 },
        { INFINITY, true, 20, 40, 40 },
        { -INFINITY, false, 20, 40, 40 },
        { 1e30f, true, 20, 40, 20 },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.result, LevelByteInRange(c.level, c.coarse, static_cast<std::uint8_t>(c.low), static_cast<std::uint8_t>(c.high)))
            << c.level << (c.coarse ? " coarse " : " fine ") << c.low << ".." << c.high;
    }
}

TEST(DmxLevel, IsValueSeven)
{
    // Only 7 gives true among these inputs; -7, 0 and 8 all give false.
    EXPECT_TRUE(IsValueSeven(7));
    EXPECT_FALSE(IsValueSeven(-7));
    EXPECT_FALSE(IsValueSeven(0));
    EXPECT_FALSE(IsValueSeven(8));
}
