// Steady millisecond source for measuring intervals; never jumps with the wall clock.
#include "shared/foundation/SteadyClock.h"

#include <chrono>

int64_t GetSteadyMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch()).count();
}
