// Language files: reading them into the manager, and the language store in the common folder.
#include "shared/resources/LanguageManager.h"

#include "shared/foundation/Globals.h"
#include "shared/foundation/Logger.h"
#include "shared/foundation/Observer.h"
#include "shared/resources/Language.h"
#include "support/Files.h"
#include "support/MemoryLog.h"
#include "support/ScopedValue.h"
#include "support/TempDir.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace fs = boost::filesystem;

namespace
{
// Counts every Update call whatever its code, so the tests can check how many notices one Load
// sends.
class CCountingObserver : public CObserver
{
public:
    void Update(CSubject* /*subject*/, int /*code*/) override { ++count; }
    int count = 0;
};

// Sets or clears the immutable flag of a file: even root cannot delete it while set.
bool SetImmutable(const fs::path& path, bool immutable)
{
    // The flag ioctls need a descriptor; if the file cannot be opened the function reports false,
    // and the caller skips its test.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    // The current attribute bits are read first, so that only the immutable bit is changed and the
    // others are written back as they were.
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok)
    {
        flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        // Setting or clearing this flag fails without the privilege for it or on a file system
        // without the attribute; that failure comes back as false.
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

// The shipped english file. Tests compare the copied bytes against this exact text, and the load
// tests rely on its "progress" phrase, which the German file lacks.
const char* const kEnglish =
    "<?xml version=\"1.0\"?>\n"
    "<show>\n"
    "  <languages>\n"
    "    <language label=\"english\">\n"
    "      <phrase ref=\"Devices\">Devices</phrase>\n"
    "      <phrase ref=\"progress\">Progress</phrase>\n"
    "    </language>\n"
    "  </languages>\n"
    "</show>\n";

// A common folder and an application folder with two shipped language files, for one test.
class LanguageFilesTest : public ::testing::Test
{
protected:
    // Ships two language files whose extensions differ in case, plus a text file. The install test
    // expects both .xml files to be copied and notes.txt not, so the extension match ignores case.
    // The German file uses the element names sprache and p, which Load still reads.
    void SetUp() override
    {
        fs::create_directories(mCommon);
        fs::create_directories(mApplication / "languages");
        WriteFile(mApplication / "languages" / "english.xml", kEnglish);
        WriteFile(mApplication / "languages" / "Deutsch.XML",
                  "<show><languages><sprache label=\"deutsch\"><p ref=\"Devices\">Geräte</p></sprache>"
                  "</languages></show>");
        WriteFile(mApplication / "languages" / "notes.txt", "not a language file");
        // The manager is built only here, after the member initialisers have pointed the global
        // folders at the temporary tree. Anything it reads from those globals therefore already
        // sees the test's folders.
        mManager.reset(new CLanguageManager());
    }

    fs::path Store(const char* relative) const { return mCommon / relative; }

    // Only lines sent as "LanguageManager" are returned; the "Language" sender's look-up misses
    // are left out.
    std::vector<std::string> Lines() const { return mLog.Lines("LanguageManager"); }

    // Matches a part of a line rather than a whole line, so checks need not repeat the full log
    // format; most callers expect exactly one match.
    size_t CountContaining(const std::string& part) const
    {
        size_t count = 0;
        for (const std::string& line : Lines())
            count += line.find(part) != std::string::npos ? 1 : 0;
        return count;
    }

    std::vector<std::string> Labels() const
    {
        std::vector<std::string> labels;
        // Labels come back in the manager's list order; after Load that order is the label order
        // (for example Afrikaans, deutsch, english).
        for (unsigned i = 0; i < mManager->GetLanguageCount(); ++i)
            labels.push_back(mManager->GetLanguage(i)->GetLabel());
        return labels;
    }

    // Members are built in declaration order and destroyed in reverse. The paths are derived from
    // mTemp, the scoped values take those paths, and mManager goes first on teardown while the
    // folders still exist.
    CTempDir mTemp;
    CMemoryLog mLog;
    const fs::path mCommon = fs::path(mTemp.Path()) / "common";
    const fs::path mApplication = fs::path(mTemp.Path()) / "app";
    CScopedValue<fs::path> mCommonDirectory{gCommonDirectory, mCommon};
    CScopedValue<fs::path> mApplicationDirectory{gApplicationDirectory, mApplication};
    std::unique_ptr<CLanguageManager> mManager;
};
}

// A fresh store is stale. Installing creates Factory, User and a version file holding "1.01.3\n",
// and copies only the shipped .xml files.
TEST_F(LanguageFilesTest, InstallCopiesTheShippedFilesAndKeepsTheUsersOwn)
{
    EXPECT_FALSE(mManager->IsCurrent());
    mManager->UpdateUserFolder();

    EXPECT_TRUE(fs::is_directory(Store("Languages/Factory")));
    EXPECT_TRUE(fs::is_directory(Store("Languages/User")));
    EXPECT_EQ(ReadFile(Store("Languages/version.txt")), "1.01.3\n");
    EXPECT_EQ(FilesIn(Store("Languages/Factory")), (std::set<std::string>{"english.xml", "Deutsch.XML"}));
    EXPECT_EQ(ReadFile(Store("Languages/Factory/english.xml")), kEnglish);
    EXPECT_TRUE(mManager->IsCurrent());

    // A current store is left as it is.
    WriteFile(Store("Languages/Factory/stray.xml"), "<show/>");
    mManager->UpdateUserFolder();
    EXPECT_TRUE(fs::exists(Store("Languages/Factory/stray.xml")));

    // Installing again renews Factory from the shipped files; User keeps its files.
    WriteFile(Store("Languages/User/mine.xml"), "<show/>");
    // Removing a shipped file before Install shows that Factory is rebuilt from scratch, not
    // merged; User's own file is kept.
    fs::remove(mApplication / "languages" / "Deutsch.XML");
    EXPECT_TRUE(mManager->Install());
    EXPECT_EQ(FilesIn(Store("Languages/Factory")), (std::set<std::string>{"english.xml"}));
    EXPECT_EQ(FilesIn(Store("Languages/User")), (std::set<std::string>{"mine.xml"}));
    EXPECT_TRUE(mManager->IsCurrent());
}

// The cases show that a version of at least 1.01.3, compared number by number, counts as current.
// So 1.02.0 and 2.00.0 pass and 1.01.2 fails. Text after a space is tolerated, text joined to the
// last number is not, and empty, blank or non-numeric files are stale.
TEST_F(LanguageFilesTest, TheVersionFileAndTheFoldersDecideWhetherTheStoreIsCurrent)
{
    struct Case
    {
        const char* versionText;  // null: the version file is a folder that is not empty
        bool current;
    };
    const Case cases[] = {
        {"1.01.3\n", true},  {"1.02.0\n", true}, {"2.00.0", true},     {"1.01.3 and more\n", true},
        {"1.01.2\n", false}, {"0.99.9\n", false}, {"", false},          {"\n\n", false},
        {"abc\n", false},    {"1.x.3\n", false},  {"1.01.3x\n", false}, {nullptr, false},
    };
    ASSERT_TRUE(mManager->Install());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.versionText ? c.versionText : "(a folder)");
        // remove_all, because the case before may have left version.txt as a non-empty folder.
        fs::remove_all(Store("Languages/version.txt"));
        if (c.versionText)
            WriteFile(Store("Languages/version.txt"), c.versionText);
        else
        {
            fs::create_directory(Store("Languages/version.txt"));
            // A file inside the folder makes the manager's delete of "the version file" fail,
            // which is the failure this case checks.
            WriteFile(Store("Languages/version.txt/inside"), "");
        }
        EXPECT_EQ(mManager->IsCurrent(), c.current);

        // A stale store is installed again by the update, a current one is left alone.
        WriteFile(Store("Languages/Factory/stray.xml"), "<show/>");
        mManager->UpdateUserFolder();
        EXPECT_EQ(fs::exists(Store("Languages/Factory/stray.xml")), c.current);
        if (c.versionText)
        {
            EXPECT_TRUE(mManager->IsCurrent());
            if (!c.current)
            {
                // A stale store gets a fresh version file; a current one keeps its own text, such
                // as "2.00.0", so only the stale cases are checked here.
                EXPECT_EQ(ReadFile(Store("Languages/version.txt")), "1.01.3\n");
            }
        }
        else
        {
            // A folder in place of the version file cannot be replaced: logged, and still not current.
            EXPECT_FALSE(mManager->IsCurrent());
            // Exactly one match over the whole log, since only the last case makes version.txt a
            // folder.
            EXPECT_EQ(CountContaining("Failed to delete file: " + Store("Languages/version.txt").generic_string()), 1u);
        }
    }
}

// Each of the two folders and the version file is in turn deleted from a complete store; the store
// must turn stale, and one update must repair it.
TEST_F(LanguageFilesTest, AMissingFolderOrALinkMakesTheStoreStale)
{
    const fs::path elsewhere = fs::path(mTemp.Path()) / "elsewhere";
    fs::create_directories(elsewhere);
    for (const char* missing : {"Languages/User", "Languages/Factory", "Languages/version.txt"})
    {
        SCOPED_TRACE(missing);
        // Install is repeated in each pass because the pass before may have left a folder missing
        // after its link was removed.
        ASSERT_TRUE(mManager->Install());
        fs::remove_all(Store(missing));
        EXPECT_FALSE(mManager->IsCurrent());
        mManager->UpdateUserFolder();
        EXPECT_TRUE(mManager->IsCurrent());

        // A link in a folder's place does not count as the folder.
        if (std::string(missing) != "Languages/version.txt")
        {
            fs::remove_all(Store(missing));
            // A link to a real directory in place of User or Factory still leaves the store stale,
            // so the check looks at the entry itself, not at what it points to.
            fs::create_directory_symlink(elsewhere, Store(missing));
            EXPECT_FALSE(mManager->IsCurrent());
            fs::remove(Store(missing));
        }
    }
    // Without the whole Languages folder the store is stale as well.
    fs::remove_all(Store("Languages"));
    EXPECT_FALSE(mManager->IsCurrent());
}

TEST_F(LanguageFilesTest, AFailedCopyLeavesTheStoreStaleUntilAnInstallationSucceeds)
{
    // First a complete store; then Factory goes, so the next update installs again.
    ASSERT_TRUE(mManager->Install());
    fs::remove_all(Store("Languages/Factory"));
    // The big file is 2520 bytes: 10 bytes of opening, 2500 'x', 10 bytes of closing, well over
    // the 1000-byte limit set below, while english.xml fits.
    const std::string big = "<show><!--" + std::string(2500, 'x') + "--></show>";
    WriteFile(mApplication / "languages" / "big.xml", big);

    // Files may grow to 1000 bytes only: the big file cannot be copied.
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. Ignoring it
    // makes the write fail with an error instead, so the manager sees a failed copy.
    void (*savedHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    mManager->UpdateUserFolder();
    // The limit and the handler are restored before the checks, so that later writes in this test
    // are not cut short.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);

    EXPECT_EQ(CountContaining("Failed to copy file: " + (mApplication / "languages" / "big.xml").generic_string()), 1u);
    // Files that fit are still copied, but no version file is written, so the store stays stale
    // and the next update retries.
    EXPECT_TRUE(fs::exists(Store("Languages/Factory/english.xml")));
    EXPECT_FALSE(fs::exists(Store("Languages/version.txt")));
    EXPECT_FALSE(mManager->IsCurrent());

    mManager->UpdateUserFolder();
    EXPECT_TRUE(mManager->IsCurrent());
    EXPECT_EQ(ReadFile(Store("Languages/Factory/big.xml")), big);
}

TEST_F(LanguageFilesTest, AFailureRenewingFactoryIsLoggedNotThrown)
{
    ASSERT_TRUE(mManager->Install());
    const fs::path pinned = Store("Languages/Factory/pinned.xml");
    WriteFile(pinned, "<show/>");
    if (!SetImmutable(pinned, true))
        GTEST_SKIP() << "the file system or the user cannot pin a file";
    // The version file is removed first, so the check below can prove that a failed Install writes
    // none.
    fs::remove(Store("Languages/version.txt"));

    bool installed = true;
    EXPECT_NO_THROW(installed = mManager->Install());
    // The flag is cleared at once, so the following update can delete the file and the temporary
    // folder can be removed.
    SetImmutable(pinned, false);

    EXPECT_FALSE(installed);
    EXPECT_EQ(CountContaining("Failed to delete directory: " + Store("Languages/Factory").generic_string()), 1u);
    EXPECT_FALSE(fs::exists(Store("Languages/version.txt")));
    EXPECT_FALSE(mManager->IsCurrent());

    mManager->UpdateUserFolder();
    EXPECT_TRUE(mManager->IsCurrent());
    // Once unpinned, the file goes with the old Factory when the update reinstalls.
    EXPECT_FALSE(fs::exists(pinned));
}

TEST_F(LanguageFilesTest, WithoutAnAbsoluteCommonFolderNothingIsTouched)
{
    const fs::path cwd = fs::current_path();
    // The working folder is moved into the temporary tree, so anything written through a relative
    // common path would land where the checks below would see it. The decoy
    // Languages/Factory/english.xml there also shows that Load reads nothing from it.
    fs::current_path(mTemp.Path());
    fs::create_directories(fs::path(mTemp.Path()) / "Languages" / "Factory");
    WriteFile(fs::path(mTemp.Path()) / "Languages" / "Factory" / "english.xml", kEnglish);
    for (const char* folder : {"", "relative/common"})
    {
        SCOPED_TRACE(folder);
        gCommonDirectory = folder;
        EXPECT_FALSE(mManager->IsCurrent());
        EXPECT_FALSE(mManager->Install());
        mManager->UpdateUserFolder();
        mManager->Load();
        EXPECT_EQ(mManager->GetLanguageCount(), 0u);
        EXPECT_EQ(FilesIn(mTemp.Path()), (std::set<std::string>{"Languages", "app", "common"}));
        EXPECT_EQ(FilesIn(fs::path(mTemp.Path()) / "Languages"), (std::set<std::string>{"Factory"}));
        EXPECT_EQ(FilesIn(fs::path(mTemp.Path()) / "Languages" / "Factory"), (std::set<std::string>{"english.xml"}));
    }
    fs::current_path(cwd);
    // Six "No common folder" lines over both passes. Each Load also logs "0 languages loaded",
    // giving two.
    EXPECT_EQ(CountContaining("No common folder"), 6u);
    EXPECT_EQ(CountContaining("0 languages loaded"), 2u);
    EXPECT_TRUE(FilesIn(mCommon).empty());
}

TEST_F(LanguageFilesTest, LinksInTheStoreAreNeverFollowed)
{
    // A linked store is left alone, and so is what the link points to.
    const fs::path elsewhere = fs::path(mTemp.Path()) / "elsewhere";
    fs::create_directories(elsewhere / "Factory");
    WriteFile(elsewhere / "Factory" / "keep.xml", "not ours");
    fs::create_directory_symlink(elsewhere, Store("Languages"));
    // A store that is itself a link is refused and logged once; nothing under the folder it points
    // to is changed.
    EXPECT_FALSE(mManager->Install());
    EXPECT_EQ(FilesIn(elsewhere), (std::set<std::string>{"Factory"}));
    EXPECT_EQ(FilesIn(elsewhere / "Factory"), (std::set<std::string>{"keep.xml"}));
    EXPECT_EQ(CountContaining("is a link"), 1u);

    // A linked Factory is removed as a link; the folder it pointed to keeps its files.
    fs::remove(Store("Languages"));
    fs::create_directories(Store("Languages/User"));
    fs::create_directory_symlink(elsewhere / "Factory", Store("Languages/Factory"));
    // A linked Factory is removed as a link and replaced by a real folder. The target keeps
    // keep.xml, so deletion did not go through the link.
    EXPECT_TRUE(mManager->Install());
    EXPECT_EQ(FilesIn(elsewhere / "Factory"), (std::set<std::string>{"keep.xml"}));
    EXPECT_FALSE(fs::is_symlink(Store("Languages/Factory")));
    EXPECT_EQ(FilesIn(Store("Languages/Factory")), (std::set<std::string>{"english.xml", "Deutsch.XML"}));
    EXPECT_TRUE(mManager->IsCurrent());
}

// Labels merge ignoring case, and the first spelling stays: "english" from Factory and "Afrikaans"
// from the first user element. On a clash the first text wins ("Devices" stays), and new
// references join, giving english 3 phrases: Devices, progress, Date. Both languages blocks are
// read, while other, text and comment nodes are skipped.
TEST_F(LanguageFilesTest, LoadReadsFactoryThenUserMergesLabelsAndSelectsEnglish)
{
    ASSERT_TRUE(mManager->Install());
    // A user file repeats the english label in other case: its new phrase joins the language,
    // its clash keeps the factory text. Elements of any name count; other nodes are skipped.
    WriteFile(Store("Languages/User/mine.xml"),
              "<show>\n"
              "  <!-- the user's additions -->\n"
              "  <languages>\n"
              "    <x label=\"ENGLISH\"><y ref=\"Devices\">Units</y>stray text<z ref=\"Date\">Date</z></x>\n"
              "    <x label=\"Afrikaans\"><y ref=\"Devices\">Toestelle</y></x>\n"
              "  </languages>\n"
              "  <other><x label=\"ignored\"/></other>\n"
              "  <languages><x label=\"afrikaans\"><y ref=\"Date\">Datum</y></x></languages>\n"
              "</show>\n");
    CCountingObserver observer;
    mManager->Attach(&observer);

    mManager->Load();

    EXPECT_EQ(Labels(), (std::vector<std::string>{"Afrikaans", "deutsch", "english"}));
    const CLanguage* english = mManager->FindLanguage("english");
    ASSERT_NE(english, nullptr);
    EXPECT_EQ(english->GetFileStem(), "english");
    EXPECT_EQ(english->GetPhraseCount(), 3u);
    EXPECT_EQ(english->GetPhrase("Devices"), "Devices");
    EXPECT_EQ(english->GetPhrase("Date"), "Date");
    EXPECT_EQ(mManager->FindLanguage("afrikaans")->GetPhraseCount(), 2u);
    // The file stem records the file the label first came from.
    EXPECT_EQ(mManager->FindLanguage("afrikaans")->GetFileStem(), "mine");
    EXPECT_EQ(mManager->FindLanguage("deutsch")->GetFileStem(), "Deutsch");
    // After loading, english is selected, and the observer hears of it exactly once.
    EXPECT_EQ(mManager->GetCurrentLabel(), "english");
    EXPECT_EQ(mManager->GetPhrase("progress", true), "PROGRESS");
    EXPECT_EQ(observer.count, 1);

    EXPECT_EQ(CountContaining("Loading from \"" + Store("Languages").generic_string() + "\""), 1u);
    EXPECT_EQ(CountContaining("3 languages loaded"), 1u);
    // The report names what each language lacks.
    EXPECT_EQ(CountContaining("\"deutsch\" does not contain phrase \"Date\""), 1u);
    EXPECT_EQ(CountContaining("\"deutsch\" does not contain phrase \"progress\""), 1u);
    mManager->Detach(&observer);
}

// Each bad file is logged once with its path and skipped, so the good languages still load.
TEST_F(LanguageFilesTest, BadFilesAndIncompleteElementsAreLoggedAndSkipped)
{
    ASSERT_TRUE(mManager->Install());
    struct Case
    {
        const char* name;
        std::string content;
    };
    const Case bad[] = {
        {"empty.xml", ""},
        {"unclosed.xml", "<show><languages><l label=\"x\"><p ref=\"a\">A</p>"},
        {"broken.xml", "<show><languages></show>"},
        // A UTF-8 lead byte at the very end announces bytes that are not there.
        {"cut.xml", "<show><languages><l label=\"x\"><p ref=\"a\">\xF4"},
        {"nested.xml", [] {
             std::string text;
             for (int i = 0; i < 5000; ++i)
                 text += "<a>";
             return text;
         }()},
    };
    for (const Case& c : bad)
        WriteFile(Store("Languages/User") / c.name, c.content);
    // A root other than show yields no language and no error line, which is why "nope" is absent
    // from the labels.
    WriteFile(Store("Languages/User/noshow.xml"), "<languages><l label=\"nope\"/></languages>");
    // The nameless language and the phrase without ref are skipped. The empty phrase and the one
    // holding only an element both count as "without text", which gives 2. Only "Devices"
    // survives, so partial holds 1 phrase.
    WriteFile(Store("Languages/User/partial.xml"),
              "<show><languages>\n"
              "<l><p ref=\"Devices\">Nameless</p></l>\n"
              "<l label=\"partial\">\n"
              "  <p>no reference</p>\n"
              "  <p ref=\"Empty\"></p>\n"
              "  <p ref=\"Element\"><b>bold</b></p>\n"
              "  <p ref=\"Devices\">Kept</p>\n"
              "</l>\n"
              "</languages></show>");

    mManager->Load();

    for (const Case& c : bad)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CountContaining("Error loading file \"" + (Store("Languages/User") / c.name).generic_string()
                                  + "\", error = \""),
                  1u);
    }
    EXPECT_EQ(Labels(), (std::vector<std::string>{"deutsch", "english", "partial"}));
    const CLanguage* partial = mManager->FindLanguage("partial");
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->GetPhraseCount(), 1u);
    EXPECT_EQ(partial->GetPhrase("Devices"), "Kept");
    EXPECT_EQ(CountContaining("Skipped a language without \"label\""), 1u);
    EXPECT_EQ(CountContaining("Skipped a phrase without \"ref\""), 1u);
    EXPECT_EQ(CountContaining("Skipped a phrase without text"), 2u);
    EXPECT_EQ(CountContaining("3 languages loaded"), 1u);

    // A file that is not there is logged the same way.
    mManager->LoadFile((Store("Languages/User") / "gone.xml").generic_string());
    EXPECT_EQ(CountContaining("Error loading file \"" + (Store("Languages/User") / "gone.xml").generic_string()), 1u);
}

TEST_F(LanguageFilesTest, ASecondLoadReplacesTheFirstAndReportsTheCurrentLanguageGone)
{
    ASSERT_TRUE(mManager->Install());
    mManager->Load();
    ASSERT_EQ(mManager->GetCurrentLabel(), "english");
    CCountingObserver observer;
    mManager->Attach(&observer);

    // The same files again: a fresh set of languages, english current again.
    mManager->Load();
    EXPECT_EQ(Labels(), (std::vector<std::string>{"deutsch", "english"}));
    EXPECT_EQ(mManager->GetCurrentLabel(), "english");
    EXPECT_EQ(observer.count, 1);

    // Without an english file no language is current, and the observers hear of it.
    fs::remove(Store("Languages/Factory/english.xml"));
    // Without an english file no language is selected. The change from english to none is one more
    // notice, and look-ups fall back to the reference.
    mManager->Load();
    EXPECT_EQ(Labels(), (std::vector<std::string>{"deutsch"}));
    EXPECT_EQ(mManager->GetCurrentLabel(), "");
    EXPECT_EQ(mManager->GetPhrase("Devices", false), "Devices");
    EXPECT_EQ(observer.count, 2);

    // An empty store: nothing loaded, nothing current, no further notice.
    fs::remove_all(Store("Languages"));
    // Nothing was current before and nothing is after, so no notice is sent.
    mManager->Load();
    EXPECT_EQ(mManager->GetLanguageCount(), 0u);
    EXPECT_EQ(observer.count, 2);
    EXPECT_EQ(CountContaining("0 languages loaded"), 1u);
    mManager->Detach(&observer);
}
