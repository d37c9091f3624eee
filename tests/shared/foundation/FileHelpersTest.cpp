// Folder listing, path and name functions, line files and name-value lines.
#include "shared/foundation/FileHelpers.h"

#include <algorithm>
#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include "shared/foundation/Globals.h"
#include "shared/foundation/Tokenizer.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace fs = boost::filesystem;

// A folder with the files A.BIN, b.bin, c.txt, bin, a.b.bin, x.bin.txt and the folders .svn and sub.
class FileList : public ::testing::Test {
protected:
    // A file under sub lets the listing tests check that GetFileList does not descend into
    // folders: sub/deep.bin must never appear.
    void SetUp() override
    {
        for (const char* name : {"A.BIN", "b.bin", "c.txt", "bin", "a.b.bin", "x.bin.txt"})
            WriteFile(mDir / name, "x");
        fs::create_directory(mDir / ".svn");
        fs::create_directory(mDir / "sub");
        WriteFile(mDir / "sub/deep.bin", "x");
    }

    // Starts from an empty list, so the returned count must equal the list's size. Sorting removes
    // any dependence on the order the directory is read in.
    std::vector<std::string> List(const std::string& pattern, bool filesOnly)
    {
        std::vector<std::string> list;
        const int count = GetFileList(mDir.Path(), pattern, list, filesOnly);
        EXPECT_EQ(static_cast<int>(list.size()), count);
        std::sort(list.begin(), list.end());
        return list;
    }

    // Builds full paths with mDir / name, sorted the same way as List, so the two can be compared
    // directly.
    std::vector<std::string> Paths(std::vector<std::string> names)
    {
        for (std::string& name : names)
            name = mDir / name;
        std::sort(names.begin(), names.end());
        return names;
    }

    CTempDir mDir;
};

TEST_F(FileList, MatchesExtensionIgnoringCaseWithoutRecursion)
{
    // Matching looks at the last extension and ignores case: A.BIN and a.b.bin match "*.bin",
    // while x.bin.txt and the bare name bin do not. "*" alone takes only bin, the one name without
    // a dot.
    EXPECT_EQ(Paths({"A.BIN", "b.bin", "a.b.bin"}), List("*.bin", true));
    EXPECT_EQ(Paths({"c.txt", "x.bin.txt"}), List("*.TXT", true));
    EXPECT_EQ(Paths({"bin"}), List("*", true));
}

TEST_F(FileList, StarTakesEveryFileAndFoldersExceptSvn)
{
    // "*.*" takes every file. With folders included, sub is listed but .svn never is. With "*.bin"
    // the folder sub is listed too, so folders are not filtered by the pattern.
    EXPECT_EQ(Paths({"A.BIN", "b.bin", "c.txt", "bin", "a.b.bin", "x.bin.txt"}), List("*.*", true));
    EXPECT_EQ(Paths({"A.BIN", "b.bin", "c.txt", "bin", "a.b.bin", "x.bin.txt", "sub"}), List("*.*", false));
    EXPECT_EQ(Paths({"A.BIN", "b.bin", "a.b.bin", "sub"}), List("*.bin", false));
}

TEST_F(FileList, AppendsToWhatTheListHeldAndCountsIt)
{
    std::vector<std::string> list = {"one", "two", "three"};
    // The three entries already present plus three matches give 6. The result is the list's total
    // size, not just the number added.
    EXPECT_EQ(6, GetFileList(mDir.Path(), "*.bin", list, true));
    EXPECT_EQ("one", list[0]);
    EXPECT_EQ(6u, list.size());
}

TEST_F(FileList, MissingFolderOrFileAddsNothing)
{
    std::vector<std::string> list = {"kept"};
    // A missing folder, and a path that is a file, both leave the list alone and return its
    // existing size, 1.
    EXPECT_EQ(1, GetFileList(mDir / "missing", "*.*", list, false));
    EXPECT_EQ(1, GetFileList(mDir / "c.txt", "*.*", list, false));
    EXPECT_EQ(std::vector<std::string>{"kept"}, list);
}

TEST_F(FileList, LinksCountAsWhatTheyLeadToAndDanglingOnesAreSkipped)
{
    // link.bin points at a file and counts as a .bin file. dangling.bin points nowhere and is
    // skipped. linkdir is listed like the folder it leads to.
    fs::create_symlink(mDir / "b.bin", mDir / "link.bin");
    fs::create_symlink(mDir / "gone.bin", mDir / "dangling.bin");
    fs::create_directory_symlink(mDir / "sub", mDir / "linkdir");
    EXPECT_EQ(Paths({"A.BIN", "b.bin", "a.b.bin", "link.bin", "linkdir", "sub"}), List("*.bin", false));
}

// A folder that cannot be opened is logged and the list comes back as it was: here the
// process has no file descriptor left for the listing.
TEST_F(FileList, UnreadableFolderIsLoggedNotThrown)
{
    // Pre-filled, so the test can check that a failed listing leaves these three entries and
    // returns 3.
    std::vector<std::string> list = {"a", "b", "c"};
    struct rlimit old;
    ASSERT_EQ(0, ::getrlimit(RLIMIT_NOFILE, &old));
    ::testing::internal::CaptureStderr();

    struct rlimit low = old;
    // Lowers the soft descriptor limit to 64, then duplicates stderr until dup fails. No
    // descriptor is then free to open the folder.
    low.rlim_cur = 64;
    ASSERT_EQ(0, ::setrlimit(RLIMIT_NOFILE, &low));
    std::vector<int> taken;
    for (int fd; (fd = ::dup(2)) >= 0;)
        taken.push_back(fd);
    int count = -1;
    // The failure must show up as a log line on stderr, not as an exception.
    EXPECT_NO_THROW(count = GetFileList(mDir.Path(), "*.*", list, false));
    // Descriptors are released and the limit restored before the captured output is read, so later
    // steps can open files again.
    for (int fd : taken)
        ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &old);

    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(3, count);
    EXPECT_EQ(3u, list.size());
    EXPECT_NE(std::string::npos, log.find("[Utilities] Could not list folder")) << log;
}

TEST(PathFunctions, RemoveExtension)
{
    // Everything from the last dot on is removed, even when that dot lies in a folder name:
    // "/opt/a.b/c" becomes "/opt/a". ".hidden" becomes empty.
    EXPECT_EQ("Tarvo", RemoveExtension("Tarvo.exe"));
    EXPECT_EQ("archive.tar", RemoveExtension("archive.tar.gz"));
    EXPECT_EQ("README", RemoveExtension("README"));
    EXPECT_EQ("/opt/a", RemoveExtension("/opt/a.b/c"));
    EXPECT_EQ("", RemoveExtension(".hidden"));
}

TEST(PathFunctions, FileNameAndLastComponent)
{
    // GetFileName keeps the text after the last '/' or '\\'. Without the extension it also cuts at
    // the last dot of that name, so "a.b.c" gives "a.b" and ".svn" gives "". A trailing separator
    // gives "".
    const struct { const char* path; const char* with; const char* without; } cases[] = {
        {"C:\\Apps\\Tarvo.exe", "Tarvo.exe", "Tarvo"},
        {"/opt/x.y/run", "run", "run"},
        {"dir/a.b.c", "a.b.c", "a.b"},
        {"dir/.svn", ".svn", ""},
        {"plain", "plain", "plain"},
        {"dir/", "", ""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.with, GetFileName(c.path, true)) << c.path;
        EXPECT_EQ(c.without, GetFileName(c.path, false)) << c.path;
    }
    // The expected results show a cut at the last backslash only: the Windows path loses
    // "\\Tarvo.exe", while the path with forward slashes stays whole.
    std::string windows = "C:\\Apps\\Tarvo.exe";
    RemoveLastPathComponent(windows);
    EXPECT_EQ("C:\\Apps", windows);
    std::string posix = "/usr/bin/tarvo";
    RemoveLastPathComponent(posix);
    EXPECT_EQ("/usr/bin/tarvo", posix);
}

TEST(PathFunctions, QuotedText)
{
    // The text between the first and the last quote is returned, inner quotes included. With one
    // quote, the text after it is returned; with none, the input comes back unchanged.
    EXPECT_EQ("b \"c\" d", GetQuotedText("a \"b \"c\" d\" e"));
    EXPECT_EQ("after", GetQuotedText("before\"after"));
    EXPECT_EQ("none", GetQuotedText("none"));

    // KeepLastQuotedText keeps what lies between the last two quotes. With one quote it keeps the
    // text before it, and with none the text becomes empty.
    const struct { const char* text; const char* kept; } cases[] = {
        {"a \"b\" c \"d\" e", "d"},
        {"before\"after", "before"},
        {"none", ""},
        {"\"\"", ""},
        {"x\"", "x"},
    };
    for (const auto& c : cases)
    {
        std::string text = c.text;
        KeepLastQuotedText(text);
        EXPECT_EQ(c.kept, text) << c.text;
    }
}

// The longer old content checks that writing replaces the file rather than overwriting its start.
// Every line, the empty one included, ends in '\n'.
TEST(LineFiles, WriteReplacesTheFileAndReadsBack)
{
    CTempDir dir;
    const std::string path = dir / "lines.txt";
    WriteFile(path, "old content that is longer than the new one\n");
    EXPECT_TRUE(WriteLinesToFile(path, std::vector<std::string>{"first", "", "third"}));
    EXPECT_EQ("first\n\nthird\n", ReadFile(path));

    // "stale" is gone afterwards, so reading clears the container first. Empty lines are not read
    // back.
    std::vector<std::string> lines = {"stale"};
    ReadLinesFromFile(path, lines);
    EXPECT_EQ((std::vector<std::string>{"first", "third"}), lines);

    std::deque<std::string> queue = {"x", "y"};
    EXPECT_TRUE(WriteLinesToFile(path, queue));
    std::deque<std::string> read;
    ReadLinesFromFile(path, read);
    EXPECT_EQ(queue, read);

    // An empty container still succeeds and leaves an empty file.
    EXPECT_TRUE(WriteLinesToFile(path, std::vector<std::string>()));
    EXPECT_EQ("", ReadFile(path));
    // Only the file itself is left: no temporary beside it.
    EXPECT_EQ(1, std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()));
}

// The file is replaced by the write, yet its 0640 mode must survive it.
TEST(LineFiles, ReplacingKeepsTheFilesPermissions)
{
    CTempDir dir;
    const std::string path = dir / "lines.txt";
    WriteFile(path, "x\n");
    ::chmod(path.c_str(), 0640);
    ASSERT_TRUE(WriteLinesToFile(path, std::vector<std::string>{"y"}));
    struct stat info;
    ASSERT_EQ(0, ::stat(path.c_str(), &info));
    EXPECT_EQ(0640u, info.st_mode & 07777);
}

TEST(LineFiles, FailedWriteReportsAndLeavesTheOldFile)
{
    CTempDir dir;
    ::testing::internal::CaptureStderr();
    // The parent folder is missing, so the write fails and returns false.
    EXPECT_FALSE(WriteLinesToFile(dir / "missing/lines.txt", std::vector<std::string>{"a"}));

    fs::create_directory(dir / "folder");
    // The target is a folder: the write fails and the folder stays in place.
    EXPECT_FALSE(WriteLinesToFile(dir / "folder", std::vector<std::string>{"a"}));
    EXPECT_TRUE(fs::is_directory(dir / "folder"));

    // The disk "fills up" half-way: the file size limit stops the write.
    const std::string path = dir / "kept.txt";
    WriteFile(path, "old\n");
    struct rlimit old;
    ASSERT_EQ(0, ::getrlimit(RLIMIT_FSIZE, &old));
    struct rlimit low = old;
    // Caps file size at 16 bytes. The lines take 22 bytes ("0123456789\n" twice). SIGXFSZ is
    // ignored, so the write fails with an error instead of ending the process.
    low.rlim_cur = 16;
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &low));
    const bool written = WriteLinesToFile(path, std::vector<std::string>{"0123456789", "0123456789"});
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    const std::string log = ::testing::internal::GetCapturedStderr();

    EXPECT_FALSE(written);
    // The old content is intact, and only two entries (folder and kept.txt) remain: no partial
    // temporary file is left behind.
    EXPECT_EQ("old\n", ReadFile(path));
    EXPECT_EQ(2, std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()));
    EXPECT_NE(std::string::npos, log.find("[Utilities] Could not write file")) << log;
}

TEST(LineFiles, ReadingStopsAtByteFourAndSkipsEmptyLines)
{
    CTempDir dir;
    const std::string path = dir / "lines.txt";
    // The last line has no newline and is still read. The empty middle line is skipped.
    WriteFile(path, "a\n\nb");
    std::vector<std::string> lines;
    ReadLinesFromFile(path, lines);
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), lines);

    // Byte 4 ends reading in the middle of a line: "tw" is kept, and "o" and "three" are never
    // read.
    WriteFile(path, std::string("one\ntw\x04o\nthree\n"));
    ReadLinesFromFile(path, lines);
    EXPECT_EQ((std::vector<std::string>{"one", "tw"}), lines);

    // Reading a missing file clears the list that held "one" and "tw".
    ReadLinesFromFile(dir / "missing.txt", lines);
    EXPECT_TRUE(lines.empty());
}

TEST(LineFiles, ReadBoolTakesTheNextTokenThatIsNotALineEnd)
{
    CTempDir dir;
    // Line ends before the token are skipped. "on" and "true" in any case give true. Anything
    // else, "1" included, gives false, and so does an empty file.
    const struct { const char* text; bool value; } cases[] = {
        {"\n\n ON\n", true}, {"True", true}, {"tRuE x", true}, {"off", false}, {"1", false}, {"", false}};
    for (const auto& c : cases)
    {
        WriteFile(dir / "b.txt", c.text);
        CTokenizer tokenizer(dir / "b.txt");
        EXPECT_EQ(c.value, ReadBool(tokenizer)) << c.text;
    }
}

TEST(NameValueLines, IndentNameColumnAndValue)
{
    std::vector<std::string> lines;
    // Arguments are value, name, indent level and column. Each level is four spaces, and the name
    // is padded until indent plus name fill the column, then "= " follows. For Count: 4 spaces +
    // "Count" + 3 spaces = 12. A negative indent adds nothing, and a name longer than the column
    // gets no padding.
    AddNameValueLine(lines, 42u, "Count", 1, 12);
    AddNameValueLine(lines, 1.5f, "Gain", 0, 6);
    AddNameValueLine(lines, std::string("a \"b\""), "Label", -1, 0);
    AddNameValueLine(lines, "text", "LongerThanColumn", 2, 4);
    AddNameValueLine(lines, true, "On", 0, 3);
    AddNameValueLine(lines, false, "Off", 0, 3);
    // Without a value, the line carries the application name. Floats show six decimals, strings
    // are quoted with inner quotes left as they are, and bools show ON or OFF.
    AddNameValueLine(lines, "Program", 0, 9);
    EXPECT_EQ((std::vector<std::string>{
                  "    Count   = 42",
                  "Gain  = 1.500000",
                  "Label= \"a \"b\"\"",
                  "        LongerThanColumn= \"text\"",
                  "On = ON",
                  "Off= OFF",
                  "Program  = " + GetApplicationName(gApplication),
              }),
              lines);
}
