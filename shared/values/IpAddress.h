// An IPv4 address with a UDP port.
#pragma once

#include <cstdint>
#include <string>

// The four address bytes are kept last dotted number first: byte 0 holds the
// fourth number, byte 3 the first, so read as one 32-bit number the first
// dotted number is the most significant byte (192.168.1.10 is 0xC0A8010A).
class CIpAddress
{
public:
    CIpAddress() = default;
    // address: the first dotted number in the most significant byte.
    explicit CIpAddress(uint32_t address, uint16_t port = 0);
    // The four numbers in dotted order: (192, 168, 1, 10) is 192.168.1.10.
    CIpAddress(uint8_t first, uint8_t second, uint8_t third, uint8_t fourth, uint16_t port = 0);

    uint32_t GetAddress() const;
    void SetAddress(uint32_t address);
    // Byte 0 is the fourth dotted number, byte 3 the first; an index above 3
    // reads 0 and writes nothing.
    uint8_t GetByte(unsigned index) const;
    void SetByte(unsigned index, uint8_t value);
    uint16_t GetPort() const { return mPort; }
    void SetPort(uint16_t port) { mPort = port; }

    // Resets address and port to 0, then reads up to five numbers separated
    // by "." or ":" (any mix): four address bytes, first dotted number first,
    // then the port; text after the fifth number is ignored. A byte keeps the
    // low 8 bits of its number and the port the low 16 bits (300 stores 44).
    // "10.1" gives 10.1.0.0, "10.0.0.1.99" port 99.
    // Returns true. Throws boost::bad_lexical_cast on the first piece that is
    // not a whole decimal unsigned 32-bit number (an empty piece included, so
    // the empty text throws); what was stored before that piece stays.
    bool Parse(const std::string& text);

    std::string ToString() const;         // "192.168.1.10"; the port is not shown
    std::string ToStringWithPort() const; // "192.168.1.10:16945"

    bool operator==(const CIpAddress& other) const;
    bool operator!=(const CIpAddress& other) const;

private:
    uint8_t mAddress[4] = {0, 0, 0, 0};
    uint16_t mPort = 0;
};
