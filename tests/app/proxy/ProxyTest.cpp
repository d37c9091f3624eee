// Tests of the proxy: requests posted, the undo history, and every received message routed by its module.
#include "app/ProxyFixture.h"

#include <string>

#include "shared/foundation/Logger.h"

namespace
{
// The fixture supplies the proxy under test and `sent`, which records every macro the proxy posts.
typedef ProxyFixture ProxyTest;

// The tag travels in Index1, so posted macros can be told apart. The undo list uses ccToggleOem,
// so an undo posting shows up as a different message id.
CMacro Request(std::uint32_t tag, bool withUndo)
{
    CMessage message(TModuleId::Vind, TMessageId::ccBlink);
    message.SetIndex1(static_cast<std::int32_t>(tag));
    CMacro macro;
    macro.Add(message);
    if (withUndo)
    {
        macro.AddUndo(CMessage(TModuleId::Vind, TMessageId::ccToggleOem));
    }
    return macro;
}

// A macro without an undo list is posted but not kept for undo. A macro with only an undo list and
// no messages is not posted at all. Neither case notifies the proxy's observers.
TEST_F(ProxyTest, SendPostsACopyAndDropsAnEmptyMacro)
{
    CRecordingObserver observer;
    observer.Observe(&proxy);
    proxy.Send(Request(7, false));
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(7, sent[0].GetMessageAt(0).GetIndex1());
    EXPECT_FALSE(proxy.CanUndo());

    CMacro empty;
    empty.AddUndo(CMessage(TModuleId::Vind, TMessageId::ccBlink));
    proxy.Send(empty);
    EXPECT_EQ(1u, sent.size());
    EXPECT_FALSE(proxy.CanUndo());
    EXPECT_TRUE(observer.codes.empty());
}

// Covers both ways of having no engine: a null engine pointer and an empty inbox. Undo and Redo on
// an empty history must return without effect.
TEST(ProxyNoEngineTest, WithoutAnEngineNothingIsPostedOrKept)
{
    CProxy proxy(static_cast<CEngine*>(nullptr));
    proxy.Send(Request(1, true));
    EXPECT_FALSE(proxy.CanUndo());
    CProxy proxy2(CProxy::TEngineInbox{});
    proxy2.Send(Request(1, true));
    EXPECT_FALSE(proxy2.CanUndo());
    proxy2.Undo();
    proxy2.Redo();
}

// Seventeen sends notify NOTIFY_UNKNOWN once each. Only the sixteen newest stay undoable, so
// request 1 drops out. The undos run from 17 down to 2.
TEST_F(ProxyTest, TheUndoHistoryKeepsTheSixteenNewest)
{
    CRecordingObserver observer;
    observer.Observe(&proxy);
    for (std::uint32_t i = 1; i <= 17; ++i)
    {
        proxy.Send(Request(i, true));
    }
    EXPECT_EQ(17u, sent.size());
    EXPECT_EQ(17, observer.Count(NOTIFY_UNKNOWN));

    // Undo posts the newest with its lists exchanged; sixteen undos empty the history.
    sent.clear();
    for (int i = 0; i < 16; ++i)
    {
        ASSERT_TRUE(proxy.CanUndo());
        proxy.Undo();
    }
    EXPECT_FALSE(proxy.CanUndo());
    ASSERT_EQ(16u, sent.size());
    EXPECT_EQ(TMessageId::ccToggleOem, sent[0].GetMessageAt(0).GetId());
    EXPECT_TRUE(sent[0].HasUndo());
    // The undo of the first macro is not there any more.
    proxy.Undo();
    EXPECT_EQ(16u, sent.size());

    // Redo replays the other way round; a new macro with an undo list empties the redo history.
    proxy.Redo();
    EXPECT_EQ(TMessageId::ccBlink, sent.back().GetMessageAt(0).GetId());
    EXPECT_EQ(2, sent.back().GetMessageAt(0).GetIndex1());
    EXPECT_TRUE(proxy.CanRedo());
    proxy.Send(Request(99, true));
    EXPECT_FALSE(proxy.CanRedo());
    EXPECT_TRUE(proxy.CanUndo());
}

// An Unknown-module message is ignored. The list notification makes the unit list request its
// count. The firmware count reply of 1 creates one mirror, which requests its values. The four
// beeps play in order, and Engine Notify and GetLabel play nothing.
TEST_F(ProxyTest, ReceiveRoutesEachMessageByModuleAndCountsEveryMacro)
{
    std::vector<std::string> played;
    proxy.SetSoundPlayer([&played](const std::string& name) { played.push_back(name); });

    CMacro macro;
    macro.Add(CMessage(TModuleId::Unknown, TMessageId::GetCount));
    macro.Add(Notification(TModuleId::VindManager, -1, NOTIFY_LIST));
    macro.Add(Reply(TModuleId::FirmwareManager, TMessageId::GetCount, -1, CArgument(std::uint32_t(1))));
    macro.Add(CMessage(TModuleId::Engine, TMessageId::ccBeepSuccess));
    macro.Add(CMessage(TModuleId::Engine, TMessageId::ccBeepFailure));
    macro.Add(CMessage(TModuleId::Engine, TMessageId::ccBeepPositive));
    macro.Add(CMessage(TModuleId::Engine, TMessageId::ccBeepNegative));
    macro.Add(CMessage(TModuleId::Engine, TMessageId::Notify));
    macro.Add(CMessage(TModuleId::Engine, TMessageId::GetLabel));
    // The undo list of a received macro is not read.
    macro.AddUndo(Reply(TModuleId::VindManager, TMessageId::GetCount, -1, CArgument(std::uint32_t(4))));
    proxy.Receive(macro);
    proxy.Receive(CMacro());

    // The empty macro counts as received too, which gives 2.
    EXPECT_EQ(2u, proxy.GetReceivedCount());
    EXPECT_EQ((std::vector<std::string>{"success", "failure", "positive", "negative"}), played);
    // Zero units shows that the count reply of 4 in the undo list was not read.
    EXPECT_EQ(0u, Units()->GetCount());
    EXPECT_EQ(1u, Firmwares()->GetCount());
    // The unit list asked for its count, the firmware mirror for its values.
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ(TModuleId::VindManager, sent[0].GetMessageAt(0).GetModule());
    EXPECT_EQ(TModuleId::Firmware, sent[1].GetMessageAt(0).GetModule());

    // Without a sound player (between passes) a beep is ignored.
    proxy.SetSoundPlayer(CProxy::TSoundPlayer());
    Feed(CMessage(TModuleId::Engine, TMessageId::ccBeepSuccess));
    EXPECT_EQ(4u, played.size());
}

// The proxy writes its total to the global logger when it is destroyed, so the count is checked
// after the scope closes. gLogger is cleared before the local logger dies.
TEST(ProxyLogTest, ClosingLogsTheNumberOfMacrosReceived)
{
    CLogger logger(2);
    gLogger = &logger;
    {
        CProxy proxy(CProxy::TEngineInbox{});
        for (int i = 0; i < 3; ++i)
        {
            proxy.Receive(CMacro());
        }
    }
    gLogger = nullptr;
    bool found = false;
    for (const CLogLine& line : logger.GetLines())
    {
        found = found || (line.GetSender() == "Proxy" && line.GetText() == "Proxy received 3 macros" &&
                          line.GetLevel() == 1);
    }
    EXPECT_TRUE(found);
}

// The unit mirror, the firmware mirror and the proxy each send NOTIFY_RELEASE once while the proxy
// is destroyed. Each entry pairs a subject with its code, so three entries means one per subject.
TEST(ProxyLifeTest, DestructionDeletesTheMirrorsAndReleasesTheProxy)
{
    CRecordingObserver watcher;
    {
        CProxy proxy(CProxy::TEngineInbox{});
        proxy.Receive(MacroOf(Reply(TModuleId::VindManager, TMessageId::GetCount, -1, CArgument(std::uint32_t(1)))));
        proxy.Receive(MacroOf(Reply(TModuleId::FirmwareManager, TMessageId::GetCount, -1, CArgument(std::uint32_t(1)))));
        watcher.Observe(proxy.GetPrxVindManager()->GetPrxVind(0));
        watcher.Observe(proxy.GetPrxFirmwareManager()->GetPrxFirmware(0));
        watcher.Observe(&proxy);
    }
    ASSERT_EQ(3u, watcher.codes.size());
    for (const auto& entry : watcher.codes)
    {
        EXPECT_EQ(NOTIFY_RELEASE, entry.second);
    }
}
}
