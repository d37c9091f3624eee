// The unit side of the command protocol and of discovery: what a fake unit does with a datagram.
#pragma once

#include "tools/fakeunit/FakeHandling.h"
#include "tools/fakeunit/FakeUnitState.h"

#include <string>

class CFakeUnitProtocol
{
public:
    // The 15 bytes of a discovery request.
    static const char* const kIdentifyKeyword;

    // Handles one command datagram as the unit receives it: mute, drop rules, the command itself
    // and reply overrides. `reply` gets the bytes to send back to the sender, empty for none.
    static TFakeHandling HandleDatagram(CFakeUnitState& state, const std::string& bytes, std::string& reply);

    // The command alone (no mute, drop rules or overrides); `reply` gets the reply text without terminator.
    static TFakeHandling HandleCommand(CFakeUnitState& state, const std::string& bytes, std::string& reply);

    // True when the datagram is exactly the identify keyword.
    static bool IsIdentify(const std::string& bytes);

    // The discovery reply: the override when one is set, else the XML document announcing the unit.
    static std::string BuildIdentifyReply(const CFakeUnitState& state);
};
