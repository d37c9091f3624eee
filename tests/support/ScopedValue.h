// Sets a process-wide value for a test and puts the old one back afterwards.
#pragma once

#include <utility>

template <typename T>
class CScopedValue
{
public:
    CScopedValue(T& target, T value) : mTarget(target), mSaved(target) { mTarget = std::move(value); }
    ~CScopedValue() { mTarget = mSaved; }
    CScopedValue(const CScopedValue&) = delete;
    CScopedValue& operator=(const CScopedValue&) = delete;

private:
    T& mTarget;
    T mSaved;
};
