// The firmware upgrade of a unit against a fake unit on loopback: the exact datagrams, the state
// machine, lost datagrams with their resends and time-outs, and the file checks.
#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "EngineProbe.h"
#include "engine/Vind.h"
#include "engine/VindTestSupport.h"
#include "shared/foundation/SteadyClock.h"
#include "support/TempDir.h"
#include "tools/fakeunit/FakeAddress.h"
#include "tools/fakeunit/FakeUnitHost.h"

namespace fs = boost::filesystem;

namespace
{
const char* const kUnitIp = "127.0.0.2";

std::string Datagram(const std::string& command)
{
    return command + std::string(1, '\0');
}

std::string LittleEndian(std::uint32_t value, unsigned bytes)
{
    std::string out;
    for (unsigned i = 0; i < bytes; ++i)
    {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return out;
}

// The datagrams of an upload of `image`, from the first chunk to the upgrade command.
std::vector<std::string> UploadDatagrams(const std::string& image)
{
    std::vector<std::string> datagrams;
    std::uint32_t sum = 0;
    for (unsigned char c : image)
    {
        sum += c;
    }
    for (std::size_t offset = 0, index = 1; offset < image.size(); offset += 1000, ++index)
    {
        const std::string data = image.substr(offset, 1000);
        datagrams.push_back(Datagram("fupld" + LittleEndian(static_cast<std::uint32_t>(index), 2)
                                     + LittleEndian(static_cast<std::uint32_t>(data.size()), 2) + data));
    }
    datagrams.push_back(Datagram("fveri" + LittleEndian(sum, 4)));
    datagrams.push_back(Datagram("fupgr"));
    return datagrams;
}

std::string Pattern(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
    {
        bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    }
    return bytes;
}

bool IsStepWord(const std::string& word)
{
    return word == "fprep" || word == "fupld" || word == "fveri" || word == "fupgr";
}

class VindUploadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(mHost.AddUnit(kUnitIp), 0) << mHost.GetLastError();
        ASSERT_TRUE(mHost.Start("127.0.0.1", 0)) << mHost.GetLastError();
        mAddress = CIpAddress(CFakeAddress::FromText(kUnitIp), mHost.GetBoundPort(0));
        mUnit = std::make_unique<CVind>(nullptr, mAddress);
    }

    void TearDown() override
    {
        mUnit.reset();
        mHost.Stop();
    }

    std::string WriteFirmware(const std::string& name, const std::string& bytes)
    {
        const std::string path = mFolder / name;
        std::ofstream file(path, std::ios::binary);
        file << bytes;
        return path;
    }

    void Request(const std::string& path)
    {
        mUnit->Receive(MakeUnitRequest(TMessageId::ccUpgradeFirmware, CArgument(path)));
    }

    // The upgrade's datagrams that the fake unit received (lost ones included), in order.
    std::vector<std::string> Steps() const
    {
        std::vector<std::string> steps;
        for (const CFakeDatagram& datagram : mHost.GetReceived(0))
        {
            if (IsStepWord(datagram.GetWord()))
            {
                steps.push_back(datagram.bytes);
            }
        }
        return steps;
    }

    size_t CountLost() const
    {
        size_t lost = 0;
        for (const CFakeDatagram& datagram : mHost.GetReceived(0))
        {
            if (IsStepWord(datagram.GetWord())
                && (datagram.handling == FAKE_DROPPED || datagram.handling == FAKE_REPLY_DROPPED))
            {
                ++lost;
            }
        }
        return lost;
    }

    std::int64_t Now() const { return GetSteadyMilliseconds() + mOffsetMs; }

    // Plays the engine thread: polls the unit on a clock that follows real time. Each step that
    // the fake unit lost moves the clock on by the resend time, once it has been noted, so the
    // resend follows at once instead of a second later.
    bool PollUntil(const std::function<bool()>& condition, int timeoutMs = 20000)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;)
        {
            mUnit->PollAt(0.025f, Now());
            const size_t lost = CountLost();
            if (lost > mLossesSeen)
            {
                mLossesSeen = lost;
                mOffsetMs += CVind::kStepResendMs;
                mUnit->PollAt(0.025f, Now());
            }
            if (condition())
            {
                return true;
            }
            if (std::chrono::steady_clock::now() > deadline)
            {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    bool PollUntilState(TUpgradeState state, int timeoutMs = 20000)
    {
        return PollUntil([this, state]() { return mUnit->GetUpgradeState() == state; }, timeoutMs);
    }

    CTestLogger mLogger;  // before the host and the unit, so it outlives both
    CTempDir mFolder;
    CFakeUnitHost mHost;
    CIpAddress mAddress;
    std::unique_ptr<CVind> mUnit;
    std::int64_t mOffsetMs = 0;
    size_t mLossesSeen = 0;
};
}

TEST_F(VindUploadTest, UploadSendsTheExactChunksVerifyAndUpgrade)
{
    struct Case
    {
        const char* name;
        std::string image;
    };
    const Case cases[] = {
        {"2500.bin", Pattern(2500)},  // chunks of 1000, 1000 and 500 bytes
        {"3000.bin", Pattern(3000)},  // three full chunks, no empty fourth
        {"1.bin", std::string(1, '\x42')},
        {"sum.bin", std::string("\x01\xff\x10", 3)},  // byte sum 0x110
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mUnit = std::make_unique<CVind>(nullptr, mAddress);
        mHost.ClearReceived();
        const size_t verifying = mLogger.Find("Vind", "uploading -> verifying").size();
        const std::string path = WriteFirmware(c.name, c.image);
        Request(path);
        ASSERT_TRUE(PollUntilState(UPGRADE_REBOOTING));
        ASSERT_TRUE(mHost.WaitForReceived(0, "fupgr", 1, 10000));

        // The fake unit prepares in two steps (0.5, then 1): two questions, then the upload.
        std::vector<std::string> expected = {Datagram("fprep"), Datagram("fprep")};
        const std::vector<std::string> upload = UploadDatagrams(c.image);
        expected.insert(expected.end(), upload.begin(), upload.end());
        EXPECT_EQ(Steps(), expected);

        const CFakeUnitState state = mHost.GetUnit(0);
        std::string stored;
        EXPECT_TRUE(state.GetImage(stored));
        EXPECT_EQ(stored, c.image);
        EXPECT_TRUE(state.lastVerdict);
        EXPECT_EQ(mUnit->GetProgress(), 0.0f);
        EXPECT_EQ(mLogger.Find("Vind", "started: \"" + path + "\", " + std::to_string(c.image.size()) + " bytes").size(),
                  1u);
        EXPECT_EQ(mLogger.Find("Vind", "uploading -> verifying").size(), verifying + 1);
        EXPECT_EQ(mLogger.Find("Vind", "done: the unit accepted \"" + path + "\"").size(), 1u);
    }
    EXPECT_EQ(UploadDatagrams(std::string("\x01\xff\x10", 3))[1], Datagram(std::string("fveri\x10\x01\x00\x00", 9)));
}

TEST_F(VindUploadTest, RepliesCountOnlyInTheirState)
{
    mHost.ChangeUnit(0, [](CFakeUnitState& state) { state.mute = true; });
    const std::string path = WriteFirmware("fw.bin", Pattern(2500));
    // Replies nobody asked for: nothing starts, "fupgr" is never sent.
    for (const char* reply : {"fveri1", "fprep0.5", "fupld1", "fveri"})
    {
        mUnit->ParseReply(reply);
    }
    EXPECT_EQ(mUnit->GetUpgradeState(), UPGRADE_IDLE);

    Request(path);
    ASSERT_TRUE(mHost.WaitForReceived(0, "fprep", 1, 10000));
    EXPECT_EQ(mUnit->GetUpgradeState(), UPGRADE_IDLE);
    mUnit->ParseReply("fveri1");
    EXPECT_EQ(mUnit->GetUpgradeState(), UPGRADE_IDLE);
    mUnit->ParseReply("fprep0.3");
    EXPECT_EQ(mUnit->GetUpgradeState(), UPGRADE_PREPARING);
    EXPECT_FLOAT_EQ(mUnit->GetProgress(), 0.3f);
    mUnit->ParseReply("fprep1.2");
    EXPECT_FLOAT_EQ(mUnit->GetProgress(), 1.0f);

    // Half a second after the last question the upload starts.
    const std::int64_t start = 1000000;
    mUnit->PollAt(0.025f, start);
    EXPECT_EQ(mUnit->GetUpgradeState(), UPGRADE_PREPARING);
    mUnit->PollAt(0.025f, start + CVind::kPrepareAskPeriodMs);
    EXPECT_EQ(mUnit->GetUpgradeState(), UPGRADE_UPLOADING);
    EXPECT_EQ(mUnit->GetProgress(), 0.0f);
    ASSERT_TRUE(mHost.WaitForReceived(0, "fupld", 1, 10000));

    // Another index than the awaited one sends nothing and recomputes the progress.
    mUnit->ParseReply("fupld2");
    EXPECT_FLOAT_EQ(mUnit->GetProgress(), 0.4f);
    mUnit->ParseReply("fupld1");
    EXPECT_FLOAT_EQ(mUnit->GetProgress(), 0.8f);
    mUnit->ParseReply("fupld0x2");  // "%i" reads hexadecimal too
    EXPECT_FLOAT_EQ(mUnit->GetProgress(), 1.0f);
    mUnit->ParseReply("fprep0.5");
    mUnit->ParseReply("fveri1");
    EXPECT_EQ(mUnit->GetUpgradeState(), UPGRADE_UPLOADING);
    mUnit->ParseReply("fupld3");
    EXPECT_EQ(mUnit->GetUpgradeState(), UPGRADE_VERIFYING);
    ASSERT_TRUE(mHost.WaitForReceived(0, "fveri", 1, 10000));
    mUnit->ParseReply("fupld3");
    EXPECT_EQ(mUnit->GetUpgradeState(), UPGRADE_VERIFYING);

    // Five characters: the byte sum was refused.
    mUnit->ParseReply("fveri");
    EXPECT_EQ(mUnit->GetUpgradeState(), UPGRADE_BAD_CHECKSUM);
    mUnit->ParseReply("fveri1");
    EXPECT_EQ(mUnit->GetUpgradeState(), UPGRADE_BAD_CHECKSUM);
    EXPECT_EQ(mLogger.Find("Vind", "refused the byte sum").size(), 1u);

    // A new request starts over.
    Request(path);
    EXPECT_EQ(mUnit->GetUpgradeState(), UPGRADE_IDLE);
    ASSERT_TRUE(mHost.WaitForReceived(0, "fprep", 2, 10000));

    std::vector<std::string> words;
    for (const CFakeDatagram& datagram : mHost.GetReceived(0))
    {
        if (IsStepWord(datagram.GetWord()))
        {
            words.push_back(datagram.GetWord() + (datagram.GetWord() == "fupld" ? std::to_string(datagram.bytes[5]) : ""));
        }
    }
    EXPECT_EQ(words, (std::vector<std::string>{"fprep", "fupld1", "fupld2", "fupld3", "fveri", "fprep"}));
}

TEST_F(VindUploadTest, LostDatagramsAreSentAgainAndTheUploadSucceeds)
{
    mHost.ChangeUnit(0, [](CFakeUnitState& state) {
        state.dropRules["fprep"].dropFirst = 1;  // the first question never arrives
        state.dropRules["fupld"].dropEvery = 2;  // every second chunk datagram is lost
        state.dropRules["fveri"].dropFirst = 1;  // the first verdict is lost on its way back
        state.dropRules["fveri"].replyOnly = true;
    });
    const std::string image = Pattern(4500);
    const std::string path = WriteFirmware("fw.bin", image);
    Request(path);
    ASSERT_TRUE(PollUntilState(UPGRADE_REBOOTING));
    ASSERT_TRUE(mHost.WaitForReceived(0, "fupgr", 1, 10000));

    std::string stored;
    EXPECT_TRUE(mHost.GetUnit(0).GetImage(stored));
    EXPECT_EQ(stored, image);
    EXPECT_EQ(mHost.CountReceived(0, "fupgr"), 1u);
    EXPECT_EQ(mHost.CountReceived(0, "fveri"), 2u);
    // Five chunks; datagrams 2, 4, 6, 8 lost: each chunk but the first needs a second try.
    EXPECT_EQ(mHost.CountReceived(0, "fupld"), 9u);
    EXPECT_EQ(mLogger.Find("Vind", "no answer to \"fupld\", sent again (1 of 5)").size(), 4u);
    EXPECT_EQ(mLogger.Find("Vind", "no answer to \"fprep\", sent again (1 of 5)").size(), 1u);
    EXPECT_EQ(mLogger.Find("Vind", "no answer to \"fveri\", sent again (1 of 5)").size(), 1u);
}

TEST_F(VindUploadTest, AStepWithoutAnswerEndsInTimeOutAndANewRequestStartsOver)
{
    struct Case
    {
        const char* word;
    };
    // The preparation, a chunk and the verification in turn never get an answer.
    const Case cases[] = {{"fprep"}, {"fupld"}, {"fveri"}};
    const std::string path = WriteFirmware("fw.bin", Pattern(1500));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.word);
        mUnit = std::make_unique<CVind>(nullptr, mAddress);
        mHost.ClearReceived();
        mLossesSeen = 0;
        mHost.ChangeUnit(0, [&c](CFakeUnitState& state) {
            state.dropRules.clear();
            state.dropRules[c.word].dropFirst = 1000;
        });
        Request(path);
        ASSERT_TRUE(PollUntilState(UPGRADE_TIMEOUT));
        // The first try and five more, all alike.
        const std::vector<CFakeDatagram> tries = mHost.GetReceived(0, c.word);
        ASSERT_EQ(tries.size(), 1u + CVind::kMaxStepResends);
        for (const CFakeDatagram& again : tries)
        {
            EXPECT_EQ(again.bytes, tries.front().bytes);
        }
        EXPECT_EQ(mLogger.Find("Vind", std::string("failed: no answer to \"") + c.word + "\" after 5 resends").size(),
                  1u);
        PollUntil([]() { return false; }, 50);
        EXPECT_EQ(mHost.GetReceived(0, c.word).size(), 1u + CVind::kMaxStepResends) << "nothing after the time-out";

        mHost.ChangeUnit(0, [](CFakeUnitState& state) { state.dropRules.clear(); });
        Request(path);
        EXPECT_NE(mUnit->GetUpgradeState(), UPGRADE_TIMEOUT);
        ASSERT_TRUE(PollUntilState(UPGRADE_REBOOTING));
        std::string stored;
        EXPECT_TRUE(mHost.GetUnit(0).GetImage(stored));
        EXPECT_EQ(stored, Pattern(1500));
    }
}

TEST_F(VindUploadTest, AFileThatCannotBeUploadedSendsNothing)
{
    const std::string empty = WriteFirmware("empty.bin", "");
    const std::string tooLarge = mFolder / "large.bin";
    const std::string largest = mFolder / "largest.bin";
    WriteFirmware("large.bin", "");
    WriteFirmware("largest.bin", "");
    // Sparse files: 65,535 chunks of 1000 bytes are the most a 16-bit index can count.
    fs::resize_file(tooLarge, 65535000u + 1u);
    fs::resize_file(largest, 65535000u);
    struct Case
    {
        std::string path;
        const char* cause;
    };
    const Case cases[] = {
        {mFolder / "missing.bin", "cannot be opened: No such file or directory"},
        {mFolder.Path(), "is not a file"},
        {empty, "is empty"},
        {tooLarge, "is too large: 65535001 bytes need more than 65535 chunks of 1000 bytes"},
    };
    for (const Case& c : cases)
    {
        Request(c.path);
        EXPECT_EQ(mLogger.Find("Vind", "not started: \"" + c.path + "\" " + c.cause).size(), 1u) << c.path;
    }
    PollUntil([]() { return false; }, 100);
    EXPECT_EQ(mHost.CountReceived(0, "fprep"), 0u);
    EXPECT_EQ(mUnit->GetUpgradeState(), UPGRADE_IDLE);

    Request(largest);
    ASSERT_TRUE(mHost.WaitForReceived(0, "fprep", 1, 10000));
    // A request while the upgrade runs is refused.
    ASSERT_TRUE(PollUntilState(UPGRADE_PREPARING));
    Request(largest);
    EXPECT_EQ(mLogger.Find("Vind", "not started with \"" + largest + "\": the unit is preparing").size(), 1u);
}

TEST(VindUploadEngineTest, ARefusedFileAsksForTheFailureSound)
{
    CFakeUnitHost host;
    ASSERT_EQ(host.AddUnit(kUnitIp), 0) << host.GetLastError();
    ASSERT_TRUE(host.Start("127.0.0.1", 0)) << host.GetLastError();
    CProbeReceiver receiver;
    {
        CEngine engine(MakeLoopbackSettings(0x7F000001, host.GetDiscoveryPort()));
        engine.SetProxy(&receiver);
        ASSERT_TRUE(PumpUntil(engine, [&]() {
            SendRequest(engine, MakeRequest(TModuleId::VindManager, TMessageId::GetCount));
            const std::vector<CMessage> counts = receiver.GetReplies(TModuleId::VindManager, TMessageId::GetCount);
            return !counts.empty() && counts.back().GetArgument1().GetUnsigned() == 1u;
        }));
        CMessage request = MakeRequest(TModuleId::Vind, TMessageId::ccUpgradeFirmware, 0);
        request.SetArgument1(CArgument(std::string("/nonexistent/firmware.bin")));
        SendRequest(engine, request);
        EXPECT_TRUE(PumpUntil(engine, [&]() {
            return !receiver.GetReplies(TModuleId::Engine, TMessageId::ccBeepFailure).empty();
        }));
    }
    EXPECT_EQ(host.CountReceived(0, "fprep"), 0u);
}
