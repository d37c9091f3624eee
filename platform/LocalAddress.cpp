// The IPv4 address of the machine's own host name.
#include "platform/LocalAddress.h"

#include <cstdio>

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

std::string GetLocalIpAddress()
{
    char host[256] = {0};
    // One byte is held back and the buffer is zeroed, so the name stays NUL-terminated even when
    // gethostname truncates it.
    if (::gethostname(host, sizeof(host) - 1) != 0 || host[0] == '\0')
        return "";
    struct addrinfo hints = {};
    hints.ai_family = AF_INET;
    struct addrinfo* found = nullptr;
    if (::getaddrinfo(host, nullptr, &hints, &found) != 0 || !found)
        return "";
    // Only the first result is used; with AF_INET as the family it is a sockaddr_in.
    const auto* address = reinterpret_cast<const struct sockaddr_in*>(found->ai_addr);
    // s_addr is in network order, so its bytes in memory run from the first octet to the last.
    const unsigned char* octets = reinterpret_cast<const unsigned char*>(&address->sin_addr.s_addr);
    char text[16];
    std::snprintf(text, sizeof(text), "%d.%d.%d.%d", octets[0], octets[1], octets[2], octets[3]);
    ::freeaddrinfo(found);
    return text;
}
