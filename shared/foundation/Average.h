// Running average of a bounded number of float samples that pushes out spikes.
#pragma once

#include <cstdint>
#include <vector>

class CAverage
{
public:
    // A capacity of 0 is taken as 1.
    explicit CAverage(uint32_t capacity);

    // Appends while below capacity; once full, a sample above the mean
    // overwrites the smallest stored sample, any other the largest.
    void Add(float sample);

    // Mean of the stored samples; 0 while none was ever added.
    float GetAverage();

    uint32_t GetCapacity() const { return mCapacity; }
    const std::vector<float>& GetSamples() const { return mSamples; }

private:
    std::vector<float> mSamples;
    uint32_t mCapacity;
    bool mDirty;
    float mMean;
};
