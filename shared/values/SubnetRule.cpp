// Where an address stands in its subnet under a mask.
#include "shared/values/SubnetRule.h"

#include <cstdint>

bool IsUsableMask(const CIpAddress& mask)
{
    const uint32_t hosts = ~mask.GetAddress();
    // Ones then zeros: the inverted mask plus one is a power of two; fewer than two host bits
    // leave only the network and the broadcast address.
    return mask.GetAddress() != 0 && (hosts & (hosts + 1)) == 0 && hosts >= 3;
}

TSubnetPlace SubnetPlace(const CIpAddress& address, const CIpAddress& mask)
{
    if (!IsUsableMask(mask) || address.GetAddress() == 0)
        return SUBNET_HOST;
    const uint32_t hosts = ~mask.GetAddress();
    const uint32_t host = address.GetAddress() & hosts;
    if (host == 0)
        return SUBNET_NETWORK;
    if (host == hosts)
        return SUBNET_BROADCAST;
    return SUBNET_HOST;
}

void TakeReadBack(std::vector<CIpAddress>& sent, const CIpAddress& read)
{
    for (std::size_t i = sent.size(); i > 0; --i)
    {
        if (sent[i - 1].GetAddress() == read.GetAddress())
        {
            sent.erase(sent.begin(), sent.begin() + std::ptrdiff_t(i));
            return;
        }
    }
}
