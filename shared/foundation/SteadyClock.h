// Steady millisecond source for measuring intervals; never jumps with the wall clock.
#pragma once

#include <cstdint>

// Milliseconds on a monotonic clock from an arbitrary origin; only differences
// between two readings mean anything.
int64_t GetSteadyMilliseconds();
