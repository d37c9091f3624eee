// Tests of the unit mirror: notifications asked back, replies stored, commands sent with the unit's identity.
#include "app/ProxyFixture.h"

#include <functional>
#include <string>

namespace
{
// Every test below runs on the proxy fixture. The fixture supplies the proxy, the `sent` macros,
// Feed and the helpers that list units, give them values and build replies and notifications.
typedef ProxyFixture PrxVindTest;

// These are the read requests that a full refresh of one mirror must send, in the order they
// appear in its single macro. Codes without requests of their own and a change of the list both
// expect exactly this sequence.
const std::vector<TMessageId> kAllGets = {
    TMessageId::ccGetVersionPcb, TMessageId::ccGetVersion,    TMessageId::ccGetDate,
    TMessageId::ccGetTime,       TMessageId::ccGetIpAddress,  TMessageId::ccGetSubnetMask,
    TMessageId::ccGetMacAddress, TMessageId::GetLabel,        TMessageId::GetState,
    TMessageId::ccGetProgress,   TMessageId::ccGetPcbSerial,  TMessageId::ccGetOem,
    TMessageId::ccGetServiceWork, TMessageId::ccGetServiceProgress,
};

// A notification code paired with the read requests it must cause, in order. An empty list means
// the code must send nothing at all.
struct NotifyCase
{
    std::uint32_t code;
    std::vector<TMessageId> requests;
};

TEST_F(PrxVindTest, EachNotificationAsksForItsValuesWithTheUnitsIndexAndIdentity)
{
    // MODIFIED and RELEASE ask nothing. VERSION and SERVICE_WORK each ask for two values, and both
    // go out in the same macro.
    const std::vector<NotifyCase> cases = {
        {NOTIFY_LABEL, {TMessageId::GetLabel}},
        {NOTIFY_MODIFIED, {}},
        {NOTIFY_VERSION, {TMessageId::ccGetVersionPcb, TMessageId::ccGetVersion}},
        {NOTIFY_RELEASE, {}},
        {NOTIFY_STATE, {TMessageId::GetState}},
        {NOTIFY_TIME, {TMessageId::ccGetTime}},
        {NOTIFY_PROGRESS, {TMessageId::ccGetProgress}},
        {NOTIFY_DATE, {TMessageId::ccGetDate}},
        {NOTIFY_IP_ADDRESS, {TMessageId::ccGetIpAddress}},
        {NOTIFY_SUBNET_MASK, {TMessageId::ccGetSubnetMask}},
        {NOTIFY_MAC_ADDRESS, {TMessageId::ccGetMacAddress}},
        {NOTIFY_PCB_SERIAL, {TMessageId::ccGetPcbSerial}},
        {NOTIFY_OEM, {TMessageId::ccGetOem}},
        {NOTIFY_SERVICE_WORK, {TMessageId::ccGetServiceWork, TMessageId::ccGetServiceProgress}},
        {NOTIFY_UNKNOWN, kAllGets},
        {NOTIFY_ACTION_LISTS, kAllGets},
        {NOTIFY_SELA_SELO_SEUT, kAllGets},
    };
    // Three units, so position 2 exists. The checks below expect the mirror there to carry
    // identity 3.
    GiveUnits(3);
    for (const NotifyCase& c : cases)
    {
        SCOPED_TRACE(c.code);
        // Codes without requests of their own re-read at most once per code and frame, so a fresh
        // frame keeps an earlier case from holding back a later refresh.
        proxy.Update(0.05f);  // each case in a frame of its own
        sent.clear();
        Feed(Notification(TModuleId::Vind, 2, c.code));
        if (c.requests.empty())
        {
            EXPECT_TRUE(sent.empty());
            continue;
        }
        // All requests caused by one notification go out together as one macro, never as one macro
        // per value.
        ASSERT_EQ(1u, sent.size());
        EXPECT_EQ(c.requests, IdsOf(sent[0]));
        for (unsigned i = 0; i < sent[0].GetCount(); ++i)
        {
            const CMessage request = sent[0].GetMessageAt(i);
            EXPECT_EQ(TModuleId::Vind, request.GetModule());
            // Each request names the unit twice: its position in the first index and its identity
            // in the second.
            EXPECT_EQ(2, request.GetIndex1());
            EXPECT_EQ(3, request.GetIndex2());
        }
    }
}

// `code` is the notification the mirror must raise once when the reply's value differs. `holds`
// checks the stored value through the mirror's getter.
struct ReplyCase
{
    const char* name;
    TMessageId id;
    CArgument value;
    int code;
    std::function<bool(const CPrxVind&)> holds;
};

TEST_F(PrxVindTest, AReplyThatDiffersIsStoredAndNotifiedOnceAndAnEqualOneNotNotified)
{
    const CDate date = [] { CDate d; d.SetYear(2024); d.SetMonth(2); d.SetDay(29); return d; }();
    const CTime time(3723.5f);
    const CVersion version(1, 10, 0);
    const CIpAddress mask(255, 255, 0, 0);
    const CMacAddress mac(0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E);
    // The two version replies share NOTIFY_VERSION but land in separate fields. The pcb case
    // checks that the other version stays at its default. Service work and service progress
    // likewise share NOTIFY_SERVICE_WORK.
    const std::vector<ReplyCase> cases = {
        {"label", TMessageId::GetLabel, CArgument("Stage left"), NOTIFY_LABEL,
         [](const CPrxVind& v) { return v.GetLabel() == "Stage left"; }},
        {"state", TMessageId::GetState, CArgument(std::uint32_t(UPGRADE_VERIFYING)), NOTIFY_STATE,
         [](const CPrxVind& v) { return v.GetState() == UPGRADE_VERIFYING; }},
        {"date", TMessageId::ccGetDate, CArgument(date), NOTIFY_DATE,
         [date](const CPrxVind& v) { return v.GetDate() == date; }},
        {"pcb version", TMessageId::ccGetVersionPcb, CArgument(version), NOTIFY_VERSION,
         [version](const CPrxVind& v) { return v.GetVersionPcb() == version && v.GetVersion() == CVersion(); }},
        {"version", TMessageId::ccGetVersion, CArgument(version), NOTIFY_VERSION,
         [version](const CPrxVind& v) { return v.GetVersion() == version; }},
        {"time", TMessageId::ccGetTime, CArgument(time), NOTIFY_TIME,
         [time](const CPrxVind& v) { return v.GetTime() == time; }},
        {"progress", TMessageId::ccGetProgress, CArgument(0.25f), NOTIFY_PROGRESS,
         [](const CPrxVind& v) { return v.GetProgress() == 0.25f; }},
        {"ip", TMessageId::ccGetIpAddress, CArgument(CIpAddress(10, 0, 0, 7, 16945)), NOTIFY_IP_ADDRESS,
         [](const CPrxVind& v) { return v.GetIpAddress() == CIpAddress(10, 0, 0, 7, 16945); }},
        {"mask", TMessageId::ccGetSubnetMask, CArgument(mask), NOTIFY_SUBNET_MASK,
         [mask](const CPrxVind& v) { return v.GetSubnetMask() == mask; }},
        {"mac", TMessageId::ccGetMacAddress, CArgument(mac), NOTIFY_MAC_ADDRESS,
         [mac](const CPrxVind& v) { return v.GetMacAddress() == mac; }},
        {"serial", TMessageId::ccGetPcbSerial, CArgument(std::uint32_t(4711)), NOTIFY_PCB_SERIAL,
         [](const CPrxVind& v) { return v.GetPcbSerial() == 4711u; }},
        {"oem", TMessageId::ccGetOem, CArgument(std::uint32_t(1)), NOTIFY_OEM,
         [](const CPrxVind& v) { return v.GetOem() == 1u; }},
        {"service work", TMessageId::ccGetServiceWork, CArgument(std::uint32_t(SERVICE_RESTORE)), NOTIFY_SERVICE_WORK,
         [](const CPrxVind& v) { return v.GetServiceWork() == SERVICE_RESTORE; }},
        {"service progress", TMessageId::ccGetServiceProgress, CArgument(0.45f), NOTIFY_SERVICE_WORK,
         [](const CPrxVind& v) { return v.GetServiceProgress() == 0.45f; }},
    };
    for (const ReplyCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Emptying the list and listing one unit again leaves no value from an earlier case in the
        // mirror, so the first reply always differs from what is stored.
        GiveUnits(0);
        GiveUnits(1);
        CPrxVind* mirror = Units()->GetPrxVind(0);
        CRecordingObserver observer;
        observer.Observe(mirror);
        Feed(Reply(TModuleId::Vind, c.id, 0, c.value));
        EXPECT_TRUE(c.holds(*mirror));
        ASSERT_EQ(1u, observer.codes.size());
        EXPECT_EQ(c.code, observer.codes[0].second);
        // The same value a second time is equal to what is stored, so the mirror must neither
        // notify again nor change.
        Feed(Reply(TModuleId::Vind, c.id, 0, c.value));
        EXPECT_EQ(1u, observer.codes.size());
        // A reply only stores and notifies. It must never cause a request.
        EXPECT_TRUE(sent.empty()) << "a reply asks nothing";
    }
}

TEST_F(PrxVindTest, SmallDifferencesCount)
{
    GiveUnits(1);
    CPrxVind* mirror = Units()->GetPrxVind(0);
    CRecordingObserver observer;
    observer.Observe(mirror);

    // Comparison is exact: labels that differ only in letter case count as different, so both
    // replies notify.
    Feed(Reply(TModuleId::Vind, TMessageId::GetLabel, 0, CArgument("Kalvind")));
    Feed(Reply(TModuleId::Vind, TMessageId::GetLabel, 0, CArgument("KALVIND")));
    EXPECT_EQ("KALVIND", mirror->GetLabel());
    EXPECT_EQ(2, observer.Count(NOTIFY_LABEL));

    // Two addresses that differ only in their port are different values, and the second one is
    // kept.
    Feed(Reply(TModuleId::Vind, TMessageId::ccGetIpAddress, 0, CArgument(CIpAddress(10, 0, 0, 7, 1))));
    Feed(Reply(TModuleId::Vind, TMessageId::ccGetIpAddress, 0, CArgument(CIpAddress(10, 0, 0, 7, 2))));
    EXPECT_EQ(2, mirror->GetIpAddress().GetPort());
    EXPECT_EQ(2, observer.Count(NOTIFY_IP_ADDRESS));

    // 1.9.0 differs from the default and 1.10.0 differs from 1.9.0, so there are two
    // notifications. The repeat of 1.10.0 is equal and adds none.
    Feed(Reply(TModuleId::Vind, TMessageId::ccGetVersion, 0, CArgument(CVersion(1, 9, 0))));
    Feed(Reply(TModuleId::Vind, TMessageId::ccGetVersion, 0, CArgument(CVersion(1, 10, 0))));
    Feed(Reply(TModuleId::Vind, TMessageId::ccGetVersion, 0, CArgument(CVersion(1, 10, 0))));
    EXPECT_EQ(2, observer.Count(NOTIFY_VERSION));

    // An id that is no reply of the unit changes nothing.
    Feed(Reply(TModuleId::Vind, TMessageId::ccGetSize, 0, CArgument(std::uint32_t(9))));
    // Two label, two address and two version notifications make 6. The ccGetSize reply adds
    // nothing.
    EXPECT_EQ(6u, observer.codes.size());
}

// `send` calls one command method of the mirror. `id`, `type` and `holds` describe the single
// message that the call must post.
struct CommandCase
{
    const char* name;
    std::function<void(CPrxVind&)> send;
    TMessageId id;
    TArgumentType type;
    std::function<bool(const CArgument&)> holds;
};

TEST_F(PrxVindTest, EachCommandCarriesItsIdIndexArgumentAndTheUnitsAddress)
{
    const CIpAddress unit(127, 0, 0, 5, 16945);
    const CIpAddress address(10, 1, 2, 3);
    const CMacAddress mac(1, 2, 3, 4, 5, 6);
    const CDate date = [] { CDate d; d.SetYear(2025); d.SetMonth(12); d.SetDay(24); return d; }();
    const CTime time(45296.0f);
    auto none = [](const CArgument&) { return true; };
    const std::vector<CommandCase> cases = {
        {"label", [](CPrxVind& v) { v.SetLabel("Truss"); }, TMessageId::SetLabel, ARGUMENT_STRING,
         [](const CArgument& a) { return a.GetString() == "Truss"; }},
        {"ip", [address](CPrxVind& v) { v.SetIpAddress(address); }, TMessageId::ccSetIpAddress,
         ARGUMENT_IP_ADDRESS, [address](const CArgument& a) { return a.GetIpAddress() == address; }},
        {"mask", [address](CPrxVind& v) { v.SetSubnetMask(address); }, TMessageId::ccSetSubnetMask,
         ARGUMENT_IP_ADDRESS, [address](const CArgument& a) { return a.GetIpAddress() == address; }},
        {"mac", [mac](CPrxVind& v) { v.SetMacAddress(mac); }, TMessageId::ccSetMacAddress,
         ARGUMENT_MAC_ADDRESS, [mac](const CArgument& a) { return a.GetMacAddress() == mac; }},
        {"date", [date](CPrxVind& v) { v.SetDate(date); }, TMessageId::ccSetDate, ARGUMENT_DATE,
         [date](const CArgument& a) { return a.GetDate() == date; }},
        {"time", [time](CPrxVind& v) { v.SetTime(time); }, TMessageId::ccSetTime, ARGUMENT_TIME,
         [time](const CArgument& a) { return a.GetTime() == time; }},
        {"serial", [](CPrxVind& v) { v.SetPcbSerial(123456); }, TMessageId::ccSetPcbSerial,
         ARGUMENT_UNSIGNED, [](const CArgument& a) { return a.GetUnsigned() == 123456u; }},
        {"upgrade", [](CPrxVind& v) { v.UpgradeFirmware("/fw/kalvind_1_10.bin"); },
         TMessageId::ccUpgradeFirmware, ARGUMENT_STRING,
         [](const CArgument& a) { return a.GetString() == "/fw/kalvind_1_10.bin"; }},
        {"blink", [](CPrxVind& v) { v.Blink(); }, TMessageId::ccBlink, ARGUMENT_UNKNOWN, none},
        {"defaults", [](CPrxVind& v) { v.FactoryDefaults(); }, TMessageId::ccFactoryDefaults,
         ARGUMENT_UNKNOWN, none},
        {"backup", [](CPrxVind& v) { v.Backup(); }, TMessageId::ccBackup, ARGUMENT_UNKNOWN, none},
        {"examine backup", [](CPrxVind& v) { v.ExamineBackup(); }, TMessageId::ccExamineBackup, ARGUMENT_UNKNOWN,
         none},
        {"restore", [](CPrxVind& v) { v.Restore("1234 99 ab12"); }, TMessageId::ccRestore, ARGUMENT_STRING,
         [](const CArgument& a) { return a.GetString() == "1234 99 ab12"; }},
        {"oem", [](CPrxVind& v) { v.ToggleOem(); }, TMessageId::ccToggleOem, ARGUMENT_UNKNOWN, none},
    };
    // Two units are listed, so the mirror at position 1 carries identity 2. Each command must name
    // that identity in its second index.
    GiveUnits(2);
    GiveAddress(1, unit);
    CPrxVind* mirror = Units()->GetPrxVind(1);
    for (const CommandCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        sent.clear();
        c.send(*mirror);
        ASSERT_EQ(1u, sent.size());
        ASSERT_EQ(1u, sent[0].GetCount());
        // Commands to a unit carry no undo. Each command is posted alone, in a macro of its own.
        EXPECT_FALSE(sent[0].HasUndo());
        const CMessage message = sent[0].GetMessageAt(0);
        EXPECT_EQ(TModuleId::Vind, message.GetModule());
        EXPECT_EQ(c.id, message.GetId());
        EXPECT_EQ(1, message.GetIndex1());
        EXPECT_EQ(2, message.GetIndex2());
        // The sender stays at its default even though the unit has an address of its own.
        EXPECT_EQ(CIpAddress(), message.GetSender());
        EXPECT_EQ(c.type, message.GetArgument1().GetType());
        EXPECT_TRUE(c.holds(message.GetArgument1()));
    }
    // Sending changes none of the mirror's own values.
    EXPECT_EQ("", mirror->GetLabel());
    EXPECT_EQ(0u, mirror->GetPcbSerial());
}

// A count reply that lists no identity for a position (none of this engine's): the mirror there
// asks by position and sends no command.
TEST_F(PrxVindTest, WithoutItsUnitsIdentityAMirrorSendsNoCommandButStillAsksByPosition)
{
    // A count reply creates mirrors by position alone. Unlike a list of identities, it leaves the
    // mirror without an identity.
    Feed(Reply(TModuleId::VindManager, TMessageId::GetCount, -1, CArgument(std::uint32_t(1))));
    sent.clear();
    CPrxVind* mirror = Units()->GetPrxVind(0);
    EXPECT_FALSE(mirror->HasIdentity());
    mirror->Blink();
    mirror->SetLabel("x");
    // Both commands were dropped because no identity could name the unit.
    EXPECT_TRUE(sent.empty());

    // Reads are still asked by position. They carry -1 in place of the missing identity.
    Feed(Notification(TModuleId::Vind, 0, NOTIFY_LABEL));
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(-1, sent[0].GetMessageAt(0).GetIndex2());
}

TEST_F(PrxVindTest, GetRequestsCarryTheIdentityAndNotTheEnginesSender)
{
    // A single unit of identity 7, listed at position 0.
    GiveList({7});
    CMessage notification = Notification(TModuleId::Vind, 0, NOTIFY_VERSION);
    notification.SetSender(CIpAddress(127, 0, 0, 1, 1));  // whatever the engine put there
    Feed(notification);
    // NOTIFY_VERSION asks for two values. Both requests take identity 7 from the mirror and ignore
    // the sender carried by the notification.
    ASSERT_EQ(1u, sent.size());
    ASSERT_EQ(2u, sent[0].GetCount());
    for (unsigned i = 0; i < 2; ++i)
    {
        EXPECT_EQ(7, sent[0].GetMessageAt(i).GetIndex2());
        EXPECT_EQ(CIpAddress(), sent[0].GetMessageAt(i).GetSender());
    }
}

// Unit 1 left: the mirror of unit 2 moves to position 0 with its values. It asks and commands
// under its new position and its own identity, and an answer about another unit that reaches
// its position (asked before the list moved) is not taken for one about its own.
TEST_F(PrxVindTest, AMovedMirrorKeepsItsValuesAndNamesItsOwnUnit)
{
    GiveList({1, 2});
    // The label reply at position 1 is stored in the mirror of unit 2.
    Feed(Reply(TModuleId::Vind, TMessageId::GetLabel, 1, CArgument(std::string("Truss"))));
    CPrxVind* mirror = Units()->GetPrxVind(1);
    CRecordingObserver observer;
    observer.Observe(mirror);

    // Unit 1 leaves the list. The mirror moves to position 0 with its values unchanged, so it
    // raises no notification, but it still asks for a full refresh under position 0 and identity
    // 2.
    proxy.Receive(ListOf({2}));
    ASSERT_EQ(mirror, Units()->GetPrxVind(0));
    EXPECT_EQ("Truss", mirror->GetLabel());
    EXPECT_TRUE(observer.codes.empty());
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(kAllGets, IdsOf(sent[0]));
    for (unsigned i = 0; i < sent[0].GetCount(); ++i)
    {
        EXPECT_EQ(0, sent[0].GetMessageAt(i).GetIndex1());
        EXPECT_EQ(2, sent[0].GetMessageAt(i).GetIndex2());
    }
    sent.clear();
    // Commands after the move also use the new position together with the mirror's own identity.
    mirror->Blink();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(0, sent[0].GetMessageAt(0).GetIndex1());
    EXPECT_EQ(2, sent[0].GetMessageAt(0).GetIndex2());

    CMessage late = Reply(TModuleId::Vind, TMessageId::GetLabel, 0, CArgument(std::string("of unit 1")));
    // The late reply reaches position 0 but names identity 1. The mirror now at position 0 belongs
    // to unit 2, so the reply changes nothing and notifies nothing.
    late.SetIndex2(1);
    Feed(late);
    EXPECT_EQ("Truss", mirror->GetLabel());
    EXPECT_TRUE(observer.codes.empty());
}

TEST_F(PrxVindTest, CodesWithoutOwnRequestsReReadAtMostOncePerCodeAndFrame)
{
    GiveUnits(2);
    for (int i = 0; i < 5; ++i)
    {
        Feed(Notification(TModuleId::Vind, 0, NOTIFY_ACTION_LISTS));
    }
    Feed(Notification(TModuleId::Vind, 0, NOTIFY_MEMORIES));
    Feed(Notification(TModuleId::Vind, 0, NOTIFY_MEMORIES));
    Feed(Notification(TModuleId::Vind, 1, NOTIFY_ACTION_LISTS));
    // Named codes are never held back.
    Feed(Notification(TModuleId::Vind, 0, NOTIFY_LABEL));
    Feed(Notification(TModuleId::Vind, 0, NOTIFY_LABEL));
    // The count is 1 for the five action-list codes, 1 for the two memory codes and 1 for unit 1's
    // code, since the hold is kept per mirror. Each label code adds 1, giving 5.
    ASSERT_EQ(5u, sent.size());
    EXPECT_EQ(kAllGets, IdsOf(sent[0]));
    EXPECT_EQ(kAllGets, IdsOf(sent[1]));
    // The third macro is the refresh of the mirror at position 1. It is not held back by unit 0's
    // identical code.
    EXPECT_EQ(1, sent[2].GetMessageAt(0).GetIndex1());
    EXPECT_EQ(std::vector<TMessageId>{TMessageId::GetLabel}, IdsOf(sent[3]));
    EXPECT_EQ(std::vector<TMessageId>{TMessageId::GetLabel}, IdsOf(sent[4]));

    // The next frame may re-read again.
    sent.clear();
    // A new frame lifts the hold. The first of the next two codes refreshes again and the second
    // is held back.
    proxy.Update(0.05f);
    Feed(Notification(TModuleId::Vind, 0, NOTIFY_ACTION_LISTS));
    Feed(Notification(TModuleId::Vind, 0, NOTIFY_ACTION_LISTS));
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(kAllGets, IdsOf(sent[0]));
}

TEST_F(PrxVindTest, TheRefreshAfterACountReplyIsNeverHeldBack)
{
    GiveUnits(1);
    Feed(Notification(TModuleId::Vind, 0, NOTIFY_UNKNOWN));
    sent.clear();
    // Same frame: the engine's code 0 was already answered, the list's refresh still goes out.
    proxy.Receive(ListOf({1}));
    // A list reply refreshes every mirror even when a notification has already used up the frame's
    // allowance. It still goes out as one macro of all reads.
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(kAllGets, IdsOf(sent[0]));
}

TEST_F(PrxVindTest, ADeletedMirrorKnowsNoIndex)
{
    GiveUnits(3);
    CPrxVind* mirror = Units()->GetPrxVind(2);
    // GetIndex reports the mirror's position in its owner's list.
    EXPECT_EQ(2, mirror->GetIndex());
    CPrxVind lone(nullptr);
    // A mirror built without an owner reports -1 for its index.
    EXPECT_EQ(-1, lone.GetIndex());
    lone.Blink();  // no owner, no address: nothing to send to and no crash
}
}
