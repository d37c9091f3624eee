// The six bytes of a MAC address, written "00:1A:2B:3C:4D:5E".
#include "shared/values/MacAddress.h"

#include <cstdio>
#include <cstring>

CMacAddress::CMacAddress(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4, uint8_t b5)
    : mBytes{b0, b1, b2, b3, b4, b5}
{
}

CMacAddress::CMacAddress(const uint8_t* bytes)
{
    if (bytes)
        std::memcpy(mBytes, bytes, kByteCount);
}

uint8_t CMacAddress::GetByte(unsigned index) const
{
    return index < kByteCount ? mBytes[index] : 0;
}

void CMacAddress::SetByte(unsigned index, uint8_t value)
{
    if (index < kByteCount)
        mBytes[index] = value;
}

std::string CMacAddress::ToString() const
{
    char text[24];
    std::snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", mBytes[0], mBytes[1], mBytes[2],
        mBytes[3], mBytes[4], mBytes[5]);
    return text;
}

bool CMacAddress::operator==(const CMacAddress& other) const
{
    return std::memcmp(mBytes, other.mBytes, kByteCount) == 0;
}

bool CMacAddress::operator!=(const CMacAddress& other) const
{
    return !(*this == other);
}
