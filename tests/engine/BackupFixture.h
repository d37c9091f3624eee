// Backup and restore against fake units on loopback: the data folder in a temporary folder, the
// service mode on, and the unit objects of an engine without threads, whose outcomes reach a probe
// through a unit list. The test is the engine thread. A test adds its fake units in AddUnits.
#pragma once

#include "engine/Backup.h"
#include "engine/Engine.h"
#include "engine/Vind.h"
#include "engine/VindManager.h"
#include "engine/VindTestSupport.h"

#include "engine/FakeUnitLists.h"

#include "EngineProbe.h"
#include "support/TempDir.h"

#include "shared/foundation/Globals.h"
#include "tools/fakeunit/FakeAddress.h"
#include "tools/fakeunit/FakeUnitHost.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class CBackupFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mSavedData = gDataDirectory;
        gDataDirectory = boost::filesystem::path(mTemp.Path());
        mSavedSuperuser = gSuperuser;
        gSuperuser = 1;
        mBackup.reset(new CBackup());
        const CEngineSettings settings = WithoutThreads();
        mEngine.reset(new CEngine(settings));
        mEngine->SetProxy(&mProbe);
        mManager.reset(new CVindManager(mEngine.get(), settings));
        AddUnits();
        ASSERT_TRUE(mHost.Start("127.0.0.1", 0)) << mHost.GetLastError();
    }

    void TearDown() override
    {
        mHost.Stop();
        mManager.reset();
        mEngine.reset();
        mBackup.reset();
        gSuperuser = mSavedSuperuser;
        gDataDirectory = mSavedData;
    }

    virtual void AddUnits() = 0;

    CIpAddress AddressOf(size_t unit) const { return CIpAddress(mHost.GetBoundIp(unit), mHost.GetBoundPort(unit)); }
    boost::filesystem::path File() const { return boost::filesystem::path(mTemp.Path()) / "Backups" / "backup.xml"; }

    // Asks for the backup or the confirmed restore and ticks the unit as the engine thread does until the work
    // has ended, however long it takes; then the outcomes shown since: "success: <text>" or
    // "failure: <text>".
    std::vector<std::string> Run(CVind& unit, TMessageId request)
    {
        unit.Receive(MakeConfirmedRequest(request));
        WaitUntilDone([&]() {
            unit.Poll(0.025f);
            return unit.GetServiceWork() == SERVICE_IDLE && !unit.IsBackupFileBeingRead();
        });
        return Outcomes();
    }

    std::vector<std::string> Outcomes()
    {
        mProbe.Clear();
        mEngine->DeliverToProxy();
        std::vector<std::string> outcomes;
        for (const CMessage& message : mProbe.GetMessagesOf(TModuleId::Engine))
        {
            if (message.GetId() == TMessageId::ccBeepSuccess || message.GetId() == TMessageId::ccBeepFailure)
            {
                outcomes.push_back((message.GetId() == TMessageId::ccBeepSuccess ? "success: " : "failure: ")
                                   + message.GetArgument1().GetString());
            }
        }
        return outcomes;
    }

    // The commands a restore of the file would send.
    std::vector<std::string> FileCommands()
    {
        std::vector<std::string> commands;
        std::string error;
        EXPECT_TRUE(ReadBackupCommands(commands, error)) << error;
        return commands;
    }

    CTempDir mTemp;
    CProbeLog mLog;
    boost::filesystem::path mSavedData;
    unsigned char mSavedSuperuser = 0;
    std::unique_ptr<CBackup> mBackup;
    CProbeReceiver mProbe;
    std::unique_ptr<CEngine> mEngine;
    std::unique_ptr<CVindManager> mManager;
    CFakeUnitHost mHost;
};

// Two fake units on loopback: "Stage 1" at 127.0.0.2, to back up (no lists until a test gives it
// some), and "Stage 2" at 127.0.0.3 with lists of its own, to restore onto; it answers set commands.
class CTwoUnitFixture : public CBackupFixture
{
protected:
    void AddUnits() override
    {
        CFakeUnitState source = CFakeUnitState::MakeDefault(1, CFakeAddress::FromText("127.0.0.2"));
        source.label = "Stage 1";
        source.memories = 24;
        source.duplicate = true;
        ASSERT_EQ(mHost.AddUnit(source), 0) << mHost.GetLastError();
        CFakeUnitState target = CFakeUnitState::MakeDefault(2, CFakeAddress::FromText("127.0.0.3"));
        target.label = "Stage 2";
        target.ackSetCommands = true;
        FillLists(target, 2, 1, 1);
        ASSERT_EQ(mHost.AddUnit(target), 1) << mHost.GetLastError();
    }

    // Gives the source unit lists of that size and backs it up.
    void BackUpSource(unsigned lists, unsigned actions, unsigned tasks)
    {
        ASSERT_TRUE(mHost.ChangeUnit(0, [&](CFakeUnitState& unit) { FillLists(unit, lists, actions, tasks); }));
        CVind source(mManager.get(), AddressOf(0));
        ASSERT_EQ(Run(source, TMessageId::ccBackup).size(), 1u);
    }

    // Loses this share of the datagrams to the unit and of its replies, drawn afresh from `seed`.
    void SetLoss(size_t unit, double loss, std::uint32_t seed)
    {
        ASSERT_TRUE(mHost.ChangeUnit(unit, [&](CFakeUnitState& state) {
            state.requestLoss = loss;
            state.replyLoss = loss;
            state.lossSeed = seed;
            state.lossSeeded = false;
        }));
    }
};
