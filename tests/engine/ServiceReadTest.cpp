// The stages of a service read: a read of the whole unit is rechecked at its end, read again
// while its counts change, and given up after the bound; a read of some queries is not rechecked.
#include "engine/ServiceRead.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Takes a read of the unit begun through its recheck, in which the counts read again are (4 of
// 4, `changed` of 4): the recheck's verdict.
CServiceRead::TStep RecheckServiceRead(CServiceRead& read, std::uint32_t changed)
{
    EXPECT_EQ(read.GetStage(), CServiceRead::STAGE_UNIT);
    EXPECT_FALSE(read.NoteCount(changed, 4)) << "a count before the recheck is an ordinary answer";
    EXPECT_EQ(read.EveryQueryAnswered(), CServiceRead::STEP_RECHECK);
    EXPECT_EQ(read.GetStage(), CServiceRead::STAGE_RECHECK);
    // A count that changed is not forgotten by one that held after it.
    EXPECT_TRUE(read.NoteCount(changed, 4));
    EXPECT_TRUE(read.NoteCount(4, 4));
    const CServiceRead::TStep verdict = read.EveryQueryAnswered();
    EXPECT_EQ(read.GetStage(), CServiceRead::STAGE_UNIT);
    return verdict;
}
}  // namespace

TEST(ServiceReadTest, AReadOfTheUnitIsReadAgainWhileItsCountsChangeUpToTheBound)
{
    typedef CServiceRead S;
    const struct
    {
        const char* name;
        unsigned changes;  // reads whose recheck finds a changed count
        std::vector<S::TStep> verdicts;
    } cases[] = {
        {"held at once", 0, {S::STEP_END}},
        {"changed once", 1, {S::STEP_READ_AGAIN, S::STEP_END}},
        {"changed in all but the last read", S::kMaxReads - 1, {S::STEP_READ_AGAIN, S::STEP_READ_AGAIN, S::STEP_END}},
        {"changed in every read", S::kMaxReads, {S::STEP_READ_AGAIN, S::STEP_READ_AGAIN, S::STEP_GIVE_UP}},
    };
    static_assert(S::kMaxReads == 3, "the cases' verdicts are written for three reads");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CServiceRead read;
        read.BeginUnit(false);
        std::vector<S::TStep> verdicts;
        for (unsigned r = 0; verdicts.empty() || verdicts.back() == S::STEP_READ_AGAIN; ++r)
        {
            ASSERT_LE(r, S::kMaxReads);
            if (r > 0)
            {
                read.BeginUnit(true);
            }
            verdicts.push_back(RecheckServiceRead(read, r < c.changes ? 5 : 4));
        }
        EXPECT_EQ(verdicts, c.verdicts);
        EXPECT_TRUE(read.IsActive()) << "the read ends only when its owner ends it";
        read.End();
        EXPECT_FALSE(read.IsActive());
        EXPECT_EQ(read.GetStage(), S::STAGE_NONE);
    }
}

// A read begun first counts its reads from one, whatever the read before it came to.
TEST(ServiceReadTest, AReadBegunFirstCountsFromOne)
{
    CServiceRead read;
    read.BeginUnit(false);
    ASSERT_EQ(RecheckServiceRead(read, 5), CServiceRead::STEP_READ_AGAIN);
    read.BeginUnit(true);
    ASSERT_EQ(RecheckServiceRead(read, 5), CServiceRead::STEP_READ_AGAIN);
    read.BeginUnit(true);
    ASSERT_EQ(RecheckServiceRead(read, 5), CServiceRead::STEP_GIVE_UP);
    read.End();
    read.BeginUnit(false);
    EXPECT_EQ(RecheckServiceRead(read, 5), CServiceRead::STEP_READ_AGAIN);
}

// A read of some queries (a restore's mends) and the periodic download end once answered: no
// count of theirs is taken for a recheck.
TEST(ServiceReadTest, AReadOfSomeQueriesOrThePeriodicDownloadIsNotRechecked)
{
    CServiceRead read;
    EXPECT_FALSE(read.IsActive());
    EXPECT_FALSE(read.NoteCount(5, 4));
    EXPECT_EQ(read.EveryQueryAnswered(), CServiceRead::STEP_END);
    EXPECT_EQ(read.GetStage(), CServiceRead::STAGE_NONE);
    read.BeginQueries();
    EXPECT_TRUE(read.IsActive());
    EXPECT_FALSE(read.NoteCount(5, 4));
    EXPECT_EQ(read.EveryQueryAnswered(), CServiceRead::STEP_END);
    EXPECT_EQ(read.GetStage(), CServiceRead::STAGE_QUERIES);
    read.End();
    EXPECT_FALSE(read.IsActive());
}
