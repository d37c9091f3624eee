// Finding the home and Documents folders from HOME, the user database and user-dirs.dirs.
#include "platform/UserFolders.h"

#include <fstream>

#include <pwd.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include "support/ScopedEnv.h"
#include "support/TempDir.h"

// The text is parsed with a fixed home, so no file or environment is read. An expected empty
// string means no Documents folder is found. The accepted cases cover quoting, $HOME expansion, a
// dropped trailing slash, an unquoted value ended by a comment, and escaped quotes.
TEST(UserFolders, DocumentsFolderFromUserDirsText)
{
    const std::string home = "/home/ana";
    const struct { const char* text; const char* documents; } cases[] = {
        {"XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n", "/home/ana/Documents"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/Mina dokument\"\n", "/home/ana/Mina dokument"},
        {"  XDG_DOCUMENTS_DIR=\"/srv/docs/\"\n", "/srv/docs"},
        {"XDG_DOCUMENTS_DIR=$HOME/Bare # note\n", "/home/ana/Bare"},
        {"XDG_DOCUMENTS_DIR=\"$HOME\"\n", "/home/ana"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/say \\\"hi\\\"\"\n", "/home/ana/say \"hi\""},
        // the last assignment holds, as when the file is sourced
        {"XDG_DOCUMENTS_DIR=\"/first\"\nXDG_DOCUMENTS_DIR=\"/second\"\n", "/second"},
        // refused: relative, other variables, escaped $, unclosed quote, commented out
        {"XDG_DOCUMENTS_DIR=\"Documents\"\n", ""},
        {"XDG_DOCUMENTS_DIR=\"$USER/Documents\"\n", ""},
        {"XDG_DOCUMENTS_DIR=\"$HOMEWORK/x\"\n", ""},
        {"XDG_DOCUMENTS_DIR=\"\\$HOME/x\"\n", ""},
        {"XDG_DOCUMENTS_DIR=\"/open\n", ""},
        {"# XDG_DOCUMENTS_DIR=\"/commented\"\n", ""},
        {"XDG_DOCUMENTS_DIRS=\"/other\"\n", ""},
        {"XDG_DOCUMENTS_DIR=\"\"\n", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.documents, ParseDocumentsFolder(c.text, home)) << c.text;
    // With home "/" the join must not double the slash, and the text here has no closing newline.
    EXPECT_EQ("/Documents", ParseDocumentsFolder("XDG_DOCUMENTS_DIR=\"$HOME/Documents\"", "/"));
}

// HOME is used only when it is absolute, and its trailing slash is dropped. A relative or empty
// HOME falls back to the user database entry for the real user ID.
TEST(UserFolders, HomeFromEnvironmentOrUserDatabase)
{
    {
        CScopedEnv home("HOME", "/home/someone/");
        EXPECT_EQ("/home/someone", GetHomeFolder());
    }
    const struct passwd* entry = ::getpwuid(::getuid());
    ASSERT_NE(nullptr, entry);
    const std::string databaseHome = entry->pw_dir;
    const char* ignored[] = {"relative/home", ""};
    for (const char* value : ignored)
    {
        CScopedEnv home("HOME", value);
        EXPECT_EQ(databaseHome, GetHomeFolder()) << value;
    }
    // A null value is expected to fall back to the database home, like the ignored values.
    CScopedEnv home("HOME", nullptr);
    EXPECT_EQ(databaseHome, GetHomeFolder());
}

TEST(UserFolders, DocumentsFolderIsCreatedWhenMissing)
{
    // With XDG_CONFIG_HOME cleared and an empty temporary home there is no user-dirs.dirs to read.
    // The result is then home/Documents, and the call must also create that folder on disk.
    CTempDir home;
    CScopedEnv config("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(home / "Documents", GetDocumentsFolder(home.Path()));
    EXPECT_TRUE(boost::filesystem::is_directory(home / "Documents"));
}

TEST(UserFolders, RelativeXdgConfigHomeIsIgnored)
{
    CTempDir home;
    boost::filesystem::create_directories(home / ".config");
    std::ofstream(home / ".config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n";
    // The relative XDG_CONFIG_HOME is ignored, so the lookup goes to home/.config/user-dirs.dirs
    // and takes its $HOME/Docs line.
    CScopedEnv config("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(home / "Docs", GetDocumentsFolder(home.Path()));
}
