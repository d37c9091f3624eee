// Tests of the unit list mirror: count replies grow and shrink the list from the front and re-read every mirror by position.
#include "app/ProxyFixture.h"

#include "gui/Area.h"

#include "app/proxy/ObservedSet.h"

namespace
{
typedef ProxyFixture PrxVindManagerTest;

CMessage CountReply(std::uint32_t count)
{
    return Reply(TModuleId::VindManager, TMessageId::GetCount, -1, CArgument(count));
}

TEST_F(PrxVindManagerTest, AListNotificationAsksForTheCountOnceAndModifiedOrReleaseAskNothing)
{
    const std::vector<std::pair<std::uint32_t, bool>> cases = {
        {NOTIFY_LIST, true}, {NOTIFY_UNKNOWN, true}, {NOTIFY_MODIFIED, false}, {NOTIFY_RELEASE, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        sent.clear();
        Feed(Notification(TModuleId::VindManager, -1, c.first));
        if (!c.second)
        {
            EXPECT_TRUE(sent.empty());
            continue;
        }
        ASSERT_EQ(1u, sent.size());
        ASSERT_EQ(1u, sent[0].GetCount());
        const CMessage request = sent[0].GetMessageAt(0);
        EXPECT_EQ(TModuleId::VindManager, request.GetModule());
        EXPECT_EQ(TMessageId::GetCount, request.GetId());
        EXPECT_EQ(-1, request.GetIndex1());
        EXPECT_EQ(-1, request.GetIndex7());
        EXPECT_EQ(ARGUMENT_UNKNOWN, request.GetArgument1().GetType());
        EXPECT_EQ(CIpAddress(), request.GetSender());
    }
}

TEST_F(PrxVindManagerTest, GrowingAppendsMirrorsThatEachReadAllTheirValues)
{
    CRecordingObserver observer;
    observer.Observe(Units());
    Feed(CountReply(2));
    ASSERT_EQ(2u, Units()->GetCount());
    ASSERT_EQ(2u, sent.size());
    for (std::int32_t k = 0; k < 2; ++k)
    {
        ASSERT_EQ(13u, sent[k].GetCount());
        EXPECT_EQ(TMessageId::ccGetIdentity, sent[k].GetMessageAt(0).GetId());
        for (unsigned i = 0; i < 13; ++i)
        {
            EXPECT_EQ(k, sent[k].GetMessageAt(i).GetIndex1());
            // By position: whatever unit stands there now answers.
            EXPECT_EQ(-1, sent[k].GetMessageAt(i).GetIndex2());
            EXPECT_EQ(TModuleId::Vind, sent[k].GetMessageAt(i).GetModule());
        }
    }
    EXPECT_EQ(1, observer.Count(NOTIFY_LIST));

    // The same count again: every mirror re-reads, the list does not notify.
    sent.clear();
    Feed(CountReply(2));
    EXPECT_EQ(2u, sent.size());
    EXPECT_EQ(1, observer.Count(NOTIFY_LIST));
}

TEST_F(PrxVindManagerTest, ShrinkingTakesTheSurplusFromTheFront)
{
    GiveUnits(3);
    CPrxVind* first = Units()->GetPrxVind(0);
    CPrxVind* second = Units()->GetPrxVind(1);
    CPrxVind* third = Units()->GetPrxVind(2);
    CRecordingObserver watcher;
    watcher.Observe(first);
    watcher.Observe(second);
    watcher.Observe(third);
    watcher.Observe(Units());

    Feed(CountReply(1));
    ASSERT_EQ(1u, Units()->GetCount());
    EXPECT_EQ(third, Units()->GetPrxVind(0));
    EXPECT_EQ(0, third->GetIndex());
    ASSERT_EQ(3u, watcher.codes.size());
    EXPECT_EQ(std::make_pair(static_cast<CSubject*>(first), int(NOTIFY_RELEASE)), watcher.codes[0]);
    EXPECT_EQ(std::make_pair(static_cast<CSubject*>(second), int(NOTIFY_RELEASE)), watcher.codes[1]);
    EXPECT_EQ(std::make_pair(static_cast<CSubject*>(Units()), int(NOTIFY_LIST)), watcher.codes[2]);
    // The former third mirror re-reads the values of engine index 0.
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(13u, sent[0].GetCount());
    EXPECT_EQ(0, sent[0].GetMessageAt(0).GetIndex1());

    sent.clear();
    Feed(CountReply(0));
    EXPECT_EQ(0u, Units()->GetCount());
    EXPECT_EQ(2, watcher.Count(NOTIFY_LIST));
    EXPECT_TRUE(sent.empty());
}

TEST_F(PrxVindManagerTest, UnitMessagesOutsideTheListAreDropped)
{
    GiveUnits(2);
    for (std::int32_t index : {-1, 2, 1000})
    {
        Feed(Reply(TModuleId::Vind, TMessageId::GetLabel, index, CArgument("lost")));
        Feed(Notification(TModuleId::Vind, index, NOTIFY_LABEL));
    }
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ("", Units()->GetPrxVind(0)->GetLabel());
    EXPECT_EQ("", Units()->GetPrxVind(1)->GetLabel());
    EXPECT_EQ(nullptr, Units()->GetPrxVind(2));
}

TEST_F(PrxVindManagerTest, ObservingTakesAtMostTheSetsCapacity)
{
    GiveUnits(3);
    CArea area(nullptr);
    TObservedSet set;
    set.capacity = 2;
    EXPECT_EQ(3u, ObservePrxVinds(&area, &set, Units()));
    EXPECT_EQ(2u, set.subjects.size());
    EXPECT_TRUE(area.IsObserving(Units()->GetPrxVind(0)));
    EXPECT_TRUE(area.IsObserving(Units()->GetPrxVind(1)));
    EXPECT_FALSE(area.IsObserving(Units()->GetPrxVind(2)));

    // After the list shrank the set holds only mirrors that still exist.
    GiveUnits(1);
    EXPECT_EQ(1u, ObservePrxVinds(&area, &set, Units()));
    EXPECT_EQ(1u, set.subjects.size());
    EXPECT_TRUE(area.IsObserving(Units()->GetPrxVind(0)));

    // Without an area the set is only emptied.
    EXPECT_EQ(1u, ObservePrxVinds(nullptr, &set, Units()));
    EXPECT_TRUE(set.subjects.empty());
    EXPECT_EQ(0u, ObservePrxVinds(&area, nullptr, Units()));
    EXPECT_EQ(0u, ObservePrxVinds(&area, &set, nullptr));
}

TEST(PrxVindManagerLifeTest, DestructionReleasesTheListThenEachMirrorLastFirst)
{
    CRecordingObserver watcher;
    CPrxVindManager* units = new CPrxVindManager(nullptr);
    units->Receive(Reply(TModuleId::VindManager, TMessageId::GetCount, -1, CArgument(std::uint32_t(2))));
    CPrxVind* first = units->GetPrxVind(0);
    CPrxVind* second = units->GetPrxVind(1);
    watcher.Observe(units);
    watcher.Observe(first);
    watcher.Observe(second);
    delete units;
    ASSERT_EQ(4u, watcher.codes.size());
    EXPECT_EQ(static_cast<CSubject*>(units), watcher.codes[0].first);
    EXPECT_EQ(static_cast<CSubject*>(second), watcher.codes[1].first);
    EXPECT_EQ(static_cast<CSubject*>(first), watcher.codes[2].first);
    EXPECT_EQ(static_cast<CSubject*>(units), watcher.codes[3].first);
    for (const auto& entry : watcher.codes)
    {
        EXPECT_EQ(NOTIFY_RELEASE, entry.second);
    }
}
}
