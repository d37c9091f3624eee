// Fuzzes the discovery reply: CVindManager::ReadIdentifyReply, and ParseIdentifyReply with a
// source address taken from the input (or, on odd first bytes, the address the reply announces).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/EngineSettings.h"
#include "engine/VindManager.h"

namespace
{
// A manager without engine whose discovery thread sends its identify datagrams to the discard
// port on loopback. Kept for the whole run: its address queue fills and then drops, both paths.
CVindManager& Manager()
{
    static CVindManager* manager = []
    {
        CEngineSettings settings;
        settings.discoveryTarget = CIpAddress(127, 0, 0, 1, 9);
        return new CVindManager(nullptr, settings);
    }();
    return *manager;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Bytes 0..3: the source address, high byte first, unless byte 0 is odd. The rest: the datagram.
    if (size < 4)
    {
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(data) + 4, size - 4);

    CIpAddress announced;
    const bool read = CVindManager::ReadIdentifyReply(text, announced);
    CIpAddress again;
    if (CVindManager::ReadIdentifyReply(text, again) != read || (read && !(again == announced)))
    {
        std::abort();  // the reader must be a pure function of its text
    }

    std::uint32_t source = (std::uint32_t(data[0]) << 24) | (std::uint32_t(data[1]) << 16)
                           | (std::uint32_t(data[2]) << 8) | std::uint32_t(data[3]);
    if ((data[0] & 1) != 0 && read)
    {
        source = announced.GetAddress();
    }
    const bool queued = Manager().ParseIdentifyReply(text, source);
    if (queued && (!read || !CVindManager::IsAcceptablePeer(source, announced.GetAddress())))
    {
        std::abort();  // queued a reply that does not read or comes from elsewhere
    }
    return 0;
}
