// The maker's identity constants: the units' MAC block, the PCB serial range and which serial belongs to which MAC.
#include "app/screen/MakerIdentity.h"

std::uint32_t MacLow24(const CMacAddress& address)
{
    // Bytes four to six are read big-endian: for 02:00:00:0F:00:01 the result is 0x0F0001.
    return (std::uint32_t(address.GetByte(3)) << 16) | (std::uint32_t(address.GetByte(4)) << 8) |
           std::uint32_t(address.GetByte(5));
}

bool IsMakerMac(const CMacAddress& address)
{
    for (unsigned i = 0; i < 3; ++i)
    {
        if (address.GetByte(i) != MakerIdentity::kMacPrefix[i])
            return false;
    }
    const std::uint32_t low = MacLow24(address);
    return low >= MakerIdentity::kMacLowFirst && low <= MakerIdentity::kMacLowLast;
}

bool IsMakerSerial(std::uint32_t serial)
{
    return serial >= MakerIdentity::kSerialFirst && serial <= MakerIdentity::kSerialLast;
}

bool IsMacMatchingSerial(std::uint32_t macLow24, std::uint32_t serial)
{
    // The single serials are consulted first and decide alone. Serial 500000 matches only MAC low
    // value 0x0F0000, even if a batch also covered it.
    for (const MakerIdentity::TSingleSerial& single : MakerIdentity::kSingleSerials)
    {
        if (single.serial == serial)
            return single.macLow == macLow24;
    }
    for (const MakerIdentity::TSerialBatch& batch : MakerIdentity::kSerialBatches)
    {
        if (serial >= batch.first && serial <= batch.last)
            return std::uint64_t(macLow24) + batch.offset == serial;
    }
    return false;
}
