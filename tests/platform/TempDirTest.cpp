// The test fixture folder exists while in use and is gone afterwards.
#include "support/TempDir.h"

#include <boost/filesystem.hpp>
#include <fstream>
#include <gtest/gtest.h>

TEST(TempDir, IsRemovedWithItsContents)
{
    std::string path;
    {
        CTempDir dir;
        path = dir.Path();
        ASSERT_TRUE(boost::filesystem::is_directory(path));
        std::ofstream(dir / "file.txt") << "x";
        boost::filesystem::create_directory(dir / "sub");
    }
    EXPECT_FALSE(boost::filesystem::exists(path));
}
