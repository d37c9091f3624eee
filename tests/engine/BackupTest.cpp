// Backup file of a unit and the command sequence of a restore.
#include "engine/Backup.h"
#include "engine/Vind.h"

#include "EngineProbe.h"
#include "support/TempDir.h"

#include "shared/foundation/Globals.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fs = boost::filesystem;

namespace
{
// A unit that is never polled and never sends: only its stored values are read.
const CIpAddress kUnitAddress(127, 0, 0, 20, 9);

void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream file(path.string(), std::ios::binary);
    file << bytes;
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream file(path.string(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class BackupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mLog.reset(new CProbeLog());  // a logger without files; it clears the data folder
        mSavedData = gDataDirectory;
        gDataDirectory = fs::path(mTemp.Path());
        mBackup.reset(new CBackup(nullptr));
    }

    void TearDown() override
    {
        mBackup.reset();
        gDataDirectory = mSavedData;
        mLog.reset();
    }

    fs::path File() const { return fs::path(mTemp.Path()) / "Backups" / "backup.xml"; }

    // The commands a restore of this file content queues.
    std::vector<std::string> CommandsOf(const std::string& content)
    {
        WriteFile(File(), content);
        std::vector<std::string> commands;
        std::string error;
        EXPECT_TRUE(mBackup->ReadCommands(commands, error)) << error;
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

    CTempDir mTemp;
    fs::path mSavedData;
    std::unique_ptr<CProbeLog> mLog;
    std::unique_ptr<CBackup> mBackup;
};
}

TEST_F(BackupTest, TheFileOfAUnitWithoutListsHasTheFixedLayout)
{
    CVind unit(nullptr, kUnitAddress);
    FillUnit(unit);
    ASSERT_TRUE(mBackup->Save(unit));
    EXPECT_EQ(ReadFile(File()),
              "<?xml version=\"1.0\" ?>\n"
              "<backup device=\"Kalvind\" version_firmware=\"1.05\">\n"
              "    <settings>\n"
              "        <ip>127.0.0.20</ip>\n"
              "        <subnet>255.255.255.0</subnet>\n"
              "        <mac>02:00:00:0A:0B:0C</mac>\n"
              "        <pcb_serial>1234</pcb_serial>\n"
              "        <label>Stage left</label>\n"
              "        <memories>16</memories>\n"
              "        <duplicate>false</duplicate>\n"
              "    </settings>\n"
              "    <actions />\n"
              "    <scenes />\n"
              "</backup>\n");
    EXPECT_EQ(mLog->CountContaining("Backup of unit 127.0.0.20 written to \"" + File().generic_string() + "\""), 1u);

    // Restored: "samcl", then the three settings commands in the order of the file.
    std::vector<std::string> commands;
    std::string error;
    ASSERT_TRUE(mBackup->ReadCommands(commands, error));
    EXPECT_EQ(commands, (std::vector<std::string>{"samcl", "slablStage left", "sseme16", "ssedu0"}));

    // A second backup replaces the first completely.
    unit.SetLabel("");
    unit.SetDuplicate(true);
    ASSERT_TRUE(mBackup->Save(unit));
    const std::string second = ReadFile(File());
    EXPECT_NE(second.find("        <label />\n"), std::string::npos) << second;
    EXPECT_NE(second.find("<duplicate>true</duplicate>"), std::string::npos);
    EXPECT_EQ(second.find("Stage left"), std::string::npos);
    ASSERT_TRUE(mBackup->ReadCommands(commands, error));
    EXPECT_EQ(commands, (std::vector<std::string>{"samcl", "slabl", "sseme16", "ssedu1"}));
    EXPECT_FALSE(fs::exists(File().generic_string() + ".tmp"));
}

TEST_F(BackupTest, LabelsOfAnyBytesComeBackExactly)
{
    const std::string labels[] = {
        "  blanks around  ", " ", "\t\r\n", "quote \" apostrophe ' <tag> & amp;",
        "control \x01\x02\x1b\x7f", "latin \xe9\xe8 utf8 \xc3\xa9", "&#x41;",
    };
    for (const std::string& label : labels)
    {
        CVind unit(nullptr, kUnitAddress);
        unit.SetLabel(label);
        ASSERT_TRUE(mBackup->Save(unit));
        std::vector<std::string> commands;
        std::string error;
        ASSERT_TRUE(mBackup->ReadCommands(commands, error)) << error;
        ASSERT_GE(commands.size(), 2u);
        EXPECT_EQ(commands[1], "slabl" + label);
    }
}

TEST_F(BackupTest, SettingsTextsTurnIntoCommands)
{
    struct Case
    {
        const char* settings;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"<duplicate>TRUE</duplicate>", {"ssedu1"}},
        {"<duplicate>yes</duplicate>", {"ssedu0"}},
        {"<duplicate />", {"ssedu0"}},
        {"<memories>24</memories>", {"sseme24"}},
        {"<memories>24 slots</memories>", {"sseme24"}},
        {"<memories> +7</memories>", {"sseme7"}},
        {"<memories>-1</memories>", {"sseme4294967295"}},
        {"<memories>many</memories>", {}},
        {"<memories />", {}},
        {"<label />", {"slabl"}},
        {"<label>  Two  </label>", {"slabl  Two  "}},
        // Not restored: the addresses, the serial and anything unknown.
        {"<ip>1.2.3.4</ip><subnet>255.0.0.0</subnet><mac>01:02:03:04:05:06</mac><pcb_serial>9</pcb_serial><x>1</x>",
         {}},
        // Document order, twice when twice.
        {"<memories>1</memories><label>A</label><memories>2</memories>", {"sseme1", "slablA", "sseme2"}},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> expected = {"samcl"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(CommandsOf(Document(std::string("<settings>") + c.settings + "</settings>")), expected)
            << c.settings;
    }
}

TEST_F(BackupTest, ActionListsRestoreInTheirExactOrder)
{
    const std::string file = Document(
        "<settings><label>L</label></settings>"
        "<actions>"
        "<!-- a comment does not count -->"
        "<actionlist enabled=\"false\" source=\"Show\">"
        "  <action label=\"Go\"><trigger type=\"1\" value=\"12\" flank=\"0\" />"
        "    <tasks><task type=\"3\" feature=\"4\" function=\"5\" paramter0=\"6\" paramter1=\"7\" /></tasks>"
        "  </action>"
        "</actionlist>"
        "<other />"
        "<actionlist enabled=\"true\" source=\"kestrivanol\">"
        "  <action label=\"Touch me\" type=\"2\" colour=\"0xFF8000\"><trigger flank=\"1\" /><tasks /></action>"
        "</actionlist>"
        "<actionlist />"
        "</actions>"
        "<scenes><scene label=\"not restored\" /></scenes>");
    EXPECT_EQ(CommandsOf(file), (std::vector<std::string>{
                                    "samcl", "slablL",
                                    // List 0: disabled, a trigger list.
                                    "samadShow", "salen0 0", "salad0", "sacla0 0 Go", "sactt0 0 1", "sactv0 0 12",
                                    "sactf0 0 0", "sacad0 0 3", "satfe0 0 0 4", "satfu0 0 0 5", "satp00 0 0 6",
                                    "satp10 0 0 7",
                                    // List 1: a touch-panel list: type and colour, no trigger.
                                    "samadkestrivanol", "salad1", "sacla1 0 Touch me", "sacty1 0 2",
                                    "saccl1 0 0xFF8000",
                                    // List 2 has no attributes: an enabled list without source, not
                                    // the values of the list before.
                                    "samad"}));
}

TEST_F(BackupTest, AFormattedCommandIsCutAt255Characters)
{
    const std::string longLabel(300, 'x');
    const std::vector<std::string> commands = CommandsOf(Document(
        "<actions><actionlist source=\"S\"><action label=\"" + longLabel + "\"><trigger /></action></actionlist>"
        "</actions>"));
    ASSERT_GE(commands.size(), 4u);
    EXPECT_EQ(commands[3], ("sacla0 0 " + longLabel).substr(0, 255));
    EXPECT_EQ(mLog->CountContaining("is cut to 255"), 1u);
}

TEST_F(BackupTest, FilesThatDoNotReadSendNothing)
{
    CVind unit(nullptr, kUnitAddress);
    struct Case
    {
        const char* content;  // null: no file
        const char* cause;
    };
    const Case cases[] = {
        {nullptr, "cannot be opened"},
        {"", "not XML"},
        {"<backup><settings>", "not XML"},
        {"<?xml version=\"1.0\" ?>\n<restore><settings><label>x</label></settings></restore>\n",
         "no \"backup\" element"},
    };
    for (const Case& c : cases)
    {
        fs::remove(File());
        if (c.content != nullptr)
        {
            WriteFile(File(), c.content);
        }
        EXPECT_EQ(mBackup->Restore(&unit), 0u) << (c.content ? c.content : "(no file)");
        EXPECT_GE(mLog->CountContaining("Restore of unit 127.0.0.20 from \"" + File().generic_string()
                                        + "\" failed, nothing sent: "),
                  1u);
        EXPECT_GE(mLog->CountContaining(c.cause), 1u) << c.cause;
    }
    EXPECT_EQ(mBackup->Restore(nullptr), 0u);
}

TEST_F(BackupTest, WithoutADataFolderNothingIsWritten)
{
    CVind unit(nullptr, kUnitAddress);
    gDataDirectory.clear();
    CBackup backup(nullptr);
    EXPECT_TRUE(backup.GetFilePath().empty());
    EXPECT_FALSE(backup.Save(unit));
    EXPECT_EQ(backup.Restore(&unit), 0u);
    EXPECT_EQ(mLog->CountContaining("there is no data folder"), 2u);
}

TEST_F(BackupTest, AFolderThatCannotBeMadeIsReported)
{
    WriteFile(fs::path(mTemp.Path()) / "file", "");
    gDataDirectory = fs::path(mTemp.Path()) / "file";
    testing::internal::CaptureStdout();
    CBackup backup(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not create \"Backups\" directory\n");
    CVind unit(nullptr, kUnitAddress);
    EXPECT_FALSE(backup.Save(unit));
    EXPECT_GE(mLog->CountContaining("could not be written"), 1u);
}
