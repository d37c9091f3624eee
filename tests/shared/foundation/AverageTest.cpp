// Running average: filling, replacement of the sample farthest across the mean, and the mean.
#include "shared/foundation/Average.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Average, IsZeroBeforeAnySample)
{
    CAverage average(20);
    EXPECT_EQ(0.0f, average.GetAverage());
}

TEST(Average, MeanOfStoredSamplesWhileFilling)
{
    CAverage average(20);
    average.Add(1.0f);
    EXPECT_FLOAT_EQ(1.0f, average.GetAverage());
    average.Add(2.0f);
    average.Add(6.0f);
    EXPECT_FLOAT_EQ(3.0f, average.GetAverage());
    EXPECT_EQ(3u, average.GetSamples().size());
}

TEST(Average, FullAverageReplacesTheSampleOnTheOtherSideOfTheMean)
{
    struct Case
    {
        float added;
        std::vector<float> start;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {10.0f, {1, 2, 3}, {10, 2, 3}}, // above the mean: the smallest goes
        {0.0f, {1, 2, 3}, {1, 2, 0}},   // below the mean: the largest goes
        {2.0f, {1, 2, 3}, {1, 2, 2}},   // equal to the mean: the largest goes
        {9.0f, {4, 1, 1}, {4, 9, 1}},   // first of equal smallest
        {0.0f, {3, 1, 3}, {0, 1, 3}},   // first of equal largest
    };
    for (const Case& c : cases)
    {
        CAverage average(3);
        for (float s : c.start)
            average.Add(s);
        average.Add(c.added);
        EXPECT_EQ(c.expected, average.GetSamples()) << "adding " << c.added;
    }
}

TEST(Average, SpikeIsPushedOutByOrdinarySamples)
{
    CAverage average(4);
    for (int i = 0; i < 4; ++i)
        average.Add(0.025f);
    average.Add(3600.0f); // a spike replaces one ordinary sample
    EXPECT_GT(average.GetAverage(), 100.0f);
    average.Add(0.025f); // at most the mean: the largest, the spike, goes
    EXPECT_FLOAT_EQ(0.025f, average.GetAverage());
}

TEST(Average, ZeroCapacityKeepsOneSample)
{
    CAverage average(0);
    average.Add(5.0f);
    average.Add(7.0f);
    EXPECT_EQ(1u, average.GetSamples().size());
    EXPECT_FLOAT_EQ(7.0f, average.GetAverage());
}
