// Helpers of the unit-object tests: waiting for a condition, message builders, and the fixture of
// one fake unit on loopback with the engine's object of it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Backup.h"
#include "engine/BackupFile.h"
#include "engine/EngineProbe.h"
#include "engine/Vind.h"
#include "shared/values/Argument.h"
#include "shared/values/Message.h"
#include "tools/fakeunit/FakeAddress.h"
#include "tools/fakeunit/FakeUnitHost.h"

// The address of the one fake unit of a test.
constexpr const char* kUnitIp = "127.0.0.2";
// An address nothing answers at (loopback, discard port): a unit object made for it never hears back.
const CIpAddress kNowhere(127, 0, 0, 1, 9);

// Tests the condition every few milliseconds until it holds or the generous deadline passes.
inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 10000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            return condition();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Tests the condition every few milliseconds until it holds, however long that takes: for slow
// work (a file at the size bound, a long restore) on a loaded machine or under a sanitizer, whose
// only limit is the test program's own timeout.
inline void WaitUntilDone(const std::function<bool()>& condition)
{
    while (!condition())
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// A module-90 request for unit `index` with its first argument.
inline CMessage MakeUnitRequest(TMessageId id, const CArgument& argument = CArgument(), int index = 0)
{
    CMessage message(TModuleId::Vind, id);
    message.SetIndex1(index);
    message.SetArgument1(argument);
    return message;
}

// What a restore's examination reads in the backup file as it is now: its summary, whose
// fingerprint the operator confirms, and its commands; or why it is refused.
inline CBackupFile::CRead ExamineBackupFile()
{
    CBackupFile::CRead read;
    CBackupFile::Read(CBackup::FilePath(), read);
    return read;
}

// The commands a restore of the backup file would send; false with the cause when it is refused.
inline bool ReadBackupCommands(std::vector<std::string>& commands, std::string& error)
{
    CBackupFile::CRead read = ExamineBackupFile();
    commands = std::move(read.commands);
    error = read.error;
    return error.empty();
}

// The fingerprint a restore names: the one the examination gives the file now, as the operator
// confirmed it. A file the examination refuses has none; a stand-in takes its place, so that the
// restore still reads the file and refuses it for what is wrong with it.
inline std::string ConfirmedFingerprint()
{
    const CBackupFile::CRead examined = ExamineBackupFile();
    return examined.error.empty() ? examined.summary.fingerprint : "not examined: " + examined.error;
}

// A unit request as the operator's screen sends it: a restore names the confirmed fingerprint.
inline CMessage MakeConfirmedRequest(TMessageId id, int index = 0)
{
    return MakeUnitRequest(id, id == TMessageId::ccRestore ? CArgument(ConfirmedFingerprint()) : CArgument(), index);
}

// Sends the unit the restore the operator confirmed after its examination and ticks the unit as
// the engine thread does (its poll list queued at most once) until the file has been read, however
// long that takes: the number of the file's commands the unit took over for the restore that then
// runs, 0 when the restore was refused. Exact for a unit without a transport thread, whose restore
// waits for answers; one that answers may already have ended it (the log's line "N commands
// queued" counts there).
inline std::size_t RestoreConfirmed(CVind& unit)
{
    const bool idle = unit.GetServiceWork() == SERVICE_IDLE;
    unit.Receive(MakeConfirmedRequest(TMessageId::ccRestore));
    WaitUntilDone([&]() {
        unit.PollAt(0.025f, 0);
        return !unit.IsBackupFileBeingRead();
    });
    return idle ? unit.GetRestoreCommandCount() : 0;
}

inline std::string Datagram(const std::string& command)
{
    return command + std::string(1, '\0');
}

// One fake unit at 127.0.0.2 and a unit object (without a unit list) that talks to it, on a
// clock of the test's own: manual, or following real time when the test asks for it.
class VindFixture : public ::testing::Test
{
protected:
    static constexpr const char* kMarker = "zmark";

    explicit VindFixture(bool clockFollowsRealTime = false) : mClock(clockFollowsRealTime) {}

    void SetUp() override
    {
        ASSERT_EQ(mHost.AddUnit(kUnitIp), 0) << mHost.GetLastError();
        ASSERT_TRUE(mHost.Start("127.0.0.1", 0)) << mHost.GetLastError();
        mAddress = CIpAddress(CFakeAddress::FromText(kUnitIp), mHost.GetBoundPort(0));
        MakeUnit();
    }

    void TearDown() override
    {
        mUnit.reset();
        mHost.Stop();
    }

    // A new unit object in place of the old one.
    void MakeUnit()
    {
        mUnit.reset();
        mUnit = std::make_unique<CVind>(nullptr, mAddress, mClock.Settings());
    }

    // Waits until the queue is empty, then sends a marker and waits until the fake unit has it:
    // every command queued before has then reached the unit.
    void Drain()
    {
        ASSERT_TRUE(WaitUntil([this]() { return mUnit->GetQueuedCount() == 0; }));
        ++mMarkers;
        mUnit->QueueCommand(kMarker);
        ASSERT_TRUE(mHost.WaitForReceived(0, kMarker, mMarkers, 10000));
    }

    // The datagrams the fake unit received, markers left out.
    std::vector<std::string> Received() const
    {
        std::vector<std::string> bytes;
        for (const CFakeDatagram& datagram : mHost.GetReceived(0))
        {
            if (datagram.GetWord() != kMarker)
            {
                bytes.push_back(datagram.bytes);
            }
        }
        return bytes;
    }

    void ClearReceived()
    {
        mHost.ClearReceived();
        mMarkers = 0;
    }

    CProbeLog mLog;  // first, so it outlives the host and the unit
    CProbeClock mClock;
    CFakeUnitHost mHost;
    CIpAddress mAddress;
    std::unique_ptr<CVind> mUnit;
    size_t mMarkers = 0;
};
