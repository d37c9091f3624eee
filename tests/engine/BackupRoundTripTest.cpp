// A backup of one fake unit restored onto another, up to the largest a download allows.
#include "engine/BackupTestSupport.h"

#include <algorithm>
#include <chrono>
#include <iostream>

namespace fs = boost::filesystem;

namespace
{
// The task at list `l`, action `a`, task `t` of the unit, or null while it has not been read;
// the caller holds the unit's lock.
const CTask* TaskOf(const CVind& unit, unsigned l, unsigned a, unsigned t)
{
    const CActionList* list = unit.GetActionList(l);
    const CAction* action = list != nullptr ? list->GetAction(a) : nullptr;
    return action != nullptr ? action->GetTask(t) : nullptr;
}

// The lists of a fake unit as one text, for comparing two units.
std::string ListsOf(const CFakeUnitState& unit)
{
    std::string text;
    for (const CFakeActionList& list : unit.actionLists)
    {
        text += "list " + list.source + (list.enabled ? " on\n" : " off\n");
        for (const CFakeAction& action : list.actions)
        {
            text += " action " + action.label + "|" + action.type + "|" + action.colour + "|" + action.triggerType + "|"
                    + action.triggerValue + "|" + action.triggerFlank + "\n";
            for (const CFakeTask& task : action.tasks)
            {
                text += "  task " + task.type + "|" + task.feature + "|" + task.function + "|" + task.parameter0 + "|"
                        + task.parameter1 + "\n";
            }
        }
    }
    return text;
}

// Two fake units on loopback: the first with action lists, the second empty.
class BackupRoundTripTest : public BackupTest
{
protected:
    void SetUp() override
    {
        BackupTest::SetUp();
        mSavedSuperuser = gSuperuser;
        gSuperuser = 1;
        CFakeUnitState source = CFakeUnitState::MakeDefault(1, CFakeAddress::FromText("127.0.0.2"));
        source.AddSampleActionLists();
        source.label = " Stage \"left\"\t";
        source.memories = 24;
        source.duplicate = true;
        ASSERT_EQ(mHost.AddUnit(source), 0) << mHost.GetLastError();
        ASSERT_EQ(mHost.AddUnit("127.0.0.3"), 1) << mHost.GetLastError();
        ASSERT_TRUE(mHost.Start("127.0.0.1", 0)) << mHost.GetLastError();
    }

    void TearDown() override
    {
        mHost.Stop();
        gSuperuser = mSavedSuperuser;
        BackupTest::TearDown();
    }

    CIpAddress AddressOf(size_t unit) const { return CIpAddress(mHost.GetBoundIp(unit), mHost.GetBoundPort(unit)); }

    CFakeUnitHost mHost;
    unsigned char mSavedSuperuser = 0;
};
}

TEST_F(BackupRoundTripTest, ARestoreGivesTheOtherUnitTheSameListsAndSettings)
{
    CVind source(nullptr, AddressOf(0));
    source.PollAt(0.025f, 0);
    // The whole poll and download is in once the second task's last value has arrived.
    WaitUntilDone([&]() {
        CLock lock(source.GetLock());
        const CTask* task = TaskOf(source, 1, 0, 1);
        return source.GetLabel() == " Stage \"left\"\t" && source.GetDuplicate() && task != nullptr
               && task->GetParameter1() == "12";
    });
    ASSERT_TRUE(mBackup->Save(source));
    EXPECT_EQ(ReadFile(File()),
              "<?xml version=\"1.0\" ?>\n"
              "<backup device=\"Kalvind\" version_firmware=\"1.05\">\n"
              "    <settings>\n"
              "        <ip>127.0.0.2</ip>\n"
              "        <subnet>255.255.255.0</subnet>\n"
              "        <mac>02:00:00:00:00:01</mac>\n"
              "        <pcb_serial>1001</pcb_serial>\n"
              "        <label> Stage &quot;left&quot;&#x09;</label>\n"
              "        <memories>24</memories>\n"
              "        <duplicate>true</duplicate>\n"
              "    </settings>\n"
              "    <actions>\n"
              "        <actionlist enabled=\"true\" source=\"Kestrivanol\">\n"
              "            <action label=\"Start\" type=\"2\" colour=\"0xFF8000\">\n"
              "                <trigger flank=\"1\" />\n"
              "                <tasks>\n"
              "                    <task type=\"3\" feature=\"4\" function=\"5\" paramter0=\"6\" paramter1=\"7\" />\n"
              "                </tasks>\n"
              "            </action>\n"
              "        </actionlist>\n"
              "        <actionlist enabled=\"false\" source=\"Show\">\n"
              "            <action label=\"Go\">\n"
              "                <trigger type=\"1\" value=\"12\" flank=\"0\" />\n"
              "                <tasks>\n"
              "                    <task type=\"3\" feature=\"4\" function=\"5\" paramter0=\"6\" paramter1=\"7\" />\n"
              "                    <task type=\"8\" feature=\"9\" function=\"10\" paramter0=\"11\" paramter1=\"12\" />\n"
              "                </tasks>\n"
              "            </action>\n"
              "        </actionlist>\n"
              "    </actions>\n"
              "    <scenes />\n"
              "</backup>\n");

    CVind target(nullptr, AddressOf(1));
    const std::vector<std::string> expected = {
        "samcl", "slabl Stage \"left\"\t", "sseme24", "ssedu1",
        "samadKestrivanol", "salad0", "sacla0 0 Start", "sacty0 0 2", "saccl0 0 0xFF8000", "sactf0 0 1",
        "sacad0 0 3", "satfe0 0 0 4", "satfu0 0 0 5", "satp00 0 0 6", "satp10 0 0 7",
        "samadShow", "salen1 0", "salad1", "sacla1 0 Go", "sactt1 0 1", "sactv1 0 12", "sactf1 0 0",
        "sacad1 0 3", "satfe1 0 0 4", "satfu1 0 0 5", "satp01 0 0 6", "satp11 0 0 7",
        "sacad1 0 8", "satfe1 0 1 9", "satfu1 0 1 10", "satp01 0 1 11", "satp11 0 1 12",
    };
    // A unit that answers may end its restore before its count is read: the log's line counts.
    RestoreConfirmed(target);
    // The restore ends once the unit was read back whole and holds what the file holds.
    WaitUntilDone([&]() { return target.GetServiceWork() == SERVICE_IDLE; });
    EXPECT_EQ(mLog->CountContaining("Unit " + AddressOf(1).ToStringWithPort()
                                    + ": Restore complete: checked all 2 lists, 2 actions and 3 tasks | "),
              1u);
    // Each set command went out once, in the file's order; the clearing and every append were
    // confirmed by reading the count back before the next command went.
    std::vector<std::string> withReadBacks;
    for (const std::string& command : expected)
    {
        withReadBacks.push_back(command);
        const std::string word = command.substr(0, 5);
        if (word == "samcl" || word == "samad")
        {
            withReadBacks.push_back("gamco");
        }
        else if (word == "salad")
        {
            withReadBacks.push_back("galco" + command.substr(5));
        }
        else if (word == "sacad")
        {
            withReadBacks.push_back("gacco" + command.substr(5, 3));
        }
    }
    std::vector<std::string> received;
    for (const CFakeDatagram& datagram : mHost.GetReceived(1))
    {
        EXPECT_NE(datagram.handling, FAKE_REJECTED) << datagram.GetText();
        // A read-back whose answer was late (a slow build) is asked again: a read may be repeated.
        const std::string text = datagram.GetText();
        if (text[0] == 'g' && !received.empty() && received.back() == text)
        {
            continue;
        }
        received.push_back(text);
    }
    // From the clearing on: the unit's own poll may have gone out while the file was read.
    received.erase(received.begin(), std::find(received.begin(), received.end(), "samcl"));
    ASSERT_GE(received.size(), withReadBacks.size());
    received.resize(withReadBacks.size());
    EXPECT_EQ(received, withReadBacks);
    EXPECT_EQ(mLog->CountContaining("Restore of unit " + AddressOf(1).ToString() + " from \"" + File().generic_string()
                                    + "\": " + std::to_string(expected.size()) + " commands queued"),
              1u);

    const CFakeUnitState original = mHost.GetUnit(0);
    const CFakeUnitState restored = mHost.GetUnit(1);
    EXPECT_EQ(restored.label, original.label);
    EXPECT_EQ(restored.memories, 24u);
    EXPECT_TRUE(restored.duplicate);
    EXPECT_EQ(ListsOf(restored), ListsOf(original));
}

// The largest backup a download allows (one disabled list, two actions, the rest tasks: the most
// commands) goes out whole, although it holds more commands than the unit's queue.
TEST_F(BackupRoundTripTest, TheLargestBackupRestoresWhole)
{
    const unsigned firstTasks = CBackupFormat::kMaxCount - 1;
    const unsigned secondTasks = CBackupFormat::kMaxItems - 3 - firstTasks;
    ASSERT_TRUE(mHost.ChangeUnit(0, [&](CFakeUnitState& unit) {
        CFakeActionList list;
        list.source = "Show";
        list.enabled = false;
        for (const unsigned tasks : {firstTasks, secondTasks})
        {
            CFakeAction action;
            action.label = "A" + std::to_string(list.actions.size());
            action.triggerType = "1";
            action.triggerValue = "12";
            action.triggerFlank = "0";
            for (unsigned t = 0; t < tasks; ++t)
            {
                const std::string n = std::to_string(t);
                action.tasks.push_back(CFakeTask{n, n, n, n, n});
            }
            list.actions.push_back(action);
        }
        unit.actionLists = {list};
    }));
    ASSERT_TRUE(mHost.ChangeUnit(1, [](CFakeUnitState& unit) {
        unit.ackSetCommands = true;
        unit.actionLists.resize(3);
    }));
    const std::string last = std::to_string(secondTasks - 1);

    CVind source(nullptr, AddressOf(0));
    source.PollAt(0.025f, 0);
    WaitUntilDone([&]() {
        CLock lock(source.GetLock());
        const CTask* task = TaskOf(source, 0, 1, secondTasks - 1);
        return task != nullptr && task->GetParameter1() == last && !source.IsDownloadRunning();
    });
    ASSERT_TRUE(mBackup->Save(source));

    CVind target(nullptr, AddressOf(1));
    const std::size_t commands = 1 + 3 + 2 + 2 * 5 + std::size_t(CBackupFormat::kMaxItems - 3) * 5;
    ASSERT_GT(commands, CVind::kMaxQueuedCommands);
    const auto start = std::chrono::steady_clock::now();
    RestoreConfirmed(target);
    EXPECT_EQ(mLog->CountContaining(": " + std::to_string(commands) + " commands queued"), 1u);
    // Set commands the target received; the rest are its own poll and download.
    const auto setCommands = [&]() {
        std::size_t count = 0;
        for (const CFakeDatagram& datagram : mHost.GetReceived(1))
        {
            count += datagram.GetText().compare(0, 1, "s") == 0 ? 1 : 0;
        }
        return count;
    };
    // The test is the engine thread: its ticks drive the restore besides the transport.
    WaitUntilDone([&]() {
        target.PollAt(0.025f, 0);
        return target.GetServiceWork() == SERVICE_IDLE;
    });
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    std::cout << "Restored and checked " << commands << " commands in " << took.count() << " ms" << std::endl;
    EXPECT_EQ(setCommands(), commands);
    EXPECT_EQ(mLog->CountContaining(" complete: checked all 1 list, 2 actions and 2,045 tasks"), 1u);
    EXPECT_EQ(mHost.CountReceived(1, "samcl"), 1u);
    EXPECT_EQ(mLog->CountContaining("refused"), 0u);
    EXPECT_EQ(ListsOf(mHost.GetUnit(1)), ListsOf(mHost.GetUnit(0)));

    // One task more than the bounds allow: refused, nothing sent.
    std::string file = ReadFile(File());
    const std::string lastTask = "<task type=\"0\"";
    file.insert(file.find(lastTask), "<task type=\"1\" />\n");
    WriteFile(File(), file);
    EXPECT_EQ(RestoreConfirmed(target), 0u);
    EXPECT_EQ(target.GetServiceWork(), SERVICE_IDLE);
    EXPECT_EQ(mLog->CountContaining("failed, nothing sent: the backup holds 2049 lists, actions and tasks"), 1u);
    ASSERT_TRUE(target.QueueCommand("blink"));
    ASSERT_TRUE(mHost.WaitForReceived(1, "blink", 1, 20000));
    EXPECT_EQ(setCommands(), commands);
}
