// A temporary folder for a test, removed with everything in it when the test ends.
#include "support/TempDir.h"

#include <cstdlib>
#include <stdexcept>

#include <boost/filesystem.hpp>

CTempDir::CTempDir()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/tarvo-test-XXXXXX";
    if (!mkdtemp(&pattern[0]))
        throw std::runtime_error("mkdtemp failed");
    mPath = pattern;
}

CTempDir::~CTempDir()
{
    boost::system::error_code ec;
    boost::filesystem::remove_all(mPath, ec);
}
