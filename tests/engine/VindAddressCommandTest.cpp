// Tests of the engine's last check of an address or mask command: against the mask or address the
// unit holds and those sent to it and not yet read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineProbe.h"
#include "engine/Engine.h"
#include "engine/Vind.h"
#include "engine/VindTestSupport.h"
#include "shared/foundation/Util.h"
#include "tools/fakeunit/FakeUnitHost.h"

namespace
{
class VindAddressCommandTest : public VindFixture
{
protected:
    void Request(TMessageId id, const CIpAddress& value) { mUnit->Receive(MakeUnitRequest(id, CArgument(value))); }
    bool Refused(const std::string& reason) const { return mLog.Find("Vind", reason).size() == 1; }
};

// The unit (127.0.0.2) holds 255.255.254.0 and is sent 255.255.255.0: until that reads back, an
// address refused under either mask is never sent, and the log says why.
TEST_F(VindAddressCommandTest, AnAddressOrMaskThatWouldLoseTheUnitIsNeverSent)
{
    mUnit->ParseReply("gsubn255.255.254.0");
    Request(TMessageId::ccSetSubnetMask, CIpAddress(255, 255, 255, 0));
    // Hosts under the mask read, the broadcast or network address under the mask sent.
    Request(TMessageId::ccSetIpAddress, CIpAddress(127, 0, 0, 255));
    Request(TMessageId::ccSetIpAddress, CIpAddress(127, 0, 1, 0));
    // The broadcast address under the mask read.
    Request(TMessageId::ccSetIpAddress, CIpAddress(127, 0, 1, 255));
    Drain();
    EXPECT_EQ(Received(), std::vector<std::string>{Datagram("ssubn255.255.255.0")});
    EXPECT_TRUE(Refused("IP address refused: under the mask 255.255.255.0, 127.0.0.255 is the subnet's broadcast address"));
    EXPECT_TRUE(Refused("IP address refused: under the mask 255.255.255.0, 127.0.1.0 is the subnet's network address"));
    EXPECT_TRUE(Refused("IP address refused: under the mask 255.255.254.0, 127.0.1.255 is the subnet's broadcast address"));

    // The wider mask sent again and read back: the narrower one no longer counts, and what only
    // it refused is sent.
    mUnit->Receive(MakeUnitRequest(TMessageId::ccSetSubnetMask, CArgument(CIpAddress(255, 255, 254, 0))));
    mUnit->ParseReply("gsubn255.255.254.0");
    Request(TMessageId::ccSetIpAddress, CIpAddress(127, 0, 0, 255));
    // The fake unit moves to the new address: nothing reaches it at the old one any more.
    ASSERT_TRUE(mHost.WaitForReceived(0, "sipad", 1, 10000));
    EXPECT_EQ(Received(), (std::vector<std::string>{Datagram("ssubn255.255.255.0"), Datagram("ssubn255.255.254.0"),
                              Datagram("sipad127.0.0.255")}));

    // The address sent and not read back counts for a mask as the unit's own does.
    Request(TMessageId::ccSetSubnetMask, CIpAddress(255, 255, 255, 0));
    EXPECT_TRUE(Refused(
        "Subnet mask refused: under 255.255.255.0, the unit's address 127.0.0.255 is the subnet's broadcast address"));
}

// Through the engine: the screen is told, in a message that names the unit.
TEST(VindAddressCommandEngineTest, ARefusalReachesTheScreenNamingTheUnit)
{
    CFakeUnitHost host;
    ASSERT_EQ(host.AddUnit(kUnitIp), 0) << host.GetLastError();
    ASSERT_TRUE(host.Start("127.0.0.1", 0)) << host.GetLastError();
    CProbeReceiver receiver;
    CEngine engine(MakeLoopbackSettings(0x7F000001, host.GetDiscoveryPort()));
    engine.SetProxy(&receiver);
    ASSERT_TRUE(PumpUntil(engine, [&]() { return AskUnitCount(engine, receiver) == 1; }));
    // The fake unit's mask, 255.255.255.0, has been read.
    ASSERT_TRUE(PumpUntil(engine, [&]() {
        CArgument mask;
        return AskEngine(engine, receiver, TModuleId::Vind, TMessageId::ccGetSubnetMask, 0, mask)
            && mask.GetIpAddress() == CIpAddress(255, 255, 255, 0);
    }));
    CMessage request = MakeRequest(TModuleId::Vind, TMessageId::ccSetIpAddress, 0);
    request.SetArgument1(CArgument(CIpAddress(127, 0, 0, 255)));
    SendRequest(engine, request);
    ASSERT_TRUE(PumpUntil(engine, [&]() {
        return !receiver.GetReplies(TModuleId::Engine, TMessageId::ccBeepFailure).empty();
    }));
    CArgument label;
    ASSERT_TRUE(AskEngine(engine, receiver, TModuleId::Vind, TMessageId::GetLabel, 0, label));
    EXPECT_EQ(receiver.GetReplies(TModuleId::Engine, TMessageId::ccBeepFailure).front().GetArgument1().GetString(),
        "IP address refused: under the mask 255.255.255.0, 127.0.0.255 is the subnet's broadcast address\n"
            + Util::UnitDisplayName(label.GetString(), "127.0.0.2"));
    // A command asked after it goes out after anything queued before it: once it has arrived, a
    // refused address command that was sent all the same would have arrived too.
    SendRequest(engine, MakeRequest(TModuleId::Vind, TMessageId::ccBlink, 0));
    ASSERT_TRUE(PumpUntil(engine, [&]() { return host.CountReceived(0, "blink") == 1; }));
    EXPECT_EQ(host.CountReceived(0, "sipad"), 0u);
}
}  // namespace
