// Backup and restore against fake units on loopback: the data folder in a temporary folder, the
// service mode on, and the unit objects of an engine without threads, whose outcomes reach a probe
// through a unit list. The test is the engine thread. A test adds its fake units in AddUnits.
#pragma once

#include "engine/Backup.h"
#include "engine/Engine.h"
#include "engine/Vind.h"
#include "engine/VindManager.h"
#include "engine/VindTestSupport.h"

#include "EngineProbe.h"
#include "support/TempDir.h"

#include "shared/foundation/Globals.h"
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
        CEngineSettings settings;
        settings.startThread = [](const std::string&, std::function<void()>) { return std::thread(); };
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

    // Asks for the backup or restore and ticks the unit as the engine thread does until the work
    // has ended, however long it takes; then the outcomes shown since: "success: <text>" or
    // "failure: <text>".
    std::vector<std::string> Run(CVind& unit, TMessageId request)
    {
        unit.Receive(MakeUnitRequest(request));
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
        EXPECT_TRUE(mBackup->ReadCommands(commands, error)) << error;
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
