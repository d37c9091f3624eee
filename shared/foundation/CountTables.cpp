// Two small count tables of the lighting vocabulary.
#include "shared/foundation/CountTables.h"

static const std::uint32_t sCountsA[] = {1, 2, 4, 8, 16, 32, 64, 2};
static const std::uint32_t sCountsB[] = {1, 3, 8, 4, 8};

std::uint32_t GetCountA(std::uint32_t index)
{
    return index < sizeof(sCountsA) / sizeof(sCountsA[0]) ? sCountsA[index] : 1;
}

std::uint32_t GetCountB(std::uint32_t index)
{
    return index < sizeof(sCountsB) / sizeof(sCountsB[0]) ? sCountsB[index] : 8;
}
