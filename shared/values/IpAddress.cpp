// An IPv4 address with a UDP port.
#include "shared/values/IpAddress.h"

#include <cstdio>

#include <boost/lexical_cast.hpp>

namespace
{
const unsigned kAddressBytes = 4;
const unsigned kParsePieces = 5; // four address bytes and the port
}

CIpAddress::CIpAddress(uint32_t address, uint16_t port)
    : mPort(port)
{
    SetAddress(address);
}

CIpAddress::CIpAddress(uint8_t first, uint8_t second, uint8_t third, uint8_t fourth, uint16_t port)
    : mAddress{fourth, third, second, first}, mPort(port)
{
}

uint32_t CIpAddress::GetAddress() const
{
    return static_cast<uint32_t>(mAddress[0]) | static_cast<uint32_t>(mAddress[1]) << 8
        | static_cast<uint32_t>(mAddress[2]) << 16 | static_cast<uint32_t>(mAddress[3]) << 24;
}

void CIpAddress::SetAddress(uint32_t address)
{
    for (unsigned i = 0; i < kAddressBytes; ++i)
        mAddress[i] = static_cast<uint8_t>(address >> (8 * i));
}

uint8_t CIpAddress::GetByte(unsigned index) const
{
    return index < kAddressBytes ? mAddress[index] : 0;
}

void CIpAddress::SetByte(unsigned index, uint8_t value)
{
    if (index < kAddressBytes)
        mAddress[index] = value;
}

bool CIpAddress::Parse(const std::string& text)
{
    SetAddress(0);
    mPort = 0;

    std::string::size_type start = 0;
    for (unsigned piece = 0; piece < kParsePieces; ++piece)
    {
        const std::string::size_type end = text.find_first_of(".:", start);
        const bool last = end == std::string::npos;
        const uint32_t number = boost::lexical_cast<uint32_t>(
            text.substr(start, last ? std::string::npos : end - start));
        if (piece < kAddressBytes)
            mAddress[kAddressBytes - 1 - piece] = static_cast<uint8_t>(number);
        else
            mPort = static_cast<uint16_t>(number);
        if (last)
            break;
        start = end + 1;
    }
    return true;
}

std::string CIpAddress::ToString() const
{
    char text[24];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", mAddress[3], mAddress[2], mAddress[1], mAddress[0]);
    return text;
}

std::string CIpAddress::ToStringWithPort() const
{
    char text[32];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u:%u", mAddress[3], mAddress[2], mAddress[1],
        mAddress[0], static_cast<unsigned>(mPort));
    return text;
}

bool CIpAddress::operator==(const CIpAddress& other) const
{
    return GetAddress() == other.GetAddress() && mPort == other.mPort;
}

bool CIpAddress::operator!=(const CIpAddress& other) const
{
    return !(*this == other);
}
