// The answers a unit may still send to asks nobody awaits: one rule for its reads and its
// restore's read-backs, which differ only in what a copy of an answer is to them.
#include "engine/DueAnswers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
enum TDueStep
{
    DUE_ASKED,     // an ask went out at `ms` whose answer nobody awaits
    DUE_QUEUED,    // such an ask waits in the queue
    DUE_SENT,      // an ask went out at `ms`; `result`: it was a queued one nobody awaits
    DUE_ANSWERED,  // an asker took an answer as its own at `ms`
    DUE_READ,      // an answer came at `ms` for a read; `result`: dropped as due
    DUE_COUNTED    // an answer came at `ms` for a restore's read-back; `result`: dropped as due
};

struct CDueStep
{
    TDueStep step;
    std::int64_t ms;
    bool result = false;
    const char* query = "gamco";
};
}

TEST(DueAnswersTest, AnAnswerStillDueComesFirstOnceWithinItsBound)
{
    const std::int64_t bound = CDueAnswers::kDueAnswerMs;
    const struct
    {
        const char* name;
        std::vector<CDueStep> steps;
    } cases[] = {
        {"an ask's answer is dropped once, then answers are the read's",
         {{DUE_ASKED, 0}, {DUE_READ, 10, true}, {DUE_READ, 11, false}}},
        {"a read-back drops the copy of a dropped answer too",
         {{DUE_ASKED, 0}, {DUE_COUNTED, 10, true}, {DUE_COUNTED, 11, true}, {DUE_COUNTED, 12, false}}},
        {"each ask's answer once",
         {{DUE_ASKED, 0}, {DUE_ASKED, 1}, {DUE_READ, 10, true}, {DUE_READ, 11, true}, {DUE_READ, 12, false}}},
        {"due until the bound", {{DUE_ASKED, 0}, {DUE_READ, bound, true}}},
        {"due no more after the bound",
         {{DUE_ASKED, 0}, {DUE_READ, bound + 1, false}, {DUE_COUNTED, bound + 2, false}}},
        {"a clock that stepped back ends it", {{DUE_ASKED, 5000}, {DUE_READ, 4999, false}, {DUE_READ, 5001, false}}},
        {"another question's answer is not held back",
         {{DUE_ASKED, 0, false, "galco0"}, {DUE_READ, 10, false}, {DUE_READ, 11, true, "galco0"}}},
        {"a queued ask is due only once it went out; the asker's own ask after it is not",
         {{DUE_QUEUED, 0}, {DUE_COUNTED, 5, false}, {DUE_SENT, 10, true}, {DUE_SENT, 11, false},
          {DUE_COUNTED, 20, true}}},
        {"a copy is the read's answer and not the read-back's",
         {{DUE_ANSWERED, 0}, {DUE_READ, 10, false}, {DUE_COUNTED, 11, true}, {DUE_COUNTED, 12, false}}},
        {"only the last answer's copy is awaited",
         {{DUE_ANSWERED, 0}, {DUE_ANSWERED, 10}, {DUE_COUNTED, 20, true}, {DUE_COUNTED, 21, false}}},
        {"a copy does not hide an earlier ask from a read",
         {{DUE_ANSWERED, 0}, {DUE_ASKED, 5}, {DUE_READ, 10, true}, {DUE_READ, 11, false}}},
        {"an overdue ask is not due behind a copy that is",
         {{DUE_ANSWERED, bound}, {DUE_ASKED, 0}, {DUE_READ, bound + 600, false}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CDueAnswers due;
        for (std::size_t i = 0; i < c.steps.size(); ++i)
        {
            SCOPED_TRACE(i);
            const CDueStep& s = c.steps[i];
            switch (s.step)
            {
            case DUE_ASKED:
                due.Asked(s.query, s.ms);
                break;
            case DUE_QUEUED:
                due.Queued(s.query, 1);
                break;
            case DUE_SENT:
                EXPECT_EQ(due.Sent(s.query, s.ms), s.result);
                break;
            case DUE_ANSWERED:
                due.Answered(s.query, s.ms);
                break;
            case DUE_READ:
                EXPECT_EQ(due.Take(s.query, s.ms, CDueAnswers::COPY_TAKEN), s.result);
                break;
            case DUE_COUNTED:
                EXPECT_EQ(due.Take(s.query, s.ms, CDueAnswers::COPY_DROPPED), s.result);
                break;
            }
        }
    }
}

// A unit lives long and asks many questions: what can no longer come is forgotten, not kept.
TEST(DueAnswersTest, WhatCanNoLongerComeIsForgotten)
{
    const std::int64_t bound = CDueAnswers::kDueAnswerMs;
    CDueAnswers due;
    for (int i = 0; i < 100; ++i)
    {
        due.Asked("galco" + std::to_string(i), 0);
        due.Answered("gacco0 " + std::to_string(i), 0);
    }
    EXPECT_EQ(due.CountQuestions(), 200u);
    due.Asked("gamco", 2 * bound + 1);
    EXPECT_EQ(due.CountQuestions(), 1u);
}

// The sweep runs at most once within the bound, and at once when the clock stepped back.
TEST(DueAnswersTest, TheSweepRunsOncePerBoundAndAfterAClockStep)
{
    const std::int64_t bound = CDueAnswers::kDueAnswerMs;
    CDueAnswers due;
    due.Asked("gamco", 0);
    due.Asked("galco0", bound - 500);
    due.Answered("galco1", bound + 1);  // swept: "gamco" is overdue
    EXPECT_EQ(due.CountQuestions(), 2u);
    due.Answered("galco2", 2 * bound - 499);  // within the bound of the sweep: "galco0" stays
    EXPECT_EQ(due.CountQuestions(), 3u);
    due.Answered("galco3", 2 * bound + 2);  // swept: "galco0" and "galco1" go
    EXPECT_EQ(due.CountQuestions(), 2u);
    due.Asked("gseme", 1000);  // the clock stepped back: what was due in its future goes
    EXPECT_EQ(due.CountQuestions(), 1u);
}
