// Phrase look-up in one language: the look-up order, duplicates ignoring case, the reference list.
#include "shared/resources/Language.h"

#include "shared/foundation/Globals.h"
#include "shared/foundation/Logger.h"
#include "shared/resources/LanguageManager.h"
#include "support/MemoryLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A logger that keeps its lines in memory for the test, put back as it was afterwards.
class LanguageLogTest : public ::testing::Test
{
protected:
    // Filters the captured lines by sender, so each test sees only what the language code logged
    // under "Language".
    std::vector<std::string> Lines(const std::string& sender) const { return mLog.Lines(sender); }

private:
    CMemoryLog mLog;
};

class LanguageTest : public LanguageLogTest
{
protected:
    // The null manager leaves this language unlisted; the label "german" is what prefixes each of
    // its log lines, as in "[german] not found : ...".
    LanguageTest() : mGerman(nullptr, "german", "deutsch")
    {
        mGerman.AddPhrase("Devices", "Geraete");       // capitalised form
        mGerman.AddPhrase("Select All", "Alle waehlen"); // title form
        mGerman.AddPhrase("fIRMware", "Firmware-Datei"); // neither: found only by the scan
        mGerman.AddPhrase("ok", "Gut");                  // lower case
    }
    // Google Test builds a new fixture for each test, so every test starts with exactly the four
    // phrases added above.
    CLanguage mGerman;
};
}

// Worked cases for the quick flag: "dEvIcEs" capitalises to the stored "Devices" and "select all"
// title-cases to "Select All", so both are found at once, while "Firmware" and "OK" (capitalised
// "Ok") match no stored form and need the scan that ignores case.
TEST_F(LanguageTest, LooksUpExactCapitalisedTitleThenIgnoringCase)
{
    struct Case
    {
        const char* reference;
        const char* phrase;
        bool quick;  // found without the scan ignoring case
    };
    // Every reference here reaches its phrase one way or another, so HasPhrase without the quick
    // restriction is true for all of them.
    const Case cases[] = {
        {"Devices", "Geraete", true},       {"devices", "Geraete", true},
        {"DEVICES", "Geraete", true},       {"dEvIcEs", "Geraete", true},
        {"Select All", "Alle waehlen", true}, {"select all", "Alle waehlen", true},
        {"SELECT ALL", "Alle waehlen", true}, {"fIRMware", "Firmware-Datei", true},
        {"firmware", "Firmware-Datei", false}, {"Firmware", "Firmware-Datei", false},
        {"FIRMWARE", "Firmware-Datei", false}, {"ok", "Gut", true},
        {"OK", "Gut", false},               {"Ok", "Gut", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.reference);
        EXPECT_EQ(c.phrase, mGerman.GetPhrase(c.reference));
        EXPECT_EQ(c.quick, mGerman.HasPhrase(c.reference, true));
        EXPECT_TRUE(mGerman.HasPhrase(c.reference, false));
    }
    // A phrase found by the scan is not a miss, so nothing is logged.
    EXPECT_TRUE(Lines("Language").empty());
}

// Neither trailing spaces nor punctuation are trimmed, and the empty reference misses because the
// fixture stores no empty key.
TEST_F(LanguageTest, MissingReferenceComesBackUnchangedWithOneLogLine)
{
    const char* const missing[] = {"Properties", "Select", "Devices ", "", "ok!"};
    for (const char* reference : missing)
    {
        SCOPED_TRACE(reference);
        EXPECT_EQ(reference, mGerman.GetPhrase(reference));
        EXPECT_FALSE(mGerman.HasPhrase(reference, true));
        EXPECT_FALSE(mGerman.HasPhrase(reference, false));
    }
    const std::vector<std::string> expected = {
        "[german] not found : \"Properties\"", "[german] not found : \"Select\"",
        "[german] not found : \"Devices \"",   "[german] not found : \"\"",
        "[german] not found : \"ok!\""};
    // Exactly one line per GetPhrase call, in call order; the HasPhrase calls in the loop add
    // none.
    EXPECT_EQ(expected, Lines("Language"));
}

TEST_F(LanguageTest, HasPhraseLogsNothing)
{
    EXPECT_FALSE(mGerman.HasPhrase("Properties", false));
    EXPECT_TRUE(Lines("Language").empty());
}

// Each case form counts as a duplicate of "Devices": AddPhrase returns false, logs the reference
// as it was given, and keeps the first phrase.
TEST_F(LanguageTest, DuplicatesInEveryCaseFormKeepTheFirstPhrase)
{
    const char* const duplicates[] = {"Devices", "devices", "DEVICES", "dEVICES", "DeViCeS"};
    std::vector<std::string> expected;
    for (const char* reference : duplicates)
    {
        SCOPED_TRACE(reference);
        EXPECT_FALSE(mGerman.AddPhrase(reference, "other"));
        expected.push_back(std::string("[german] duplicate : \"") + reference + "\"");
    }
    // Still the fixture's four phrases; none of the five calls added one.
    EXPECT_EQ(4u, mGerman.GetPhraseCount());
    EXPECT_EQ("Geraete", mGerman.GetPhrase("devices"));
    EXPECT_EQ("Geraete", mGerman.GetPhrase("dEVICES"));
    // No second key appears that a later look-up could find instead of the first.
    for (unsigned int i = 0; i < mGerman.GetPhraseCount(); ++i)
        EXPECT_NE("dEVICES", mGerman.GetReference(i));
    EXPECT_EQ(expected, Lines("Language"));
}

// An empty key can be added; byte order puts it first and upper-case initials before lower-case
// ones, so "Select All" precedes "fIRMware".
TEST_F(LanguageTest, ReferencesAreStoredAsGivenInByteOrder)
{
    EXPECT_TRUE(mGerman.AddPhrase("", "Leer"));
    const std::vector<std::string> expected = {"", "Devices", "Select All", "fIRMware", "ok"};
    ASSERT_EQ(expected.size(), mGerman.GetPhraseCount());
    for (unsigned int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(expected[i], mGerman.GetReference(i));
    // Any index past the last, up to the largest unsigned value, gives an empty reference rather
    // than failing.
    EXPECT_EQ("", mGerman.GetReference(5));
    EXPECT_EQ("", mGerman.GetReference(0xFFFFFFFFu));
    // The empty reference finds the phrase stored under the empty key.
    EXPECT_EQ("Leer", mGerman.GetPhrase(""));
}

// Only the first byte is raised and the rest lowered, so "select ALL" becomes "Select all"; a
// leading digit or non-ASCII byte is left as it is.
TEST(Language, CapitalisedForm)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"a", "A"}, {"dEVICES", "Devices"}, {"select ALL", "Select all"}, {"1st", "1st"},
        {"\xc3\xa4rger", "\xc3\xa4rger"}};
    for (const auto& c : cases)
        EXPECT_EQ(c.second, CLanguage::Capitalise(c.first)) << c.first;
}

// GetIndex is the position in the manager's list in the order AddLanguage was called, and -1 for a
// language not in that list or with no manager.
TEST(Language, NamesAndIndex)
{
    CLanguageManager manager;
    CLanguage* english = new CLanguage(&manager, "english", "base");
    CLanguage* german = new CLanguage(&manager, "german", "deutsch");
    manager.AddLanguage(english);
    manager.AddLanguage(german);
    EXPECT_EQ("german", german->GetLabel());
    EXPECT_EQ("deutsch", german->GetFileStem());
    EXPECT_EQ(0, english->GetIndex());
    EXPECT_EQ(1, german->GetIndex());

    CLanguage unlisted(&manager, "french", "fr");
    EXPECT_EQ(-1, unlisted.GetIndex());
    CLanguage orphan(nullptr, "dutch", "nl");
    EXPECT_EQ(-1, orphan.GetIndex());
}

// With gLogger null, adding, duplicate rejection and the missing-reference fallback still work;
// the saved logger is put back for later tests.
TEST(Language, WorksWithoutLogger)
{
    CLogger* const saved = gLogger;
    gLogger = nullptr;
    CLanguage language(nullptr, "english", "english");
    EXPECT_TRUE(language.AddPhrase("Label", "Name"));
    EXPECT_FALSE(language.AddPhrase("label", "Other"));
    EXPECT_EQ("Name", language.GetPhrase("LABEL"));
    EXPECT_EQ("Missing", language.GetPhrase("Missing"));
    gLogger = saved;
}
