// The six bytes of a MAC address, written "00:1A:2B:3C:4D:5E".
#pragma once

#include <cstdint>
#include <string>

class CMacAddress
{
public:
    static constexpr unsigned kByteCount = 6;

    CMacAddress() = default;
    // The bytes in the order they are shown, byte 0 first.
    CMacAddress(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4, uint8_t b5);
    // Copies kByteCount bytes from bytes; a null pointer gives all zero.
    explicit CMacAddress(const uint8_t* bytes);

    // An index of 6 or more reads 0 and writes nothing.
    uint8_t GetByte(unsigned index) const;
    void SetByte(unsigned index, uint8_t value);
    // The kByteCount bytes, byte 0 first.
    const uint8_t* GetBytes() const { return mBytes; }

    // "%02X:%02X:%02X:%02X:%02X:%02X" of bytes 0 to 5 (17 characters).
    std::string ToString() const;

    bool operator==(const CMacAddress& other) const;
    bool operator!=(const CMacAddress& other) const;

private:
    uint8_t mBytes[kByteCount] = {0, 0, 0, 0, 0, 0};
};
