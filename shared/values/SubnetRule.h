// Where an address stands in its subnet under a mask: a host, or the subnet's network or broadcast address.
#pragma once

#include <vector>

#include "shared/values/IpAddress.h"

// The place of an address in its subnet.
enum TSubnetPlace
{
    SUBNET_HOST,
    SUBNET_NETWORK,
    SUBNET_BROADCAST
};

// True for a mask of ones followed by zeros with at least two host bits (room for a network
// and a host); 0.0.0.0 and 255.255.255.255 are none.
bool IsUsableMask(const CIpAddress& mask);

// The address's place under the mask. A mask that is not usable, or an address of 0.0.0.0
// (a value not read yet), gives SUBNET_HOST: nothing is known against it.
TSubnetPlace SubnetPlace(const CIpAddress& address, const CIpAddress& mask);

// Addresses or masks sent to a unit and not yet read back, oldest first: a value read from the
// unit confirms the sent one it equals and every one sent before it.
void TakeReadBack(std::vector<CIpAddress>& sent, const CIpAddress& read);
