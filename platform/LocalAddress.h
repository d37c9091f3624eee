// The IPv4 address of the machine's own host name.
#pragma once

#include <string>

// The first IPv4 address that the host name resolves to, as "%d.%d.%d.%d";
// "" when the host name cannot be had or does not resolve.
std::string GetLocalIpAddress();
