// Fuzzes the message's text form: CMessage::Parse. Nothing may throw; a text that does not read
// leaves the message exactly as it was, and one that reads writes back out as a text that reads.
#include <cstddef>
#include <cstdint>
#include <string>

#include "shared/values/Message.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    CMessage message;
    message.Parse("90|5|1|2|3|4|5|6|7|String|before|");
    const std::string before = message.ToString();
    if (!message.Parse(text))
    {
        if (message.ToString() != before)
        {
            __builtin_trap();  // a failed parse changed the message
        }
        return 0;
    }
    const std::string written = message.ToString();
    CMessage again;
    if (!again.Parse(written))
    {
        __builtin_trap();  // the message's own text does not read
    }
    return 0;
}
