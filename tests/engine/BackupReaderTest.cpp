// The engine's side of a restore: the examination, the confirmed restore, the read off its thread.
#include "engine/BackupTestSupport.h"

#include <iterator>
#include <regex>
#include <tuple>

namespace fs = boost::filesystem;

// A restore the operator did not confirm (no fingerprint, or an empty one) is refused at once with
// the reason: the file, a good one, is not read, and nothing is queued for the unit.
TEST_F(BackupSoundTest, ARestoreWithoutAFingerprintIsRefusedUnread)
{
    ASSERT_TRUE(mBackup->Save(*mUnit));
    EXPECT_EQ(Beeps(), 0u);
    const CArgument unconfirmed[] = {CArgument(), CArgument(std::uint32_t(7)), CArgument(CColour8()),
                                     CArgument(std::string())};
    for (const CArgument& argument : unconfirmed)
    {
        SCOPED_TRACE(CArgument::GetTypeName(argument.GetType()));
        // A read started would wait here.
        CBackupReader::CHold hold;
        mUnit->Receive(MakeUnitRequest(TMessageId::ccRestore, argument));
        EXPECT_FALSE(mUnit->IsBackupFileBeingRead());
        EXPECT_EQ(mUnit->GetServiceWork(), SERVICE_IDLE);
        EXPECT_EQ(mUnit->GetQueuedCount(), 0u);
        EXPECT_EQ(Beeps(), 1u);
        EXPECT_EQ(mReasons, std::vector<std::string>{"Restore refused: the restore was not confirmed; examine the "
                                                     "backup file and confirm what it holds first\nStage left "
                                                     "(127.0.0.20)"});
    }
    // Logged as shown.
    EXPECT_EQ(mLog->CountContaining("Restore refused: the restore was not confirmed; examine the backup file and "
                                    "confirm what it holds first | Stage left (127.0.0.20)"),
              std::size(unconfirmed));
}

// A restore never loses commands to a full queue: they wait in the unit's work list until there
// is room. A second restore of the unit meanwhile is refused whole and told.
TEST_F(BackupSoundTest, ARestoreWaitsForRoomInTheQueueAndASecondOneIsRefused)
{
    ASSERT_TRUE(mBackup->Save(*mUnit));
    EXPECT_EQ(Beeps(), 0u);
    // No transport thread: nothing drains the queue.
    CVind target(mManager.get(), kUnitAddress, WithoutThreads());
    while (target.GetQueuedCount() < CVind::kMaxQueuedCommands)
    {
        ASSERT_TRUE(target.QueueCommand("gname"));
    }
    EXPECT_EQ(RestoreConfirmed(target), 4u);
    EXPECT_EQ(target.GetQueuedCount(), CVind::kMaxQueuedCommands);
    EXPECT_NE(target.GetServiceWork(), SERVICE_IDLE);
    EXPECT_EQ(Beeps(), 0u);

    // Handed over once read, as a file read while the first restore started would be.
    const CBackupFile::CRead again = ExamineBackupFile();
    EXPECT_EQ(CBackupReader::StartRestore(target, again, again.summary.fingerprint), 0u);
    EXPECT_EQ(Beeps(), 1u);
    EXPECT_EQ(mReasons, std::vector<std::string>{"Restore refused: the previous restore is still being sent\n"
                                                 "127.0.0.20"});
    EXPECT_NE(target.GetServiceWork(), SERVICE_IDLE);
}

namespace
{
// The summary the unit answers to a restore's examination, after the file has been read; the
// failure reasons shown meanwhile go to `reasons`.
bool Examine(CVind& unit, CEngine& engine, CProbeReceiver& probe, CBackupSummary& summary,
             std::vector<std::string>& reasons)
{
    unit.Receive(MakeUnitRequest(TMessageId::ccExamineBackup));
    EXPECT_TRUE(WaitUntil([&]() {
        unit.PollAt(0.025f, 0);
        return !unit.IsBackupFileBeingRead();
    }));
    probe.Clear();
    engine.DeliverToProxy();
    reasons.clear();
    for (const CMessage& beep : probe.GetReplies(TModuleId::Engine, TMessageId::ccBeepFailure))
    {
        reasons.push_back(beep.GetArgument1().GetString());
    }
    const auto answers = probe.GetReplies(TModuleId::Vind, TMessageId::ccExamineBackup);
    return answers.size() == 1 && summary.Parse(answers[0].GetArgument1().GetString());
}
}

// A restore is confirmed by the operator on what the file holds, and sends that file only: one
// replaced after the confirmation is refused, with what it holds now; nothing is sent meanwhile.
TEST_F(BackupSoundTest, ARestoreSendsOnlyTheFileTheOperatorConfirmed)
{
    ASSERT_TRUE(mBackup->Save(*mUnit));
    CBackupSummary summary;
    std::vector<std::string> reasons;
    ASSERT_TRUE(Examine(*mUnit, *mEngine, mProbe, summary, reasons));
    EXPECT_TRUE(reasons.empty());
    EXPECT_TRUE(summary.hasSettings);
    EXPECT_EQ(summary.label, "Stage left");
    EXPECT_EQ(summary.ip, "127.0.0.20");
    EXPECT_EQ(std::make_tuple(summary.lists, summary.actions, summary.tasks), std::make_tuple(0u, 0u, 0u));
    EXPECT_EQ(summary.uncarried, "");
    EXPECT_TRUE(std::regex_match(summary.fingerprint, std::regex(std::to_string(fs::file_size(File()))
                                                                 + " [0-9]+ [0-9a-f]{40}")))
        << summary.fingerprint;
    EXPECT_TRUE(std::regex_match(summary.writtenAt, std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}")))
        << summary.writtenAt;
    EXPECT_EQ(mUnit->GetServiceWork(), SERVICE_IDLE);

    // Replaced after the confirmation: refused, and the operator is told what it holds now.
    FillUnit(*mUnit);
    mUnit->SetLabel("Stage right");
    ASSERT_TRUE(mBackup->Save(*mUnit));
    mUnit->SetLabel("Stage left");
    Request(*mUnit, TMessageId::ccRestore, CArgument(summary.fingerprint));
    EXPECT_EQ(mUnit->GetServiceWork(), SERVICE_IDLE);
    EXPECT_EQ(Beeps(), 1u);
    CBackupSummary now;
    ASSERT_TRUE(Examine(*mUnit, *mEngine, mProbe, now, reasons));
    EXPECT_EQ(now.label, "Stage right");
    EXPECT_NE(now.fingerprint, summary.fingerprint);
    EXPECT_EQ(mReasons, std::vector<std::string>{"Restore refused: the backup file was replaced after it was "
                                                 "confirmed; it now holds " + now.Describe()
                                                 + "\nStage left (127.0.0.20)"});

    // The file confirmed is restored; an examination meanwhile is refused, as the restore runs.
    Request(*mUnit, TMessageId::ccRestore, CArgument(now.fingerprint));
    EXPECT_EQ(Beeps(), 0u);
    EXPECT_EQ(mUnit->GetServiceWork(), SERVICE_RESTORE);
    EXPECT_FALSE(Examine(*mUnit, *mEngine, mProbe, summary, reasons));
    EXPECT_EQ(reasons, std::vector<std::string>{"Restore refused: the previous restore of the unit is still running\n"
                                                "Stage left (127.0.0.20)"});

    // A file without settings says so, and a label no command carries whole is named before the
    // operator confirms.
    WriteFile(File(), Document("<actions><actionlist source=\"S\"><action label=\"" + std::string(300, 'A')
                               + "\" /></actionlist></actions>"));
    CBackupSummary lists;
    CVind other(mManager.get(), CIpAddress(127, 0, 0, 21, 9));
    ASSERT_TRUE(Examine(other, *mEngine, mProbe, lists, reasons));
    EXPECT_FALSE(lists.hasSettings);
    EXPECT_EQ(std::make_tuple(lists.lists, lists.actions, lists.tasks), std::make_tuple(1u, 1u, 0u));
    EXPECT_EQ(lists.uncarried, "1 action label is longer than a command can carry (list 1, action 1)");
}

// The file is read away from the engine thread: while a read is held on its thread, other units'
// requests are answered; once let go, a file at the size bound is taken whole, however long the
// read takes. A unit that goes (the program ends) ends its read.
TEST_F(BackupSoundTest, TheEngineAnswersOtherTrafficWhileAFileAtTheBoundIsRead)
{
    const std::string head = "<?xml version=\"1.0\" ?>\n<backup device=\"Kalvind\" version_firmware=\"1.05\">\n"
                             "<settings><label>Large</label></settings><actions /><!-- ";
    const std::string tail = " -->\n</backup>\n";
    std::string content = head;
    content.resize(CBackupFormat::kMaxFileBytes - tail.size(), 'x');
    content += tail;
    WriteFile(File(), content);
    std::string().swap(content);

    CVind other(mManager.get(), CIpAddress(127, 0, 0, 21, 9));
    {
        CBackupReader::CHold hold;
        mUnit->Receive(MakeUnitRequest(TMessageId::ccExamineBackup));
        mUnit->PollAt(0.025f, 0);
        other.Receive(MakeUnitRequest(TMessageId::ccGetServiceWork));
        mProbe.Clear();
        mEngine->DeliverToProxy();
        EXPECT_EQ(mProbe.GetReplies(TModuleId::Vind, TMessageId::ccGetServiceWork).size(), 1u);
        EXPECT_TRUE(mProbe.GetReplies(TModuleId::Vind, TMessageId::ccExamineBackup).empty());
        EXPECT_TRUE(mUnit->IsBackupFileBeingRead());
    }

    WaitUntilDone([&]() {
        mUnit->PollAt(0.025f, 0);
        return !mUnit->IsBackupFileBeingRead();
    });
    EXPECT_EQ(Beeps(), 0u) << (mReasons.empty() ? "" : mReasons[0]);
    const auto answers = mProbe.GetReplies(TModuleId::Vind, TMessageId::ccExamineBackup);
    ASSERT_EQ(answers.size(), 1u);
    CBackupSummary summary;
    ASSERT_TRUE(summary.Parse(answers[0].GetArgument1().GetString()));
    EXPECT_EQ(summary.label, "Large");
    EXPECT_EQ(summary.fingerprint.substr(0, summary.fingerprint.find(' ')), std::to_string(CBackupFormat::kMaxFileBytes));

    // Deleted while its read is held: the read ends, nothing is answered.
    {
        CBackupReader::CHold hold;
        mUnit->Receive(MakeUnitRequest(TMessageId::ccExamineBackup));
        EXPECT_TRUE(mUnit->IsBackupFileBeingRead());
        mUnit.reset();
    }
    mProbe.Clear();
    mEngine->DeliverToProxy();
    EXPECT_TRUE(mProbe.GetReplies(TModuleId::Vind, TMessageId::ccExamineBackup).empty());
}

// A unit that leaves the list while its backup file is read for a restore shows that nothing was
// sent.
TEST_F(BackupSoundTest, AUnitThatLeavesWhileItsBackupFileIsReadShowsThatNothingWasSent)
{
    WriteFile(File(), "<backup device=\"Kalvind\"><actions /></backup>\n");
    // The reads wait on their threads until the units have left.
    CBackupReader::CHold hold;
    CProbeClock clock;
    CEngineSettings settings = WithoutThreads();
    settings.steadyMilliseconds = clock.Source();
    CVindManager manager(mEngine.get(), settings);
    const std::uint32_t ip = CIpAddress(127, 0, 0, 5).GetAddress();
    clock.Set(1000);
    ASSERT_TRUE(manager.ParseIdentifyReply(
        "<kelmar_identify label=\"Kalvind\"><ip>127.0.0.5</ip><port>7</port></kelmar_identify>", ip));
    manager.Update(0.025f);
    ASSERT_EQ(manager.GetCount(), 1u);
    // An examination's unit leaving is the screen's to tell; a confirmed restore's is told here.
    manager.GetVind(0)->Receive(MakeUnitRequest(TMessageId::ccExamineBackup));
    ASSERT_TRUE(manager.GetVind(0)->IsBackupFileBeingRead());
    EXPECT_FALSE(manager.GetVind(0)->IsRestoreFileBeingRead());
    ASSERT_TRUE(manager.ParseIdentifyReply(
        "<kelmar_identify label=\"Kalvind\"><ip>127.0.0.6</ip><port>7</port></kelmar_identify>", ip + 1));
    manager.Update(0.025f);
    ASSERT_EQ(manager.GetCount(), 2u);
    manager.GetVind(1)->Receive(MakeUnitRequest(TMessageId::ccRestore, CArgument(std::string("1 2 confirmed"))));
    ASSERT_TRUE(manager.GetVind(1)->IsRestoreFileBeingRead());
    clock.Set(1000 + CVindManager::kUnitExpiryMs + CVindManager::kExpiryPassPeriodMs);
    manager.Update(0.025f);
    EXPECT_EQ(manager.GetCount(), 0u);
    EXPECT_EQ(Beeps(), 1u);
    EXPECT_EQ(mReasons, std::vector<std::string>{"Restore failed: the unit left the list while the backup file was "
                                                 "read; nothing was sent\n127.0.0.6"});
}
