// The maker's identity constants: the units' MAC block, the PCB serial range and which serial belongs to which MAC.
#pragma once

#include <cstdint>

#include "shared/values/MacAddress.h"

// These values are this program's own configuration, not taken from any
// production record: a locally administered MAC prefix and serial numbers
// that the test units use. Every value is below 2^31 so that the serial
// dialog's signed counter can hold it.
namespace MakerIdentity
{
// The first three bytes of every unit's MAC address.
constexpr std::uint8_t kMacPrefix[3] = {0x02, 0x00, 0x00};
// Inclusive range of the low 24 bits (bytes four to six, big-endian).
constexpr std::uint32_t kMacLowFirst = 0x000001;
constexpr std::uint32_t kMacLowLast = 0x0FFFFF;

// Inclusive range of PCB serial numbers, and the serial dialog's preset for a
// unit whose stored serial is 0 or 1.
constexpr std::uint32_t kSerialFirst = 1001;
constexpr std::uint32_t kSerialLast = 999999;
constexpr std::uint32_t kSerialDefault = 1001;

// A serial number that was paired with one MAC value by hand.
struct TSingleSerial
{
    std::uint32_t serial;
    std::uint32_t macLow;
};

// A production batch: a serial in [first, last] belongs to the MAC whose low
// 24 bits plus the offset give the serial.
struct TSerialBatch
{
    std::uint32_t first;
    std::uint32_t last;
    std::uint32_t offset;
};

constexpr TSingleSerial kSingleSerials[] = {
    {500000, 0x0F0000},
    {500001, 0x0F0001},
};

constexpr TSerialBatch kSerialBatches[] = {
    {1001, 99999, 1000},
    {200000, 299999, 200000 - 0x020000},
};
}  // namespace MakerIdentity

// The low 24 bits of the address: bytes four to six read big-endian.
std::uint32_t MacLow24(const CMacAddress& address);
// Whether the address has the maker's prefix and its low 24 bits lie in the maker's range.
bool IsMakerMac(const CMacAddress& address);
// Whether the serial lies in the maker's serial range.
bool IsMakerSerial(std::uint32_t serial);
// Whether the MAC's low 24 bits and the serial belong together by the maker's table:
// the single serials first, then the batches; a serial in no entry never matches.
bool IsMacMatchingSerial(std::uint32_t macLow24, std::uint32_t serial);
