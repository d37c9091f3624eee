// DMX address of a typed value: universe (counted from 0, shown from 1) and channel.
#pragma once

#include <cstdint>

struct TDmxAddress
{
    std::uint8_t universe = 0;
    std::uint16_t channel = 1;
};
