// The firmware upgrade of a unit against a fake unit on loopback: the exact datagrams, the state
// machine, lost datagrams with their resends and time-outs, and the file checks.
#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <array>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "EngineProbe.h"
#include "engine/Engine.h"
#include "engine/ResendTimer.h"
#include "engine/Vind.h"
#include "engine/VindTestSupport.h"
#include "support/TempDir.h"
#include "tools/fakeunit/FakeAddress.h"
#include "tools/fakeunit/FakeUnitHost.h"

namespace fs = boost::filesystem;

namespace
{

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

std::string UploadImage(std::size_t size)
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

// The unit's clock is the test's and stands still unless the test moves it: while the unit
// prepares and no question is open, each simulated engine step moves it on, so the half-second
// questions follow; while
// chunks go out it stands, so no answer is ever late; a step that the fake unit lost moves it on
// by the resend time, once the loss has been seen, so the resend follows at once.
class VindUploadTest : public VindFixture
{
protected:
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
            // "fupgr" waits for no answer and is never sent again.
            if (IsStepWord(datagram.GetWord()) && datagram.GetWord() != "fupgr"
                && (datagram.handling == FAKE_DROPPED || datagram.handling == FAKE_REPLY_DROPPED))
            {
                ++lost;
            }
        }
        return lost;
    }

    // Plays the engine thread on the test's clock (see the class comment).
    bool PollUntil(const std::function<bool()>& condition, int timeoutMs = 20000)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;)
        {
            // Only between the questions, never while an answer is on its way.
            if (mUnit->GetUpgradeState() == UPGRADE_PREPARING && !mUnit->IsStepPending())
            {
                mClock.Advance(25);
            }
            mUnit->Poll(0.025f);
            const size_t lost = CountLost();
            if (mHandleLosses && lost > mLossesSeen)
            {
                mLossesSeen = lost;
                mClock.Advance(mUnit->GetResendTimeoutMs());
                mUnit->Poll(0.025f);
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

    CTempDir mFolder;
    size_t mLossesSeen = 0;
    bool mHandleLosses = true;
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
        {"2500.bin", UploadImage(2500)},  // chunks of 1000, 1000 and 500 bytes
        {"3000.bin", UploadImage(3000)},  // three full chunks, no empty fourth
        {"1.bin", std::string(1, '\x42')},
        {"sum.bin", std::string("\x01\xff\x10", 3)},  // byte sum 0x110
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MakeUnit();
        ClearReceived();
        const size_t verifying = mLog.Find("Vind", "uploading -> verifying").size();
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
        EXPECT_EQ(mLog.Find("Vind", "started: \"" + path + "\", " + std::to_string(c.image.size()) + " bytes").size(),
                  1u);
        EXPECT_EQ(mLog.Find("Vind", "uploading -> verifying").size(), verifying + 1);
        EXPECT_EQ(mLog.Find("Vind", "done: the unit accepted \"" + path + "\"").size(), 1u);
    }
    EXPECT_EQ(UploadDatagrams(std::string("\x01\xff\x10", 3))[1], Datagram(std::string("fveri\x10\x01\x00\x00", 9)));
}

TEST_F(VindUploadTest, RepliesCountOnlyInTheirState)
{
    mHost.ChangeUnit(0, [](CFakeUnitState& state) { state.mute = true; });
    const std::string path = WriteFirmware("fw.bin", UploadImage(2500));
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
    // A share that is no number, infinite or negative changes nothing.
    for (const char* reply : {"fprepnan", "fprepinf", "fprep-inf", "fprep-0.5", "fprep1e40"})
    {
        mUnit->ParseReply(reply);
        EXPECT_FLOAT_EQ(mUnit->GetProgress(), 0.3f) << reply;
    }
    mUnit->ParseReply("fprep1.2");
    EXPECT_FLOAT_EQ(mUnit->GetProgress(), 1.0f);

    // Half a second after the last question the upload starts.
    mClock.Advance(CVind::kPrepareAskPeriodMs - 1);
    mUnit->Poll(0.025f);
    EXPECT_EQ(mUnit->GetUpgradeState(), UPGRADE_PREPARING);
    mClock.Advance(1);
    mUnit->Poll(0.025f);
    EXPECT_EQ(mUnit->GetUpgradeState(), UPGRADE_UPLOADING);
    EXPECT_EQ(mUnit->GetProgress(), 0.0f);
    ASSERT_TRUE(mHost.WaitForReceived(0, "fupld", 1, 10000));

    // Another index than the awaited one sends nothing and recomputes the progress.
    mUnit->ParseReply("fupld2");
    EXPECT_FLOAT_EQ(mUnit->GetProgress(), 0.4f);
    mUnit->ParseReply("fupld1");
    EXPECT_FLOAT_EQ(mUnit->GetProgress(), 0.8f);
    ASSERT_TRUE(mHost.WaitForReceived(0, "fupld", 2, 10000));
    mUnit->ParseReply("fupld0x2");  // "%i" reads hexadecimal too
    EXPECT_FLOAT_EQ(mUnit->GetProgress(), 1.0f);
    ASSERT_TRUE(mHost.WaitForReceived(0, "fupld", 3, 10000));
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
    EXPECT_EQ(mLog.Find("Vind", "refused the byte sum").size(), 1u);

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
    const std::string image = UploadImage(4500);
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
    EXPECT_EQ(mLog.Find("Vind", "no answer to \"fupld\", sent again").size(), 4u);
    EXPECT_EQ(mLog.Find("Vind", "no answer to \"fprep\", sent again").size(), 1u);
    EXPECT_EQ(mLog.Find("Vind", "no answer to \"fveri\", sent again").size(), 1u);
}

TEST_F(VindUploadTest, AStepWithoutAnswerEndsInTimeOutAndANewRequestStartsOver)
{
    struct Case
    {
        const char* word;
    };
    // The preparation, a chunk and the verification in turn never get an answer.
    const Case cases[] = {{"fprep"}, {"fupld"}, {"fveri"}};
    const std::string path = WriteFirmware("fw.bin", UploadImage(1500));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.word);
        MakeUnit();
        ClearReceived();
        mLossesSeen = 0;
        mHost.ChangeUnit(0, [&c](CFakeUnitState& state) {
            state.dropRules.clear();
            state.dropRules[c.word].dropFirst = 1000;
        });
        Request(path);
        std::int64_t firstTryMs = -1;
        ASSERT_TRUE(PollUntil([&]() {
            if (firstTryMs < 0 && mHost.CountReceived(0, c.word) > 0)
            {
                firstTryMs = mClock.Get();
            }
            return mUnit->GetUpgradeState() == UPGRADE_TIMEOUT;
        }));
        // Tried again and again, all alike, for the give-up time and not much longer.
        EXPECT_GE(mClock.Get() - firstTryMs, CVind::kStepGiveUpMs - CResendTimer::kMaxTimeoutMs);
        EXPECT_LT(mClock.Get() - firstTryMs, CVind::kStepGiveUpMs + CResendTimer::kMaxTimeoutMs);
        const std::vector<CFakeDatagram> tries = mHost.GetReceived(0, c.word);
        ASSERT_GE(tries.size(), 5u);
        for (const CFakeDatagram& again : tries)
        {
            EXPECT_EQ(again.bytes, tries.front().bytes);
        }
        EXPECT_EQ(mLog.Find("Vind", std::string("failed: no answer to \"") + c.word + "\" within 5000 ms").size(), 1u);
        mClock.Advance(CVind::kStepGiveUpMs);
        PollUntil([]() { return false; }, 50);
        EXPECT_EQ(mHost.GetReceived(0, c.word).size(), tries.size()) << "nothing after the time-out";

        mHost.ChangeUnit(0, [](CFakeUnitState& state) { state.dropRules.clear(); });
        Request(path);
        EXPECT_NE(mUnit->GetUpgradeState(), UPGRADE_TIMEOUT);
        ASSERT_TRUE(PollUntilState(UPGRADE_REBOOTING));
        std::string stored;
        EXPECT_TRUE(mHost.GetUnit(0).GetImage(stored));
        EXPECT_EQ(stored, UploadImage(1500));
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
        EXPECT_EQ(mLog.Find("Vind", "not started: \"" + c.path + "\" " + c.cause).size(), 1u) << c.path;
    }
    PollUntil([]() { return false; }, 100);
    EXPECT_EQ(mHost.CountReceived(0, "fprep"), 0u);
    EXPECT_EQ(mUnit->GetUpgradeState(), UPGRADE_IDLE);

    Request(largest);
    ASSERT_TRUE(mHost.WaitForReceived(0, "fprep", 1, 10000));
    // A request while the upgrade runs is refused.
    ASSERT_TRUE(PollUntilState(UPGRADE_PREPARING));
    Request(largest);
    EXPECT_EQ(mLog.Find("Vind", "not started with \"" + largest + "\": the unit is preparing").size(), 1u);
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
        ASSERT_TRUE(PumpUntil(engine, [&]() {
            return !receiver.GetReplies(TModuleId::Engine, TMessageId::ccBeepFailure).empty();
        }));
        // The reason goes with it, for the screen.
        EXPECT_EQ(receiver.GetReplies(TModuleId::Engine, TMessageId::ccBeepFailure).front().GetArgument1().GetString(),
                  "Upgrade refused: the file cannot be opened: No such file or directory\n"
                  "/nonexistent/firmware.bin");
        EXPECT_EQ(host.CountReceived(0, "fprep"), 0u);

        // A second request while an upgrade runs is refused, and the screen is told why.
        CTempDir folder;
        const std::string path = folder / "fw.bin";
        std::ofstream(path, std::ios::binary) << UploadImage(2500);
        request.SetArgument1(CArgument(path));
        SendRequest(engine, request);
        ASSERT_TRUE(PumpUntil(engine, [&]() { return host.CountReceived(0, "fprep") > 0; }));
        SendRequest(engine, request);
        ASSERT_TRUE(PumpUntil(engine, [&]() {
            return receiver.GetReplies(TModuleId::Engine, TMessageId::ccBeepFailure).size() >= 2;
        }));
        const std::string reason =
            receiver.GetReplies(TModuleId::Engine, TMessageId::ccBeepFailure).back().GetArgument1().GetString();
        EXPECT_EQ(0u, reason.find("Upgrade refused: an upgrade of this unit is running\n")) << reason;
    }
}

TEST_F(VindUploadTest, ALostStepIsSentAgainAfterTheAdaptiveResendTime)
{
    // Before any answer the resend time is the ceiling.
    EXPECT_EQ(mUnit->GetResendTimeoutMs(), CResendTimer::kMaxTimeoutMs);
    mHost.ChangeUnit(0, [](CFakeUnitState& state) { state.dropRules["fupld"].dropEvery = 2; });
    const std::string image = UploadImage(2500);
    Request(WriteFirmware("fw.bin", image));
    mHandleLosses = false;
    ASSERT_TRUE(PollUntil([this]() { return mHost.CountReceived(0, "fupld") >= 2; }));
    ASSERT_TRUE(WaitUntil([this]() { return mUnit->GetQueuedCount() == 0; }));
    // Every answer so far came at once on the standing clock: the floor.
    EXPECT_EQ(mUnit->GetResendTimeoutMs(), CResendTimer::kMinTimeoutMs);
    // Chunk 2 was lost: it goes out again when the resend time has passed, not before.
    mClock.Advance(CResendTimer::kMinTimeoutMs - 1);
    mUnit->Poll(0.025f);
    std::this_thread::sleep_for(std::chrono::milliseconds(3 * CVind::kReceiveWaitMs));
    EXPECT_EQ(mHost.CountReceived(0, "fupld"), 2u);
    mClock.Advance(1);
    mUnit->Poll(0.025f);
    ASSERT_TRUE(mHost.WaitForReceived(0, "fupld", 3, 10000));
    // Every answer on the standing clock came at once: the time stays at the floor.
    mLossesSeen = 1;  // the loss of chunk 2, handled above
    mHandleLosses = true;
    ASSERT_TRUE(PollUntilState(UPGRADE_REBOOTING));
    EXPECT_EQ(mUnit->GetResendTimeoutMs(), CResendTimer::kMinTimeoutMs);
    std::string stored;
    EXPECT_TRUE(mHost.GetUnit(0).GetImage(stored));
    EXPECT_EQ(stored, image);
    // Chunks 2 and 3 were lost once each.
    EXPECT_EQ(mLog.Find("Vind", "no answer to \"fupld\", sent again").size(), 2u);
}

TEST(ResendTimer, FollowsTheRoundTripWithinItsBounds)
{
    CResendTimer timer;
    EXPECT_EQ(timer.GetTimeoutMs(), CResendTimer::kMaxTimeoutMs);
    timer.Sample(100);  // smoothed 100, variation 50
    EXPECT_EQ(timer.GetTimeoutMs(), 300);
    timer.Sample(100);  // variation 37.5
    EXPECT_EQ(timer.GetTimeoutMs(), 250);
    // A step sent again and again waits longer only after a few tries, up to the ceiling.
    const std::int64_t byResends[] = {250, 250, 250, 500, CResendTimer::kMaxTimeoutMs, CResendTimer::kMaxTimeoutMs};
    for (unsigned resends = 0; resends < std::size(byResends); ++resends)
    {
        EXPECT_EQ(timer.GetTimeoutMs(resends), byResends[resends]) << resends;
    }
    EXPECT_EQ(timer.GetTimeoutMs(1000), CResendTimer::kMaxTimeoutMs);
    for (int i = 0; i < 50; ++i)
    {
        timer.Sample(0);
    }
    EXPECT_EQ(timer.GetTimeoutMs(), CResendTimer::kMinTimeoutMs);
    timer.Sample(5000);
    EXPECT_EQ(timer.GetTimeoutMs(), CResendTimer::kMaxTimeoutMs);
}

// After "fupgr" the unit is idle again at its first answer 3 s later, or 30 s after at the
// latest, and can be upgraded again.
TEST_F(VindUploadTest, ARebootingUnitReturnsToIdle)
{
    enum TAfter
    {
        BACK_WITH_NEW_VERSION,  // reboots quickly and answers with its new version
        UPGRADE_LOST,           // "fupgr" never arrived: answers as before
        NEVER_ANSWERS
    };
    const std::string path = WriteFirmware("fw.bin", UploadImage(1500));
    for (TAfter after : {BACK_WITH_NEW_VERSION, UPGRADE_LOST, NEVER_ANSWERS})
    {
        SCOPED_TRACE(after);
        MakeUnit();
        ClearReceived();
        mHost.ChangeUnit(0, [after](CFakeUnitState& state) {
            state.mute = false;
            state.dropRules.clear();
            state.firmwareVersion = {{1, 5, 2}};
            state.firmwareAfterUpgrade = std::array<std::uint32_t, 3>{{2, 0, 1}};
            if (after == UPGRADE_LOST)
            {
                state.dropRules["fupgr"].dropFirst = 1;
            }
        });
        Request(path);
        ASSERT_TRUE(PollUntilState(UPGRADE_REBOOTING));
        ASSERT_TRUE(mHost.WaitForReceived(0, "fupgr", 1, 10000));
        ASSERT_TRUE(WaitUntil([this]() { return mUnit->GetQueuedCount() == 0; }));
        if (after == NEVER_ANSWERS)
        {
            mHost.ChangeUnit(0, [](CFakeUnitState& state) { state.mute = true; });
        }
        // An answer just before the 3 s counts for nothing.
        mClock.Advance(CVind::kRebootMinMs - 1);
        if (after != NEVER_ANSWERS)
        {
            mHost.ChangeUnit(0, [](CFakeUnitState& state) { state.label = "early"; });
            mUnit->QueueCommand("glabl");
            ASSERT_TRUE(WaitUntil([this]() { return mUnit->GetLabel() == "early"; }));
        }
        mUnit->Poll(0.025f);
        EXPECT_EQ(mUnit->GetUpgradeState(), UPGRADE_REBOOTING);
        mClock.Advance(1);
        if (after != NEVER_ANSWERS)
        {
            // The first answer from then on ends the wait; the cell shows the version the unit has.
            const CVersion expected = after == BACK_WITH_NEW_VERSION ? CVersion(2, 0, 1) : CVersion(1, 5, 2);
            mUnit->QueueCommand("gverf");
            ASSERT_TRUE(WaitUntil([&]() {
                return mUnit->GetUpgradeState() == UPGRADE_IDLE && mUnit->GetVersion() == expected;
            })) << "state " << mUnit->GetUpgradeState() << ", version " << mUnit->GetVersion().ToString()
                << ", fake version " << mHost.GetUnit(0).firmwareVersion[0] << "." << mHost.GetUnit(0).firmwareVersion[1]
                << ", fupgr received " << mHost.CountReceived(0, "fupgr") << ", gverf received "
                << mHost.CountReceived(0, "gverf") << ", log:\n" << [&]() {
                       std::string text;
                       for (const std::string& line : mLog.Find("", ""))
                           text += line + "\n";
                       return text;
                   }();
        }
        else
        {
            mClock.Advance(CVind::kRebootMaxMs - CVind::kRebootMinMs - 1);
            mUnit->Poll(0.025f);
            EXPECT_EQ(mUnit->GetUpgradeState(), UPGRADE_REBOOTING);
            mClock.Advance(1);
            mUnit->Poll(0.025f);
            EXPECT_EQ(mUnit->GetUpgradeState(), UPGRADE_IDLE);
            mHost.ChangeUnit(0, [](CFakeUnitState& state) { state.mute = false; });
        }
        // A later upgrade starts.
        const size_t asked = mHost.CountReceived(0, "fprep");
        Request(path);
        EXPECT_EQ(mLog.Find("Vind", "not started with").size(), 0u);
        ASSERT_TRUE(mHost.WaitForReceived(0, "fprep", asked + 1, 10000));
        ASSERT_TRUE(PollUntilState(UPGRADE_REBOOTING));
    }
}

// Time-outs and refused byte sums open the failure dialog with the unit and the reason; the
// state stays for the cell.
TEST(VindUploadEngineTest, AFailedUpgradeAsksForTheFailureSound)
{
    CTempDir folder;
    const std::string path = folder / "fw.bin";
    {
        std::ofstream file(path, std::ios::binary);
        file << UploadImage(1500);
    }
    for (bool refuse : {true, false})
    {
        SCOPED_TRACE(refuse ? "bad checksum" : "time-out");
        CFakeUnitHost host;
        CFakeUnitState state = CFakeUnitState::MakeDefault(1, CFakeAddress::FromText("127.0.0.2"));
        state.prepareSteps = 1;
        if (refuse)
        {
            state.verdict = false;
        }
        else
        {
            state.dropRules["fupld"].dropFirst = 1000;
        }
        ASSERT_EQ(host.AddUnit(state), 0) << host.GetLastError();
        ASSERT_TRUE(host.Start("127.0.0.1", 0)) << host.GetLastError();
        CProbeClock clock(true);
        CProbeReceiver receiver;
        CEngine engine(clock.Settings(MakeLoopbackSettings(0x7F000001, host.GetDiscoveryPort())));
        engine.SetProxy(&receiver);
        ASSERT_TRUE(PumpUntil(engine, [&]() {
            SendRequest(engine, MakeRequest(TModuleId::VindManager, TMessageId::GetCount));
            const std::vector<CMessage> counts = receiver.GetReplies(TModuleId::VindManager, TMessageId::GetCount);
            return !counts.empty() && counts.back().GetArgument1().GetUnsigned() == 1u;
        }));
        CMessage request = MakeRequest(TModuleId::Vind, TMessageId::ccUpgradeFirmware, 0);
        request.SetArgument1(CArgument(path));
        SendRequest(engine, request);
        // The lost chunk's give-up time passes on the engine's clock (it keeps the unit listed,
        // as discovery goes on).
        ASSERT_TRUE(PumpUntil(engine, [&]() {
            if (!refuse && host.CountReceived(0, "fupld") > 0)
            {
                clock.Advance(50);
            }
            return !receiver.GetReplies(TModuleId::Engine, TMessageId::ccBeepFailure).empty();
        }));
        std::vector<CMessage> states;
        SendRequest(engine, MakeRequest(TModuleId::Vind, TMessageId::GetState, 0));
        ASSERT_TRUE(PumpUntil(engine, [&]() {
            states = receiver.GetReplies(TModuleId::Vind, TMessageId::GetState);
            return !states.empty();
        }));
        EXPECT_EQ(states.back().GetArgument1().GetUnsigned(),
                  static_cast<std::uint32_t>(refuse ? UPGRADE_BAD_CHECKSUM : UPGRADE_TIMEOUT));
        const std::vector<CMessage> failures = receiver.GetReplies(TModuleId::Engine, TMessageId::ccBeepFailure);
        ASSERT_EQ(failures.size(), 1u);
        const std::string reason = failures[0].GetArgument1().GetString();
        const std::string line = refuse ? "Upgrade failed: the unit refused the file's checksum\n"
                                        : "Upgrade failed: the unit did not answer\n";
        EXPECT_EQ(reason.find(line), 0u) << reason;
        EXPECT_NE(reason.find("127.0.0.2", line.size()), std::string::npos) << reason;
        host.Stop();
    }
}
