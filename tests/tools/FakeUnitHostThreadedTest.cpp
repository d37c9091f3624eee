// Tests of the fake unit host over loopback: discovery replies, commands, records, upload and options.
#include "tools/fakeunit/FakeAddress.h"
#include "tools/fakeunit/FakeUnitHost.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <set>
#include <string>

// Generous: only a failing test waits this long.
static const int kDeadlineMs = 5000;

// A plain UDP socket on 127.0.0.1 playing the engine's side.
class CTestPeer
{
public:
    // Port 0 lets the kernel choose a free port, and getsockname reads it back; the host tests
    // compare this port with the sender port the host records for each datagram.
    CTestPeer()
    {
        mFd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = Make("127.0.0.1", 0);
        // EXPECT, not ASSERT, so a failed bind is reported as a test failure without ending
        // construction.
        EXPECT_EQ(0, bind(mFd, reinterpret_cast<sockaddr*>(&address), sizeof(address)));
        socklen_t length = sizeof(address);
        getsockname(mFd, reinterpret_cast<sockaddr*>(&address), &length);
        mPort = ntohs(address.sin_port);
    }
    ~CTestPeer()
    {
        close(mFd);
    }

    uint16_t Port() const
    {
        return mPort;
    }

    // A short or failed sendto fails the test, but a fatal gtest assertion only returns from this
    // helper, so the calling test goes on.
    void Send(const std::string& ip, uint16_t port, const std::string& bytes)
    {
        sockaddr_in address = Make(ip, port);
        ASSERT_EQ(static_cast<ssize_t>(bytes.size()),
                  sendto(mFd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&address), sizeof(address)));
    }

    // Waits for one datagram; false after the deadline.
    bool Receive(std::string& bytes, std::string& fromIp, uint16_t& fromPort, int timeoutMs = kDeadlineMs)
    {
        pollfd entry{mFd, POLLIN, 0};
        // poll returns 0 on timeout and -1 on error; either counts as no datagram. A timeout of 0
        // checks once without waiting.
        if (poll(&entry, 1, timeoutMs) != 1)
        {
            return false;
        }
        // 4096 bytes covers every datagram these tests expect; the largest, an upload chunk, is
        // 1010 bytes.
        char buffer[4096];
        sockaddr_in from;
        socklen_t length = sizeof(from);
        ssize_t size = recvfrom(mFd, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&from), &length);
        if (size < 0)
        {
            return false;
        }
        bytes.assign(buffer, static_cast<size_t>(size));
        // sin_addr is in network byte order; ntohl gives the host-order number that CFakeAddress
        // works with, mirroring the htonl in Make.
        fromIp = CFakeAddress::Format(ntohl(from.sin_addr.s_addr));
        fromPort = ntohs(from.sin_port);
        return true;
    }

    // Sends a command with its byte 0 to the unit and returns the reply ("<none>" after the deadline).
    std::string Ask(const std::string& ip, uint16_t port, const std::string& command)
    {
        // Receive takes whichever datagram comes next, so this reply only belongs to the command
        // when nothing else is in flight to the peer.
        Send(ip, port, command + std::string(1, '\0'));
        std::string bytes, fromIp;
        uint16_t fromPort = 0;
        return Receive(bytes, fromIp, fromPort) ? bytes : "<none>";
    }

private:
    // memset clears sin_zero and any padding; FromText gives a host-order address, so htonl
    // converts it before the kernel sees it.
    static sockaddr_in Make(const std::string& ip, uint16_t port)
    {
        sockaddr_in address;
        std::memset(&address, 0, sizeof(address));
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(CFakeAddress::FromText(ip));
        address.sin_port = htons(port);
        return address;
    }

    int mFd = -1;
    uint16_t mPort = 0;
};

// std::string(1, '\0') is needed because concatenating the literal "\0" would add nothing, as it
// reads as an empty C string.
static std::string Z(const std::string& text)
{
    return text + std::string(1, '\0');
}

class FakeUnitHostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(0, mHost.AddUnit("127.0.0.2"));
        ASSERT_EQ(1, mHost.AddUnit("127.0.0.3"));
        ASSERT_TRUE(mHost.Start("127.0.0.1", 0)) << mHost.GetLastError();
    }

    uint16_t PortOf(size_t unit)
    {
        // After Start with port 0, each unit's state is expected to hold the port it was actually
        // bound to.
        return mHost.GetUnit(unit).port;
    }

    std::string AskUnit(size_t unit, const std::string& command)
    {
        // The unit's address is stored as a number and turned back into text for the peer.
        return mPeer.Ask(CFakeAddress::Format(mHost.GetUnit(unit).ip), PortOf(unit), command);
    }

    // The address of the first unit that answers an identify request; "<none>" when none does.
    std::string FirstIdentifyAnswer()
    {
        // The identify keyword goes without the 0 byte that commands carry; only the exact keyword
        // is answered.
        mPeer.Send("127.0.0.1", mHost.GetDiscoveryPort(), "kelmar_identify");
        std::string bytes, fromIp;
        uint16_t fromPort = 0;
        return mPeer.Receive(bytes, fromIp, fromPort) ? fromIp : "<none>";
    }

    CFakeUnitHost mHost;
    CTestPeer mPeer;
};

// One identify request reaches every unit; each must reply from its own address and port,
// announcing those same values.
TEST_F(FakeUnitHostTest, EveryUnitAnswersIdentifyFromItsOwnAddress)
{
    mPeer.Send("127.0.0.1", mHost.GetDiscoveryPort(), "kelmar_identify");
    std::set<std::string> replies;
    // Reply order between the units is not fixed, so the sender address decides which unit's port
    // to expect.
    for (int i = 0; i < 2; ++i)
    {
        std::string bytes, fromIp;
        uint16_t fromPort = 0;
        ASSERT_TRUE(mPeer.Receive(bytes, fromIp, fromPort));
        size_t unit = fromIp == "127.0.0.2" ? 0 : 1;
        EXPECT_EQ(PortOf(unit), fromPort);
        EXPECT_EQ("<?xml version=\"1.0\" ?><kelmar_identify label=\"Kalvind\"><ip>" + fromIp + "</ip><port>"
                      + std::to_string(PortOf(unit)) + "</port></kelmar_identify>",
                  bytes);
        replies.insert(fromIp);
    }
    EXPECT_EQ((std::set<std::string>{"127.0.0.2", "127.0.0.3"}), replies);
    // One request counts once however many units answer; unit -1 marks a datagram that reached the
    // discovery socket rather than a unit.
    EXPECT_EQ(1u, mHost.GetIdentifyCount());
    std::vector<CFakeDatagram> discovery = mHost.GetDiscoveryReceived();
    ASSERT_EQ(1u, discovery.size());
    EXPECT_EQ(-1, discovery[0].unit);
    EXPECT_EQ(mPeer.Port(), discovery[0].senderPort);
    EXPECT_EQ(CFakeAddress::FromText("127.0.0.1"), discovery[0].senderIp);
}

TEST_F(FakeUnitHostTest, DiscoveryOptionsSilenceRedirectAndMalform)
{
    mHost.ChangeUnit(0, [](CFakeUnitState& s) { s.discoverySilent = true; });
    // ChangeUnit returns true here, so both overrides took effect: unit 1 announces one address
    // while sending from another.
    ASSERT_TRUE(mHost.ChangeUnit(1, [](CFakeUnitState& s) {
        s.announcedIp = CFakeAddress::FromText("127.0.0.9");
        s.replyFromIp = CFakeAddress::FromText("127.0.0.10");
    })) << mHost.GetLastError();
    // Anything but the exact keyword is recorded and not answered.
    mPeer.Send("127.0.0.1", mHost.GetDiscoveryPort(), Z("kelmar_identify"));
    // The terminated request goes first, so the single reply received must belong to this second
    // one.
    mPeer.Send("127.0.0.1", mHost.GetDiscoveryPort(), "kelmar_identify");

    std::string bytes, fromIp;
    uint16_t fromPort = 0;
    ASSERT_TRUE(mPeer.Receive(bytes, fromIp, fromPort));
    EXPECT_EQ("127.0.0.10", fromIp);
    EXPECT_NE(std::string::npos, bytes.find("<ip>127.0.0.9</ip>"));
    // Receiving a reply does not mean the request is recorded yet, since recording happens after
    // the reply is sent, so the test waits for both records.
    ASSERT_TRUE(mHost.WaitFor([&] { return mHost.GetDiscoveryReceived().size() == 2; }, kDeadlineMs));
    EXPECT_EQ(FAKE_REJECTED, mHost.GetDiscoveryReceived()[0].handling);
    EXPECT_EQ(1u, mHost.GetIdentifyCount());

    // Clearing replyFromIp makes unit 1 send from its own address again; identifyReply replaces
    // the whole reply with raw text, which is sent unchecked even though malformed.
    mHost.ChangeUnit(1, [](CFakeUnitState& s) {
        s.replyFromIp.reset();
        s.identifyReply = "<kelmar_identify label=\"Kalvind\"><ip>10..0.5</ip>";
    });
    mPeer.Send("127.0.0.1", mHost.GetDiscoveryPort(), "kelmar_identify");
    ASSERT_TRUE(mPeer.Receive(bytes, fromIp, fromPort));
    EXPECT_EQ("127.0.0.3", fromIp);
    EXPECT_EQ("<kelmar_identify label=\"Kalvind\"><ip>10..0.5</ip>", bytes);
    // The silent unit sent nothing: its reply would have come before the other's.
    EXPECT_FALSE(mPeer.Receive(bytes, fromIp, fromPort, 0));
}

// Default labels are "Fake unit N", with N one more than the unit index.
TEST_F(FakeUnitHostTest, CommandsAreAnsweredRecordedAndRemembered)
{
    EXPECT_EQ(Z("glablFake unit 2"), AskUnit(1, "glabl"));
    // A set command gets no reply, so it is sent without waiting; the next query relies on the
    // unit handling its datagrams in arrival order.
    mPeer.Send("127.0.0.3", PortOf(1), Z("slablBalcony"));
    EXPECT_EQ(Z("glablBalcony"), AskUnit(1, "glabl"));
    EXPECT_EQ(Z("gverf1.05.2"), AskUnit(0, "gverf"));
    EXPECT_EQ("Balcony", mHost.GetUnit(1).label);
    EXPECT_EQ("Fake unit 1", mHost.GetUnit(0).label);

    // Records for one unit come in arrival order, each holding the handling chosen and the exact
    // reply sent.
    std::vector<CFakeDatagram> received = mHost.GetReceived(1);
    ASSERT_EQ(3u, received.size());
    EXPECT_EQ(Z("glabl"), received[0].bytes);
    EXPECT_EQ(Z("slablBalcony"), received[1].bytes);
    EXPECT_EQ(FAKE_APPLIED, received[1].handling);
    // An applied command records an empty reply.
    EXPECT_EQ("", received[1].reply);
    EXPECT_EQ(FAKE_ANSWERED, received[2].handling);
    EXPECT_EQ(Z("glablBalcony"), received[2].reply);
    for (const CFakeDatagram& datagram : received)
    {
        EXPECT_EQ(1, datagram.unit);
        EXPECT_EQ(CFakeAddress::FromText("127.0.0.1"), datagram.senderIp);
        EXPECT_EQ(mPeer.Port(), datagram.senderPort);
    }
    // The word filter counts both glabl queries and finds the single slabl.
    EXPECT_EQ(2u, mHost.CountReceived(1, "glabl"));
    EXPECT_EQ(1u, mHost.GetReceived(1, "slabl").size());

    // Order numbers run across all units: unit 1's three datagrams are 1 to 3, and the gverf to
    // unit 0 is 4.
    std::vector<CFakeDatagram> all = mHost.GetAllReceived();
    ASSERT_EQ(4u, all.size());
    for (size_t i = 0; i < all.size(); ++i)
    {
        EXPECT_EQ(i + 1, all[i].order);
    }
    EXPECT_EQ(0, all[3].unit);

    mHost.ClearReceived();
    EXPECT_EQ(0u, mHost.CountReceived(1));
}

TEST_F(FakeUnitHostTest, UploadOverTheWireEndsWithTheVerdict)
{
    // The first fprep is answered 0.5 and later ones 1; both replies are checked before chunks are
    // sent.
    EXPECT_EQ(Z("fprep0.5"), AskUnit(0, "fprep"));
    EXPECT_EQ(Z("fprep1"), AskUnit(0, "fprep"));
    std::string file;
    // 2500 bytes, each the low byte of i * 7, give two full 1000-byte chunks and a last one of
    // 500.
    for (int i = 0; i < 2500; ++i)
    {
        file += static_cast<char>(i * 7);
    }
    uint32_t sum = 0;
    for (unsigned char byte : file)
    {
        sum += byte;
    }
    for (unsigned chunk = 1; chunk <= 3; ++chunk)
    {
        // substr clamps at the end: chunk 3 starts at 2000 and gets the remaining 500 bytes.
        std::string data = file.substr((chunk - 1) * 1000, 1000);
        std::string bytes = "fupld";
        // The header is the chunk number in two bytes, low byte first (high byte 0 here), then the
        // data length the same way: 1000 is 0xE8 then 0x03.
        bytes += static_cast<char>(chunk);
        bytes += '\0';
        bytes += static_cast<char>(data.size() & 0xFF);
        bytes += static_cast<char>(data.size() >> 8);
        EXPECT_EQ(Z("fupld" + std::to_string(chunk)), AskUnit(0, bytes + data));
    }
    std::string verify = "fveri";
    for (int i = 0; i < 4; ++i)
    {
        // The verify request carries the sum in four bytes, lowest first.
        verify += static_cast<char>((sum >> (8 * i)) & 0xFF);
    }
    EXPECT_EQ(Z("fveri1"), AskUnit(0, verify));
    std::string image;
    // GetUnit returns a copy of the state, read after the last reply so every chunk is stored.
    CFakeUnitState state = mHost.GetUnit(0);
    EXPECT_TRUE(state.GetImage(image));
    EXPECT_EQ(file, image);
    EXPECT_EQ(sum, state.lastVerifySum);
    // The recorded chunk is the exact datagram, byte 0 at the end included.
    EXPECT_EQ(1010u, mHost.GetReceived(0, "fupld").at(0).bytes.size());

    // verify[5] is the sum's lowest byte; adding one makes the sum wrong by one, and a failed
    // verdict is the bare word "fveri".
    verify[5] = static_cast<char>(verify[5] + 1);
    EXPECT_EQ(Z("fveri"), AskUnit(0, verify));
}

TEST_F(FakeUnitHostTest, LostAndUnansweredDatagrams)
{
    CFakeDropRule rule;
    rule.dropFirst = 1;
    rule.dropEvery = 2;
    // The rule is stored under the command word gpser in unit 0's drop rules.
    mHost.ChangeUnit(0, [&](CFakeUnitState& s) { s.dropRules["gpser"] = rule; });
    // Datagrams 1 (first) and 2, 4 (every second) are lost; 3 and 5 are answered.
    for (int i = 0; i < 5; ++i)
    {
        mPeer.Send("127.0.0.2", PortOf(0), Z("gpser"));
    }
    std::string bytes, fromIp;
    uint16_t fromPort = 0;
    // The third datagram's reply carries the default serial 1001; the fifth's is only checked to
    // arrive.
    ASSERT_TRUE(mPeer.Receive(bytes, fromIp, fromPort));
    EXPECT_EQ(Z("gpser1001"), bytes);
    ASSERT_TRUE(mPeer.Receive(bytes, fromIp, fromPort));
    // Dropped datagrams give no reply to wait for, so the test waits until all five are recorded
    // before reading their handlings.
    ASSERT_TRUE(mHost.WaitForReceived(0, "gpser", 5, kDeadlineMs));
    std::vector<TFakeHandling> handlings;
    for (const CFakeDatagram& datagram : mHost.GetReceived(0))
    {
        handlings.push_back(datagram.handling);
    }
    EXPECT_EQ((std::vector<TFakeHandling>{FAKE_DROPPED, FAKE_DROPPED, FAKE_ANSWERED, FAKE_DROPPED, FAKE_ANSWERED}),
              handlings);

    // A muted unit records but neither applies nor answers; the next reply proves none came before it.
    mHost.ChangeUnit(0, [](CFakeUnitState& s) { s.mute = true; });
    mPeer.Send("127.0.0.2", PortOf(0), Z("slablMuted"));
    mPeer.Send("127.0.0.2", PortOf(0), Z("glabl"));
    // Waiting for the glabl record implies the earlier slabl was handled too; unmuting then lets
    // the next query prove the label was not changed.
    ASSERT_TRUE(mHost.WaitForReceived(0, "glabl", 1, kDeadlineMs));
    mHost.ChangeUnit(0, [](CFakeUnitState& s) { s.mute = false; });
    EXPECT_EQ(Z("glablFake unit 1"), AskUnit(0, "glabl"));
    EXPECT_EQ(FAKE_MUTED, mHost.GetReceived(0, "slabl").at(0).handling);
}

TEST_F(FakeUnitHostTest, RebootSilenceAfterUpgrade)
{
    // After fupgr the unit keeps quiet for 60 seconds, longer than any wait in the test.
    mHost.ChangeUnit(0, [](CFakeUnitState& s) { s.rebootSilenceMs = 60000; });
    mPeer.Send("127.0.0.2", PortOf(0), Z("fupgr"));
    mPeer.Send("127.0.0.2", PortOf(0), Z("glabl"));
    ASSERT_TRUE(mHost.WaitForReceived(0, "glabl", 1, kDeadlineMs));
    EXPECT_EQ(FAKE_MUTED, mHost.GetReceived(0, "glabl").at(0).handling);
    // The first identify answer coming from unit 1 shows unit 0 stayed silent to discovery as
    // well.
    EXPECT_EQ("127.0.0.3", FirstIdentifyAnswer());
    // The upgrade is counted although the unit then goes silent.
    EXPECT_EQ(1u, mHost.GetUnit(0).upgradeCount);
}

TEST_F(FakeUnitHostTest, SilenceAfterTheFirstCommandOfAWord)
{
    // Silence only starts once a glabl has been answered, and lasts 60 seconds.
    mHost.ChangeUnit(0, [](CFakeUnitState& s) {
        s.silentAfterWord = "glabl";
        s.silentAfterWordMs = 60000;
    });
    // Other words leave it talking; the word itself is still answered, then nothing is.
    EXPECT_EQ(Z("gpser1001"), AskUnit(0, "gpser"));
    EXPECT_EQ(Z("glablFake unit 1"), AskUnit(0, "glabl"));
    mPeer.Send("127.0.0.2", PortOf(0), Z("gpser"));
    ASSERT_TRUE(mHost.WaitForReceived(0, "gpser", 2, kDeadlineMs));
    // The second gpser, sent after the glabl, is muted.
    EXPECT_EQ(FAKE_MUTED, mHost.GetReceived(0, "gpser").at(1).handling);
    EXPECT_EQ("127.0.0.3", FirstIdentifyAnswer());
}

TEST_F(FakeUnitHostTest, NewIpAddressMovesTheUnit)
{
    // sipad moves unit 0 to a new address; the host rebinds the unit's socket, so the test waits
    // until the bound address reports the change.
    mPeer.Send("127.0.0.2", PortOf(0), Z("sipad127.0.0.12"));
    ASSERT_TRUE(mHost.WaitFor([&] { return mHost.GetBoundIp(0) == CFakeAddress::FromText("127.0.0.12"); },
                              kDeadlineMs));
    // The port is kept across the move.
    EXPECT_EQ(Z("glablFake unit 1"), mPeer.Ask("127.0.0.12", PortOf(0), "glabl"));

    // An address that cannot be bound is kept and announced, but the socket stays where it was.
    EXPECT_FALSE(mHost.ChangeUnit(0, [](CFakeUnitState& s) { s.ip = CFakeAddress::FromText("192.0.2.1"); }));
    EXPECT_EQ(CFakeAddress::FromText("127.0.0.12"), mHost.GetBoundIp(0));
    EXPECT_EQ(Z("gpser1001"), mPeer.Ask("127.0.0.12", PortOf(0), "gpser"));
}

TEST_F(FakeUnitHostTest, UnaskedDatagramsGoToTheLastSender)
{
    // Before unit 0 has received anything it has no last sender, so nothing is sent.
    EXPECT_FALSE(mHost.SendToLastSender(0, "gscla3 Scene"));
    EXPECT_EQ(Z("gtoem0"), AskUnit(0, "gtoem"));
    ASSERT_TRUE(mHost.SendToLastSender(0, "gscla3 Scene"));
    std::string bytes, fromIp;
    uint16_t fromPort = 0;
    ASSERT_TRUE(mPeer.Receive(bytes, fromIp, fromPort));
    // The text goes out exactly as given, with no 0 byte added.
    EXPECT_EQ("gscla3 Scene", bytes);
    EXPECT_EQ("127.0.0.2", fromIp);
    // SendFromUnit takes an explicit destination, and the datagram comes from unit 1's address.
    ASSERT_TRUE(mHost.SendFromUnit(1, "x", "127.0.0.1", mPeer.Port()));
    ASSERT_TRUE(mPeer.Receive(bytes, fromIp, fromPort));
    EXPECT_EQ("127.0.0.3", fromIp);
}

TEST_F(FakeUnitHostTest, StopsRestartsAndKeepsItsUnits)
{
    // The label is set before Stop so the restart can show that unit state survives.
    mPeer.Send("127.0.0.2", PortOf(0), Z("slablKept"));
    ASSERT_TRUE(mHost.WaitForReceived(0, "slabl", 1, kDeadlineMs));
    uint16_t port = PortOf(0);
    mHost.Stop();
    EXPECT_FALSE(mHost.IsRunning());
    // A stopped host reports port 0 as bound, while the unit keeps its configured port for the
    // restart.
    EXPECT_EQ(0u, mHost.GetBoundPort(0));
    // A second Stop on a stopped host is harmless; a second Start on a running one fails.
    mHost.Stop();
    ASSERT_TRUE(mHost.Start("127.0.0.1", 0)) << mHost.GetLastError();
    EXPECT_FALSE(mHost.Start("127.0.0.1", 0));
    EXPECT_EQ(port, PortOf(0));
    EXPECT_EQ(Z("glablKept"), AskUnit(0, "glabl"));

    // A unit added while running is bound at once; a taken address and port are refused.
    int added = mHost.AddUnit("127.0.0.4");
    // A unit added while running takes the next index, 2, and is answered at once.
    ASSERT_EQ(2, added);
    EXPECT_EQ(Z("glablFake unit 3"), AskUnit(2, "glabl"));
    EXPECT_EQ(-1, mHost.AddUnit("127.0.0.2", port));
    EXPECT_EQ(-1, mHost.AddUnit("127.0.0.300"));
    EXPECT_EQ(3u, mHost.GetUnitCount());
}

TEST(FakeUnitHostStartTest, FailsCleanlyAndWaitsTimeOut)
{
    // The second host asks for the exact address and port the first host's unit is bound to, so
    // its Start must fail and leave an error text.
    CFakeUnitHost first;
    first.AddUnit("127.0.0.2");
    ASSERT_TRUE(first.Start("127.0.0.1", 0));
    CFakeUnitHost second;
    second.AddUnit("127.0.0.2", first.GetUnit(0).port);
    EXPECT_FALSE(second.Start("127.0.0.1", 0));
    EXPECT_FALSE(second.GetLastError().empty());
    EXPECT_FALSE(second.IsRunning());
    // An unparsable discovery address also fails Start.
    EXPECT_FALSE(second.Start("not an address", 0));
    // With a 10 ms deadline both waits give up and return false.
    EXPECT_FALSE(first.WaitFor([] { return false; }, 10));
    EXPECT_FALSE(first.WaitForReceived(0, "glabl", 1, 10));
}

TEST(FakeUnitHostManyTest, HundredsOfUnitsAnswerOneIdentify)
{
    const size_t kUnits = 300;
    // Each unit has its own bound address and port, so 300 units and the discovery socket need
    // more descriptors than a low default limit may allow.
    CFakeUnitHost::RaiseFileLimit();
    CFakeUnitHost host;
    for (size_t i = 0; i < kUnits; ++i)
    {
        std::string ip = "127.0." + std::to_string(10 + i / 200) + "." + std::to_string(1 + i % 200);
        ASSERT_EQ(static_cast<int>(i), host.AddUnit(ip));
    }
    ASSERT_TRUE(host.Start("127.0.0.1", 0)) << host.GetLastError();
    CTestPeer peer;
    peer.Send("127.0.0.1", host.GetDiscoveryPort(), "kelmar_identify");
    // The identify request is recorded after every reply was sent; the kernel may still be
    // delivering some of them to the peer's socket (it defers that work on a busy machine), so
    // the peer reads until every unit is heard or none has come within the deadline.
    ASSERT_TRUE(host.WaitFor([&] { return host.GetIdentifyCount() == 1; }, kDeadlineMs));
    std::set<std::string> senders;
    std::string bytes, fromIp;
    uint16_t fromPort = 0;
    // The loop ends once all 300 senders are heard or when one receive finds nothing within
    // kDeadlineMs.
    while (senders.size() < kUnits && peer.Receive(bytes, fromIp, fromPort))
    {
        EXPECT_NE(std::string::npos, bytes.find("<ip>" + fromIp + "</ip>"));
        senders.insert(fromIp);
    }
    // A full receive buffer may drop replies on loopback; most must arrive, each from its own unit.
    EXPECT_GT(senders.size(), kUnits / 2);
    // The last unit is asked directly to show it is bound and answering.
    EXPECT_EQ(Z("glablFake unit 300"), peer.Ask("127.0.11.100", host.GetUnit(kUnits - 1).port, "glabl"));
}
