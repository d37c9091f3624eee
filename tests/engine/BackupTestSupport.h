// The backup tests' fixtures: a data folder of their own and a unit never polled, heard or not.
#pragma once

#include "engine/Action.h"
#include "engine/ActionList.h"
#include "engine/Backup.h"
#include "engine/BackupCommands.h"
#include "engine/BackupFile.h"
#include "engine/BackupFormat.h"
#include "engine/BackupReader.h"
#include "engine/BackupSummary.h"
#include "engine/Task.h"
#include "engine/Vind.h"
#include "engine/VindTestSupport.h"

#include "EngineProbe.h"
#include "support/Files.h"
#include "support/TempDir.h"

#include "engine/Engine.h"
#include "engine/VindManager.h"
#include "shared/foundation/Globals.h"
#include "shared/foundation/Lock.h"
#include "tools/fakeunit/FakeAddress.h"
#include "tools/fakeunit/FakeUnitHost.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// A unit that is never polled and never sends: only its stored values are read.
inline const CIpAddress kUnitAddress(127, 0, 0, 20, 9);

// The data folder in a temporary folder, with a backup object of it and a logger without files.
class BackupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mLog.reset(new CProbeLog());  // a logger without files; it clears the data folder
        mSavedData = gDataDirectory;
        gDataDirectory = boost::filesystem::path(mTemp.Path());
        mBackup.reset(new CBackup());
    }

    void TearDown() override
    {
        mBackup.reset();
        gDataDirectory = mSavedData;
        mLog.reset();
    }

    boost::filesystem::path File() const { return boost::filesystem::path(mTemp.Path()) / "Backups" / "backup.xml"; }

    // The commands a restore of this file content queues.
    std::vector<std::string> CommandsOf(const std::string& content)
    {
        WriteFile(File(), content);
        std::vector<std::string> commands;
        std::string error;
        EXPECT_TRUE(ReadBackupCommands(commands, error)) << error;
        return commands;
    }

    static std::string Document(const std::string& inside)
    {
        return "<?xml version=\"1.0\" ?>\n<backup device=\"Kalvind\" version_firmware=\"1.05\">\n" + inside
               + "\n</backup>\n";
    }

    static void FillUnit(CVind& unit)
    {
        unit.SetLabel("Stage left");
        unit.SetSubnetMask(CIpAddress(255, 255, 255, 0));
        unit.SetMacAddress(CMacAddress(0x02, 0x00, 0x00, 0x0A, 0x0B, 0x0C));
        unit.SetPcbSerial(1234);
        unit.SetMemories(16);
        unit.SetDuplicate(false);
        unit.SetVersion(CVersion(1, 5, 2));
    }

    // Feeds the reply as the unit's once the questions queued before it have gone out: an answer
    // to a question still in the queue is not taken.
    static void Answer(CVind& unit, const std::string& reply)
    {
        ASSERT_TRUE(WaitUntil([&]() { return unit.GetQueuedCount() == 0; }));
        unit.ParseReply(reply);
    }

    // Answers a whole read of a unit without lists as the unit would (every poll value and the
    // list count); the engine thread's tick that follows ends the backup or the restore's check.
    static void AnswerWholeRead(CVind& unit, const std::string& label, const std::string& listCount = "gamco0")
    {
        for (const std::string& reply :
             {std::string("gtoem0"), std::string("gverf1.05.2"), std::string("gverp2.01.0"),
              std::string("gmaca02:00:00:0A:0B:0C"), std::string("gsubn255.255.255.0"), std::string("gdate2024-01-01"),
              std::string("gtime12:00:00"), "glabl" + label, std::string("gpser1234"), std::string("gseme16"),
              std::string("gsedu0"), std::string("gseup0"), std::string("gseop0"), std::string("gsela50"),
              std::string("gselo4"), std::string("gseut0"), listCount})
        {
            Answer(unit, reply);
        }
        unit.PollAt(0.025f, 0);
        // The count, read again at the end of the read, still holds.
        Answer(unit, listCount);
        unit.PollAt(0.025f, 0);
    }

    // Asks the unit for a restore, or its examination, and ticks it as the engine thread does
    // until the file has been read and the request answered. A restore names the fingerprint
    // given, or else the one the examination gives the file now.
    static void Request(CVind& unit, TMessageId id, const CArgument& argument = CArgument())
    {
        unit.Receive(argument.GetType() == ARGUMENT_STRING ? MakeUnitRequest(id, argument) : MakeConfirmedRequest(id));
        EXPECT_TRUE(WaitUntil([&]() {
            unit.PollAt(0.025f, 0);
            return !unit.IsBackupFileBeingRead();
        }));
    }

    CTempDir mTemp;
    boost::filesystem::path mSavedData;
    std::unique_ptr<CProbeLog> mLog;
    std::unique_ptr<CBackup> mBackup;
};

// A backup of lists with the given numbers of tasks per action; every list disabled.
inline std::string ListsDocument(const std::vector<std::vector<unsigned>>& lists)
{
    std::string text = "<settings /><actions>";
    for (const std::vector<unsigned>& actions : lists)
    {
        text += "<actionlist enabled=\"false\" source=\"S\">";
        for (const unsigned tasks : actions)
        {
            text += "<action label=\"a\"><trigger type=\"1\" value=\"2\" flank=\"0\" /><tasks>";
            for (unsigned t = 0; t < tasks; ++t)
            {
                text += "<task type=\"3\" feature=\"4\" function=\"5\" paramter0=\"6\" paramter1=\"7\" />";
            }
            text += "</tasks></action>";
        }
        text += "</actionlist>";
    }
    return text + "</actions>";
}

// A unit whose replies reach a probe through a unit list and an engine without threads, so that
// the failure sound can be heard.
class BackupSoundTest : public BackupTest
{
protected:
    void SetUp() override
    {
        BackupTest::SetUp();
        const CEngineSettings settings = WithoutThreads();
        mEngine.reset(new CEngine(settings));
        mEngine->SetProxy(&mProbe);
        mManager.reset(new CVindManager(mEngine.get(), settings));
        mUnit.reset(new CVind(mManager.get(), kUnitAddress));
        FillUnit(*mUnit);
    }

    void TearDown() override
    {
        mUnit.reset();
        mManager.reset();
        mEngine.reset();
        BackupTest::TearDown();
    }

    // Failure sounds asked for since the last call; their reasons go to mReasons, and the
    // texts of the success sounds to mSuccesses.
    std::size_t Beeps()
    {
        mProbe.Clear();
        mEngine->DeliverToProxy();
        const auto beeps = mProbe.GetReplies(TModuleId::Engine, TMessageId::ccBeepFailure);
        mReasons.clear();
        for (const CMessage& beep : beeps)
        {
            mReasons.push_back(beep.GetArgument1().GetString());
        }
        mSuccesses.clear();
        for (const CMessage& beep : mProbe.GetReplies(TModuleId::Engine, TMessageId::ccBeepSuccess))
        {
            mSuccesses.push_back(beep.GetArgument1().GetString());
        }
        return beeps.size();
    }
    std::vector<std::string> mReasons;
    std::vector<std::string> mSuccesses;

    CProbeReceiver mProbe;
    std::unique_ptr<CEngine> mEngine;
    std::unique_ptr<CVindManager> mManager;
    std::unique_ptr<CVind> mUnit;
};
