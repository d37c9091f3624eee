// The backup summary's text: whatever ToText gives, Parse gives back; anything else is refused.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/BackupSummary.h"
#include "engine/LongestUncarried.h"

namespace
{
std::string RandomBytes(std::mt19937& random, std::size_t most)
{
    std::string text(random() % (most + 1), '\0');
    for (char& c : text)
    {
        c = static_cast<char>(random() % 256);
    }
    return text;
}
}  // namespace

TEST(BackupSummaryTest, EveryGeneratedSummaryReadsBackAsItWasWritten)
{
    std::mt19937 random(7);
    for (int i = 0; i < 2000; ++i)
    {
        CBackupSummary written;
        written.fingerprint = RandomBytes(random, 64);
        written.writtenAt = RandomBytes(random, 24);
        written.hasSettings = random() % 2 == 0;
        written.label = RandomBytes(random, i % 10 == 0 ? 2048 : 40);
        written.ip = RandomBytes(random, 16);
        written.lists = static_cast<std::uint32_t>(random());
        written.actions = i % 3 == 0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(random() % 1025);
        written.tasks = static_cast<std::uint32_t>(random() % 2049);
        written.uncarried = i % 4 == 0 ? RandomBytes(random, CBackupSummary::kMaxUncarriedBytes) : std::string();
        CBackupSummary read;
        ASSERT_TRUE(read.Parse(written.ToText())) << i;
        EXPECT_EQ(written, read) << i;
    }
}

TEST(BackupSummaryTest, ATextThatToTextCannotGiveIsRefusedAndChangesNothing)
{
    CBackupSummary kept;
    kept.label = "kept";
    const std::string whole = kept.ToText();
    const char* const cases[] = {
        "", "garbage", "1:a", "0:0:0:",
        // One field too many, one too few, a flag that is not 0 or 1, a count past 32 bits.
        "0:0:1:00:0:1:01:01:00:", "0:0:1:00:0:1:01:0", "0:0:1:20:0:1:01:01:0",
        "0:0:1:00:0:1:010:42949672961:0", "0:0:1:00:0:1:02:011:0",
    };
    for (const char* text : cases)
    {
        CBackupSummary summary = kept;
        EXPECT_FALSE(summary.Parse(text)) << text;
        EXPECT_EQ(kept, summary) << text;
    }
    EXPECT_FALSE(kept.Parse(whole.substr(0, whole.size() - 1)));
    EXPECT_FALSE(kept.Parse(whole + "x"));
    // The values no command carries: a ninth field never empty nor longer than the bound, and
    // nothing after it.
    const std::string longest(CBackupSummary::kMaxUncarriedBytes, 'u');
    CBackupSummary summary = kept;
    EXPECT_TRUE(summary.Parse(whole + "2048:" + longest));
    EXPECT_EQ(longest, summary.uncarried);
    for (const std::string& text : {whole + "2049:" + longest + "u", whole + "1:u1:u"})
    {
        summary = kept;
        EXPECT_FALSE(summary.Parse(text));
        EXPECT_EQ(kept, summary);
    }
}

// The unit the backup was taken from and when, or that the file has no settings. The file's label
// and address are any bytes: described, they stay on the sentence's one line (a line feed would
// end it), and an address longer than any is shortened with a mark.
TEST(BackupSummaryTest, DescribeNamesTheUnitAndTheTimeOnOneShortLine)
{
    const struct
    {
        bool hasSettings;
        std::string label;
        std::string ip;
        std::string described;
    } cases[] = {
        {true, "Stage 2", "10.77.0.11", "Stage 2 (10.77.0.11), written 2026-12-15 15:57:52"},
        {false, "Stage 2", "10.77.0.11", "a backup without settings, written 2026-12-15 15:57:52"},
        {true, "Stage\n2", "10.77.0.11", "Stage?2 (10.77.0.11), written 2026-12-15 15:57:52"},
        {true, "Stage 2", "10.77.0.11\r\n\x01", "Stage 2 (10.77.0.11\?\?\?), written 2026-12-15 15:57:52"},
        {true, "", std::string(2043, '9'), std::string(24, '9') + "..., written 2026-12-15 15:57:52"},
    };
    for (const auto& c : cases)
    {
        CBackupSummary summary;
        summary.writtenAt = "2026-12-15 15:57:52";
        summary.hasSettings = c.hasSettings;
        summary.label = c.label;
        summary.ip = c.ip;
        EXPECT_EQ(c.described, summary.Describe()) << c.label;
    }
}

// The longest account of values no command carries that a file within the bounds can give fits
// what the summary carries, so that an examination never fails on it.
TEST(BackupSummaryTest, TheLongestAccountOfUncarriedValuesFitsTheSummary)
{
    const std::string longest = LongestUncarried();
    EXPECT_NE(longest.find("; 1 more)"), std::string::npos) << longest;
    EXPECT_NE(longest.find("; 20 more)"), std::string::npos) << longest;
    EXPECT_LE(longest.size(), CBackupSummary::kMaxUncarriedBytes);
    CBackupSummary summary;
    summary.uncarried = longest;
    CBackupSummary read;
    ASSERT_TRUE(read.Parse(summary.ToText()));
    EXPECT_EQ(read.uncarried, longest);
}
