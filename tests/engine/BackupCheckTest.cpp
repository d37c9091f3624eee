// What the scan and the check of a backup file refuse: all the writer never makes, nothing else.
#include "engine/BackupTestSupport.h"

namespace fs = boost::filesystem;

// A file the program could never have written is refused before anything is sent, with the
// reason on the screen: a structure the writer never makes, a text no unit's reply could carry,
// bytes and references the writer escapes. Values are never judged: text where a unit usually
// gives numbers restores, and so does a file without settings, as the writer's own files do.
TEST_F(BackupSoundTest, AFileTheProgramCouldNotHaveWrittenIsRefusedBeforeAnythingIsSent)
{
    // The unit without a transport thread: the first tick queues the poll list, once, and nothing
    // of a restore may join it.
    mUnit.reset(new CVind(mManager.get(), kUnitAddress, WithoutThreads()));
    FillUnit(*mUnit);
    mUnit->PollAt(0.025f, 0);
    const std::size_t polls = mUnit->GetQueuedCount();
    const std::string where = "\nStage left (127.0.0.20)\n" + File().generic_string();
    const std::string settings = "<settings><label>L</label><memories>16</memories></settings>";
    const std::string list = "<actionlist enabled=\"true\" source=\"Show\"><action label=\"Go\">"
                             "<trigger type=\"1\" value=\"12\" flank=\"0\" /><tasks><task type=\"3\" /></tasks>"
                             "</action></actionlist>";
    const std::string lists = "<actions>" + list + "</actions>";
    const std::string tooLong(CBackupFormat::kMaxTextBytes + 1, 'x');
    struct Case
    {
        std::string content;
        std::string reason;  // empty: restored
    };
    const Case cases[] = {
        {"<backup />", "the file's backup is empty"},
        {Document(settings), "the file has no \"actions\" element"},
        {"<backup><settings /><actions /></backup>", "the file does not name the kind of unit it is of"},
        {"<backup device=\"kalvind\"><settings /><actions /></backup>",
         "the file is the backup of another kind of unit (\"kalvind\")"},
        // Structure the writer never makes: each would restore something else than the backup.
        {Document(settings + "<actions><actionList source=\"S\" /></actions>"),
         "the file's \"actions\" holds an element \"actionList\" that a backup never holds there"},
        {Document(settings + settings + lists), "the file's \"backup\" holds \"settings\" twice"},
        {Document(settings + lists + lists), "the file's \"backup\" holds \"actions\" twice"},
        {Document(lists + settings), "the file's \"settings\", \"actions\" and \"scenes\" stand in another order than a backup's"},
        {Document(settings + lists) + Document(settings + lists),
         "the file holds 2 elements at its top; a backup holds one, \"backup\""},
        {Document(settings + "<actions><actionlist source=\"S\"><action label=\"A\"><trigger /><trigger /></action>"
                  "</actionlist></actions>"),
         "the file's \"action\" holds \"trigger\" twice (list 1, action 1)"},
        {Document(settings + "<actions><actionlist source=\"S\" /><actionlist source=\"S\"><action label=\"A\">"
                  "<tasks><task type=\"3\" paramter2=\"4\" /></tasks></action></actionlist></actions>"),
         "the file's \"task\" has an attribute \"paramter2\" that a backup never has (list 2, action 1, task 1)"},
        // Of faults in the lists and the scenes, the scenes' is named.
        {Document(settings + "<actions><actionlist source=\"S\" colour=\"red\" /></actions>"
                  "<scenes><scene label=\"x\" name=\"y\" /></scenes>"),
         "the file's \"scene\" has an attribute \"name\" that a backup never has"},
        // A list's place does not carry the last task of the list before it.
        {Document(settings + "<actions>" + list + "<actionlist source=\"S\" colour=\"red\" /></actions>"),
         "the file's \"actionlist\" has an attribute \"colour\" that a backup never has (list 2)"},
        {Document("<settings><label>L<b>old</b></label></settings>" + lists),
         "the file's \"label\" holds an element \"b\" that a backup never holds there"},
        {Document("<settings><colour>red</colour></settings>" + lists),
         "the file's \"settings\" holds an element \"colour\" that a backup never holds there"},
        {Document(settings + "<actions>stray</actions>"), "the file's \"actions\" holds text where a backup holds none"},
        // Texts no reply could carry; a number that does not fit the unit's memories.
        {Document("<settings><label>" + tooLong + "</label></settings>" + lists),
         "the label is 2,044 bytes long, longer than any value a unit gives (2,043)"},
        {Document(settings + "<actions><actionlist source=\"" + tooLong + "\" /></actions>"),
         "the source of \"actionlist\" is 2,044 bytes long, longer than any value a unit gives (2,043) (list 1)"},
        {Document("<settings><label>" + std::string(5000, 'x') + "</label></settings>" + lists),
         "the label is 5,000 bytes long, longer than any value a unit gives (2,043)"},
        // Longer in the file than any value can be written: refused before it is parsed.
        {Document("<settings><label>" + std::string(CBackupFormat::kMaxWrittenTextBytes + 1, 'x') + "</label></settings>"
                  + lists),
         "the file holds a text longer than any value a unit gives (2,043 bytes) (line 3)"},
        {Document(settings + "<actions><actionlist source=\"" + std::string(CBackupFormat::kMaxWrittenTextBytes + 1, 'x')
                  + "\" /></actions>"),
         "the file holds a text longer than any value a unit gives (2,043 bytes) (line 3)"},
        {Document("<settings><memories>4294967296</memories></settings>" + lists),
         "memories \"4294967296\" is more than a unit holds (4,294,967,295)"},
        {Document("<settings><memories>-1</memories></settings>" + lists),
         "memories \"-1\" has a sign, which a unit's memories never have"},
        {Document("<settings><memories> +5</memories></settings>" + lists),
         "memories \" +5\" has a sign, which a unit's memories never have"},
        // What the writer escapes, and markup it never writes.
        {Document("<settings><label>caf\xE9</label></settings>" + lists),
         "the file holds bytes that are not UTF-8 text, which a backup never does (line 3)"},
        {Document("<settings><label>a&#0;b</label></settings>" + lists),
         "the file holds \"&#0;\", a reference a backup never holds (line 3)"},
        {Document("<settings><label>&nbsp;</label></settings>" + lists),
         "the file holds \"&nbsp;\", a reference a backup never holds (line 3)"},
        {Document("<settings><label>a&b</label></settings>" + lists),
         "the file holds \"&b\", a reference a backup never holds (line 3)"},
        {Document("<settings><label>\x01</label></settings>" + lists),
         "the file holds a control character unescaped, which a backup never does (line 3)"},
        {Document(settings + "<actions><actionlist source=Show /></actions>"),
         "the file holds an attribute value without quotes (line 3)"},
        {Document(settings + "<actions><actionlist a=\"1\" b=\"2\" c=\"3\" d=\"4\" e=\"5\" f=\"6\" g=\"7\" h=\"8\" "
                  "i=\"9\" /></actions>"),
         "the file holds an element with more attributes than any backup's (8) (line 3)"},
        // What the writer can write restores: any text in any value, a file without settings,
        // memories as "%u" reads them.
        {Document(settings + "<actions><actionlist enabled=\"true\" source=\"Show\"><action label=\"Go\">"
                  "<trigger type=\"Red 0\" value=\"note C\" flank=\" 1\" /><tasks><task type=\"0x10\" feature=\"+1\" "
                  "function=\"1e3\" paramter0=\"4abc\" paramter1=\"&#x01;&lt;&amp;&quot;\xEF\x9F\xBF\" /></tasks>"
                  "</action></actionlist></actions>"),
         ""},
        {Document(lists), ""},
        {Document("<settings><memories>24 slots</memories></settings><actions />"), ""},
        {Document(settings + "<actions />"), ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.content);
        WriteFile(File(), c.content);
        if (c.reason.empty())
        {
            // Read, not restored: one restore of the unit would refuse the next while it runs.
            std::vector<std::string> commands;
            std::string error;
            EXPECT_TRUE(ReadBackupCommands(commands, error)) << error;
            EXPECT_FALSE(commands.empty());
            EXPECT_EQ(Beeps(), 0u);
            continue;
        }
        EXPECT_EQ(RestoreConfirmed(*mUnit), 0u);
        EXPECT_EQ(mUnit->GetServiceWork(), SERVICE_IDLE);
        EXPECT_EQ(mUnit->GetQueuedCount(), polls);
        EXPECT_EQ(Beeps(), 1u);
        EXPECT_EQ(mReasons, std::vector<std::string>{"Restore refused: " + c.reason + where});
    }

    // The values of a file without settings restore as they stand, the lists alone.
    WriteFile(File(), Document("<actions><actionlist enabled=\"false\" source=\"Show\"><action label=\"Go\">"
                               "<trigger type=\"1\" value=\"12\" flank=\"0\" /><tasks><task type=\"3\" feature=\"4\" "
                               "function=\"5\" paramter0=\"6\" paramter1=\"7\" /></tasks></action></actionlist>"
                               "</actions>"));
    std::vector<std::string> commands;
    std::string error;
    EXPECT_TRUE(ReadBackupCommands(commands, error)) << error;
    EXPECT_EQ(commands, (std::vector<std::string>{"samcl", "samadShow", "salen0 0", "salad0", "sacla0 0 Go",
                                                  "sactt0 0 1", "sactv0 0 12", "sactf0 0 0", "sacad0 0 3",
                                                  "satfe0 0 0 4", "satfu0 0 0 5", "satp00 0 0 6", "satp10 0 0 7"}));

    // The program's own backup of a unit without lists: an empty "actions", and it restores.
    CVind unit(nullptr, kUnitAddress);
    FillUnit(unit);
    ASSERT_TRUE(mBackup->Save(unit));
    EXPECT_NE(ReadFile(File()).find("    <actions />\n"), std::string::npos);
    EXPECT_TRUE(ReadBackupCommands(commands, error)) << error;
    EXPECT_EQ(commands, (std::vector<std::string>{"samcl", "slablStage left", "sseme16", "ssedu0"}));
}
