// The restore's commands of a backup file, in their exact order.
#include "engine/BackupTestSupport.h"

namespace fs = boost::filesystem;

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
        {"<memories>4294967295</memories>", {"sseme4294967295"}},
        {"<memories />", {}},
        // As "%u" reads it: blanks before, the number, whatever follows it (a sign is refused).
        {"<memories>24 slots</memories>", {"sseme24"}},
        {"<memories> 7</memories>", {"sseme7"}},
        {"<memories>many</memories>", {}},
        {"<label />", {"slabl"}},
        {"<label>  Two  </label>", {"slabl  Two  "}},
        // Not restored: the addresses and the serial.
        {"<ip>1.2.3.4</ip><subnet>255.0.0.0</subnet><mac>01:02:03:04:05:06</mac><pcb_serial>9</pcb_serial>", {}},
        // Document order.
        {"<memories>1</memories><label>A</label>", {"sseme1", "slablA"}},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> expected = {"samcl"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(CommandsOf(Document(std::string("<settings>") + c.settings + "</settings><actions />")), expected)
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
                                    // List 1: a touch-panel list: type, colour and the flank.
                                    "samadkestrivanol", "salad1", "sacla1 0 Touch me", "sacty1 0 2",
                                    "saccl1 0 0xFF8000", "sactf1 0 1",
                                    // List 2 has no attributes: an enabled list without source, not
                                    // the values of the list before.
                                    "samad"}));
}

// The restore's commands carry their texts whole; cutting them to what a command carries is the
// restore's work's, which compares the unit with the file.
TEST_F(BackupTest, ACommandCarriesItsTextWhole)
{
    const std::string longLabel(CBackupFormat::kMaxTextBytes, 'x');
    const std::vector<std::string> commands = CommandsOf(Document(
        "<settings /><actions><actionlist source=\"S\"><action label=\"" + longLabel + "\"><trigger /></action>"
        "</actionlist></actions>"));
    ASSERT_GE(commands.size(), 4u);
    EXPECT_EQ(commands[3], "sacla0 0 " + longLabel);
}
