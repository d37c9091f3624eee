// Where an address stands in its subnet under a mask: a host, or the subnet's network or broadcast address.
#pragma once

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
