// The command line's service-mode switch: only the exact argument "-superuser" counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Application.h"

namespace
{
// Takes the words by value so the pointers point into owned, writable copies; the list ends with a
// null entry, as main's argv does.
bool Superuser(std::vector<std::string> words)
{
    std::vector<char*> argv;
    for (std::string& word : words)
    {
        argv.push_back(&word[0]);
    }
    argv.push_back(nullptr);
    // The count leaves out the null entry.
    return HasSuperuserArgument(static_cast<int>(words.size()), argv.data());
}

TEST(ApplicationArgumentsTest, OnlyTheExactSwitchStartsServiceMode)
{
    struct TCase
    {
        std::vector<std::string> arguments;
        bool superuser;
    };
    const TCase cases[] = {
        {{"tarvo"}, false},
        {{"tarvo", "-superuser"}, true},
        {{"tarvo", "-x", "-superuser", "-y"}, true},
        {{"-superuser"}, true},  // argv[0] counts too
        {{"tarvo", "-Superuser"}, false},
        {{"tarvo", "--superuser"}, false},
        {{"tarvo", "-superuser=1"}, false},
        {{"tarvo", "-superuser "}, false},
        {{"tarvo", "superuser"}, false},
        {{"tarvo", ""}, false},
    };
    for (const TCase& c : cases)
    {
        std::string shown;
        for (const std::string& word : c.arguments)
        {
            shown += "[" + word + "]";
        }
        // The brackets make an empty word and a trailing blank visible in a failure: "[tarvo][]".
        SCOPED_TRACE(shown);
        EXPECT_EQ(c.superuser, Superuser(c.arguments));
    }
}

TEST(ApplicationArgumentsTest, NoArgumentsIsNoServiceMode)
{
    // A zero count with a null vector must give false without reading argv.
    EXPECT_FALSE(HasSuperuserArgument(0, nullptr));
}
}  // namespace
