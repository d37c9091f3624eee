// IPv4 text helpers of the fake unit: addresses are held with the first dotted number in the highest byte.
#pragma once

#include <cstdint>
#include <string>

class CFakeAddress
{
public:
    // Reads exactly four dotted decimal numbers 0 to 255; false leaves the result unchanged.
    static bool Parse(const std::string& text, uint32_t& address);
    // "%u.%u.%u.%u", first number first.
    static std::string Format(uint32_t address);
    // Parse for callers that know the text is good; 0 when it is not.
    static uint32_t FromText(const std::string& text);
};
