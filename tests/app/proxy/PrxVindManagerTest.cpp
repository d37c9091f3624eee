// Tests of the unit list mirror: the engine's list reply reconciles the mirrors by identity and every mirror reads its unit again.
#include "app/ProxyFixture.h"

#include "gui/Area.h"

#include "app/proxy/ObservedSet.h"

namespace
{
typedef ProxyFixture PrxVindManagerTest;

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

// Units 2 (before unit 3) and 4 (after it) leave and unit 5 joins in one change of the engine's
// list: each mirror stays with its unit, only the mirrors of the units that left are released,
// and every mirror reads its unit again under its position and identity.
TEST_F(PrxVindManagerTest, AListChangeKeepsEachMirrorWithItsUnit)
{
    CRecordingObserver watcher;
    watcher.Observe(Units());
    proxy.Receive(ListOf({1, 2, 3, 4}));
    ASSERT_EQ(4u, Units()->GetCount());
    EXPECT_EQ(1, watcher.Count(NOTIFY_LIST));
    std::vector<CPrxVind*> mirrors;
    for (std::uint32_t i = 0; i < 4; ++i)
    {
        mirrors.push_back(Units()->GetPrxVind(i));
        EXPECT_EQ(std::int32_t(i + 1), mirrors[i]->GetIdentity());
        watcher.Observe(mirrors[i]);
    }
    watcher.codes.clear();
    sent.clear();

    proxy.Receive(ListOf({1, 3, 5}));
    ASSERT_EQ(3u, Units()->GetCount());
    EXPECT_EQ(mirrors[0], Units()->GetPrxVind(0));
    EXPECT_EQ(mirrors[2], Units()->GetPrxVind(1));
    EXPECT_EQ(1, mirrors[2]->GetIndex());
    EXPECT_EQ(5, Units()->GetPrxVind(2)->GetIdentity());
    const std::vector<std::pair<CSubject*, int>> told = {
        {mirrors[1], NOTIFY_RELEASE}, {mirrors[3], NOTIFY_RELEASE}, {Units(), NOTIFY_LIST}};
    EXPECT_EQ(told, watcher.codes);
    ASSERT_EQ(3u, sent.size());
    const std::int32_t identities[] = {1, 3, 5};
    for (std::int32_t k = 0; k < 3; ++k)
    {
        EXPECT_EQ(CPrxVind::Fields().size(), sent[k].GetCount());
        for (unsigned i = 0; i < sent[k].GetCount(); ++i)
        {
            EXPECT_EQ(TModuleId::Vind, sent[k].GetMessageAt(i).GetModule());
            EXPECT_EQ(k, sent[k].GetMessageAt(i).GetIndex1());
            EXPECT_EQ(identities[k], sent[k].GetMessageAt(i).GetIndex2());
        }
    }

    // The same list again: every mirror re-reads, the list does not notify.
    watcher.codes.clear();
    sent.clear();
    proxy.Receive(ListOf({1, 3, 5}));
    EXPECT_EQ(3u, sent.size());
    EXPECT_TRUE(watcher.codes.empty());

    // Down to none.
    proxy.Receive(ListOf({}));
    EXPECT_EQ(0u, Units()->GetCount());
    EXPECT_EQ(1, watcher.Count(NOTIFY_LIST));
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
