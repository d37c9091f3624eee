// IPv4 text helpers of the fake unit.
#include "tools/fakeunit/FakeAddress.h"

#include <cstdio>

bool CFakeAddress::Parse(const std::string& text, uint32_t& address)
{
    uint32_t result = 0;
    size_t pos = 0;
    for (int part = 0; part < 4; ++part)
    {
        if (part > 0)
        {
            if (pos >= text.size() || text[pos] != '.')
            {
                return false;
            }
            ++pos;
        }
        size_t start = pos;
        unsigned value = 0;
        // At most three digits per part, so "1234.0.0.1" stops after 123 and then fails at the
        // missing dot; leading zeros, as in "010", read as 10.
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && pos - start < 3)
        {
            value = value * 10 + static_cast<unsigned>(text[pos] - '0');
            ++pos;
        }
        if (pos == start || value > 255)
        {
            return false;
        }
        result = (result << 8) | value;
    }
    // Trailing text, such as a space after the last part, is rejected.
    if (pos != text.size())
    {
        return false;
    }
    address = result;
    return true;
}

std::string CFakeAddress::Format(uint32_t address)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%u.%u.%u.%u", (address >> 24) & 0xFF, (address >> 16) & 0xFF,
                  (address >> 8) & 0xFF, address & 0xFF);
    return text;
}

uint32_t CFakeAddress::FromText(const std::string& text)
{
    uint32_t address = 0;
    Parse(text, address);
    return address;
}
