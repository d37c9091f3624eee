// One datagram that a fake unit (or the fake's discovery socket) received, as recorded for tests.
#pragma once

#include "tools/fakeunit/FakeHandling.h"

#include <cstdint>
#include <string>

struct CFakeDatagram
{
    // Receive order across the whole host, discovery included; the first datagram is 1.
    uint64_t order = 0;
    // Index of the receiving unit; -1 for the discovery socket.
    int unit = -1;
    // The bytes exactly as received (a request's trailing byte 0 included).
    std::string bytes;
    // Sender's IPv4 address (first dotted number in the highest byte) and port.
    uint32_t senderIp = 0;
    uint16_t senderPort = 0;
    TFakeHandling handling = FAKE_REJECTED;
    // The bytes sent back, empty when nothing was sent (discovery replies are not kept here).
    std::string reply;

    // The command word: the first five bytes, cut at a byte 0.
    std::string GetWord() const;
    // The bytes up to the first byte 0.
    std::string GetText() const;
};
