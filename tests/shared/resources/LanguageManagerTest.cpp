// The language manager: the look-up through the current language, selecting a language, the label order, the missing-phrase report.
#include "shared/resources/LanguageManager.h"

#include "shared/foundation/Globals.h"
#include "shared/foundation/Logger.h"
#include "shared/foundation/names/Notify.h"
#include "shared/foundation/Observer.h"
#include "shared/resources/Language.h"
#include "support/MemoryLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
class CRecordingObserver : public CObserver
{
public:
    // Keeps every notice code in order, so tests can check both how many arrived and which codes
    // they carried.
    void Update(CSubject* /*subject*/, int code) override { codes.push_back(code); }
    std::vector<int> codes;
};

class LanguageManagerTest : public ::testing::Test
{
protected:
    // The label doubles as the file stem. The language gets the manager as its parent and is
    // handed to AddLanguage; the fixture keeps the pointer only for comparisons.
    CLanguage* Add(const std::string& label, const std::vector<std::pair<std::string, std::string>>& phrases)
    {
        CLanguage* language = new CLanguage(&mManager, label, label);
        for (const auto& phrase : phrases)
            language->AddPhrase(phrase.first, phrase.second);
        mManager.AddLanguage(language);
        return language;
    }
    std::vector<std::string> Lines(const std::string& sender) const { return mLog.Lines(sender); }

    CMemoryLog mLog;
    CLanguageManager mManager;
};
}

// With no current language, a look-up returns the reference itself, upper-cased when asked, and
// logs nothing under "Language".
TEST_F(LanguageManagerTest, WithoutLanguageEveryLookUpIsTheReference)
{
    EXPECT_EQ("Devices", mManager.GetPhrase("Devices", false));
    EXPECT_EQ("DEVICES", mManager.GetPhrase("Devices", true));
    EXPECT_EQ("PROPERTIES", mManager.GetPhrase("properties", true));
    EXPECT_EQ("", mManager.GetPhrase("", true));
    // Only ASCII letters change case; other bytes pass through.
    EXPECT_EQ("GR\xc3\xa4" "SSE 1-2", mManager.GetPhrase("gr\xc3\xa4" "sse 1-2", true));
    EXPECT_EQ("", mManager.GetCurrentLabel());
    EXPECT_TRUE(Lines("Language").empty());
}

TEST_F(LanguageManagerTest, LookUpGoesThroughTheCurrentLanguage)
{
    Add("english", {{"Devices", "Devices"}});
    Add("german", {{"Devices", "Geraete"}, {"progress", "Fortschritt"}});
    mManager.SetLanguage("german");
    // The reference matches ignoring case ("devices" finds "Devices"), and upper-casing applies to
    // the translated text.
    EXPECT_EQ("Geraete", mManager.GetPhrase("devices", false));
    EXPECT_EQ("GERAETE", mManager.GetPhrase("Devices", true));
    EXPECT_EQ("FORTSCHRITT", mManager.GetPhrase("PROGRESS", true));
    EXPECT_EQ("Size", mManager.GetPhrase("Size", false));
    EXPECT_EQ("SIZE", mManager.GetPhrase("Size", true));
    // A miss falls back to the reference and logs one line per look-up, so the two misses for
    // "Size" give two identical lines.
    EXPECT_EQ(std::vector<std::string>({"[german] not found : \"Size\"", "[german] not found : \"Size\""}),
              Lines("Language"));
}

// A notice is sent only when the current language changes. An unknown label clears the current
// language, which counts as a change only if one was selected.
TEST_F(LanguageManagerTest, SetLanguageNotifiesOnlyOnAChange)
{
    CLanguage* english = Add("english", {});
    CLanguage* german = Add("German", {});
    CRecordingObserver observer;
    observer.Observe(&mManager);

    struct Step
    {
        const char* label;
        CLanguage* current;
        bool notifies;
    };
    const Step steps[] = {
        {"", nullptr, false},          // none to none
        {"klingon", nullptr, false},   // unknown while none is current
        {"ENGLISH", english, true},    // any case selects
        {"english", english, false},   // same language again
        {"german", german, true},
        {"klingon", nullptr, true},    // an unknown label clears the current language
        {"klingon", nullptr, false},   // ... once
        {"GeRmAn", german, true},
    };
    size_t expectedCodes = 0;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.label);
        mManager.SetLanguage(step.label);
        if (step.notifies)
            ++expectedCodes;
        // ASSERT stops the loop at the first wrong count, so later steps are not judged against a
        // shifted total.
        ASSERT_EQ(expectedCodes, observer.codes.size());
        EXPECT_EQ(step.current != nullptr, mManager.IsCurrentLanguage(step.current));
        EXPECT_EQ(step.current ? step.current->GetLabel() : std::string(), mManager.GetCurrentLabel());
    }
    for (int code : observer.codes)
        EXPECT_EQ(NOTIFY_UNKNOWN, code);
    // Null never counts as current, even while no language is selected.
    EXPECT_FALSE(mManager.IsCurrentLanguage(nullptr));
    EXPECT_FALSE(mManager.IsCurrentLanguage(english));
}

// Label look-up ignores case, but needs the whole label: "germ" finds nothing. With two labels
// equal ignoring case, the one added first is found.
TEST_F(LanguageManagerTest, FindsLanguagesByLabelIgnoringCaseFirstListedFirst)
{
    CLanguage* english = Add("English", {});
    CLanguage* german = Add("german", {});
    CLanguage* second = Add("ENGLISH", {});
    EXPECT_EQ(english, mManager.FindLanguage("english"));
    EXPECT_EQ(german, mManager.FindLanguage("GERMAN"));
    EXPECT_EQ(nullptr, mManager.FindLanguage("germ"));
    EXPECT_EQ(nullptr, mManager.FindLanguage(""));

    EXPECT_EQ(3u, mManager.GetLanguageCount());
    EXPECT_EQ(second, mManager.GetLanguage(2));
    EXPECT_EQ(nullptr, mManager.GetLanguage(3));
    EXPECT_EQ(1, mManager.IndexOf(german));
    EXPECT_EQ(-1, mManager.IndexOf(nullptr));

    // Adding null or a listed language changes nothing.
    mManager.AddLanguage(nullptr);
    mManager.AddLanguage(german);
    EXPECT_EQ(3u, mManager.GetLanguageCount());
}

TEST_F(LanguageManagerTest, ClearingLeavesNoCurrentLanguage)
{
    Add("english", {{"Devices", "Units"}});
    mManager.SetLanguage("english");
    mManager.ClearLanguages();
    EXPECT_EQ(0u, mManager.GetLanguageCount());
    EXPECT_EQ("Devices", mManager.GetPhrase("Devices", false));
    EXPECT_EQ("", mManager.GetCurrentLabel());
}

// Each spelling held by any language is a reference of its own, sorted by bytes: "PROPERTIES"
// comes before "Properties" because 'R' (0x52) is below 'r' (0x72). A language holding the
// reference in any case counts as having it, so french's "devices" covers "Devices". Lines are
// grouped by language in list order.
TEST_F(LanguageManagerTest, ReportsEveryLanguageLackingAReference)
{
    Add("english", {{"Devices", "Devices"}, {"Properties", "Properties"}, {"Size", "Size"}});
    Add("german", {{"Devices", "Geraete"}});
    Add("french", {{"devices", "Appareils"}, {"PROPERTIES", "Proprietes"}});
    mManager.ReportMissingPhrases();
    // A reference held in another case counts as present; byte order of references, list order of
    // languages. Each spelling that some language holds is a reference of its own.
    const std::vector<std::string> expected = {
        "\"german\" does not contain phrase \"PROPERTIES\"",
        "\"german\" does not contain phrase \"Properties\"",
        "\"german\" does not contain phrase \"Size\"",
        "\"french\" does not contain phrase \"Size\"",
    };
    EXPECT_EQ(expected, Lines("LanguageManager"));
}

TEST_F(LanguageManagerTest, ReportIsQuietWhenEveryLanguageHoldsEveryReference)
{
    // The report is called with no language, with one, and with two that match only ignoring case;
    // none of these produces a line.
    mManager.ReportMissingPhrases();
    Add("english", {{"Devices", "Devices"}});
    mManager.ReportMissingPhrases();
    Add("german", {{"DEVICES", "Geraete"}});
    mManager.ReportMissingPhrases();
    EXPECT_TRUE(Lines("LanguageManager").empty());
}

TEST_F(LanguageManagerTest, ReportWithoutLoggerDoesNothing)
{
    Add("english", {{"Devices", "Devices"}});
    Add("german", {});
    CLogger* const logger = gLogger;
    // With no logger the report must return without logging. The logger is restored before the
    // check, which reads the log through it.
    gLogger = nullptr;
    mManager.ReportMissingPhrases();
    gLogger = logger;
    EXPECT_TRUE(Lines("LanguageManager").empty());
}

// Labels compare by upper-cased bytes, and a prefix sorts first. Labels equal ignoring case give
// false both ways, as a sort needs.
TEST(CompareLanguageLabels, UpperCasedBytesThenShorterFirst)
{
    struct Case
    {
        const char* a;
        const char* b;
        bool before;
    };
    const Case cases[] = {
        {"english", "german", true},  {"german", "english", false}, {"English", "german", true},
        {"english", "German", true},  {"eng", "english", true},     {"english", "eng", false},
        {"English", "english", false}, {"english", "ENGLISH", false}, {"", "a", true},
        {"", "", false},
        // '_' lies between the upper- and the lower-case letters: the comparison is upper-cased.
        {"a_", "ab", false},          {"ab", "a_", true},
    };
    for (const Case& c : cases)
    {
        CLanguage a(nullptr, c.a, c.a);
        CLanguage b(nullptr, c.b, c.b);
        EXPECT_EQ(c.before, CompareLanguageLabels(&a, &b)) << '"' << c.a << "\" before \"" << c.b << '"';
    }
}

TEST(CompareLanguageLabels, SortsAListOfLanguages)
{
    // The stems are chosen unlike the labels, so the result shows that the sort follows the labels
    // only. "eng" comes before "English" as its prefix.
    std::vector<CLanguage> owned = {{nullptr, "swedish", "s"}, {nullptr, "English", "e"}, {nullptr, "dutch", "d"},
                                    {nullptr, "eng", "x"}};
    std::vector<const CLanguage*> list;
    for (const CLanguage& language : owned)
        list.push_back(&language);
    std::sort(list.begin(), list.end(), CompareLanguageLabels);
    std::vector<std::string> labels;
    for (const CLanguage* language : list)
        labels.push_back(language->GetLabel());
    EXPECT_EQ(std::vector<std::string>({"dutch", "eng", "English", "swedish"}), labels);
}

TEST(LanguageManager, FolderIsTheApplicationFoldersLanguages)
{
    const boost::filesystem::path saved = gApplicationDirectory;
    gApplicationDirectory = "/opt/tarvo";
    CLanguageManager manager;
    // The folder is the application folder with "languages" appended. The global is restored by
    // hand afterwards.
    EXPECT_EQ("/opt/tarvo/languages", manager.GetFolder());
    gApplicationDirectory = saved;
}

TEST(LanguageManager, DestructionReleasesObserversAndLanguages)
{
    CRecordingObserver observer;
    {
        CLanguageManager manager;
        manager.AddLanguage(new CLanguage(&manager, "english", "english"));
        manager.AddLanguage(new CLanguage(&manager, "german", "german"));
        manager.SetLanguage("german");
        // Observing starts only after SetLanguage, so the only code recorded is the one sent when
        // the manager is destroyed with its two languages.
        observer.Observe(&manager);
    }
    EXPECT_EQ(std::vector<int>({NOTIFY_RELEASE}), observer.codes);
}
