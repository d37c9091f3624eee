// Tests of the firmware mirrors: the list's count and requests, each file's path, date and size.
#include "app/ProxyFixture.h"

#include <cmath>
#include <limits>
#include <string>

#include "app/proxy/ObservedSet.h"
#include "app/proxy/PrxFirmware.h"
#include "gui/Area.h"

namespace
{
// Shares ProxyFixture, with `sent` recording the posted macros and Feed delivering received
// messages.
typedef ProxyFixture PrxFirmwareTest;

// A reply addressed to one firmware entry by its list index.
CMessage FileReply(TMessageId id, std::int32_t index, const CArgument& value)
{
    return Reply(TModuleId::Firmware, id, index, value);
}

// A reply to the list itself, which index -1 marks.
CMessage ListReply(TMessageId id, const CArgument& value)
{
    return Reply(TModuleId::FirmwareManager, id, -1, value);
}

// Each list notification posts one macro to FirmwareManager. NOTIFY_MODIFIED and NOTIFY_RELEASE
// ask for count, path and selection. NOTIFY_LIST asks only for the count, and NOTIFY_SELECTION
// only for the selection.
TEST_F(PrxFirmwareTest, ListNotificationsAskForCountPathAndSelection)
{
    const std::vector<std::pair<std::uint32_t, std::vector<TMessageId>>> cases = {
        {NOTIFY_LIST, {TMessageId::GetCount}},
        {NOTIFY_SELECTION, {TMessageId::ccGetSelection}},
        {NOTIFY_MODIFIED, {TMessageId::GetCount, TMessageId::ccGetPath, TMessageId::ccGetSelection}},
        {NOTIFY_RELEASE, {TMessageId::GetCount, TMessageId::ccGetPath, TMessageId::ccGetSelection}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        sent.clear();
        Feed(Notification(TModuleId::FirmwareManager, -1, c.first));
        ASSERT_EQ(1u, sent.size());
        EXPECT_EQ(c.second, IdsOf(sent[0]));
        EXPECT_EQ(TModuleId::FirmwareManager, sent[0].GetMessageAt(0).GetModule());
    }
}

// Each new mirror posts one macro of three requests. All three messages carry the mirror's index,
// which is checked on the third.
TEST_F(PrxFirmwareTest, ACountReplyMakesEachMirrorReadPathDateAndSize)
{
    CRecordingObserver observer;
    observer.Observe(Firmwares());
    Feed(ListReply(TMessageId::GetCount, CArgument(std::uint32_t(3))));
    ASSERT_EQ(3u, Firmwares()->GetCount());
    ASSERT_EQ(3u, sent.size());
    for (std::int32_t k = 0; k < 3; ++k)
    {
        EXPECT_EQ((std::vector<TMessageId>{TMessageId::GetLabel, TMessageId::ccGetDate, TMessageId::ccGetSize}),
                  IdsOf(sent[k]));
        EXPECT_EQ(TModuleId::Firmware, sent[k].GetMessageAt(0).GetModule());
        EXPECT_EQ(k, sent[k].GetMessageAt(2).GetIndex1());
    }
    EXPECT_EQ(1, observer.Count(NOTIFY_LIST));

    // Shrinking takes the surplus from the front.
    CPrxFirmware* last = Firmwares()->GetPrxFirmware(2);
    Feed(ListReply(TMessageId::GetCount, CArgument(std::uint32_t(1))));
    EXPECT_EQ(last, Firmwares()->GetPrxFirmware(0));
    EXPECT_EQ(2, observer.Count(NOTIFY_LIST));
    Feed(ListReply(TMessageId::GetCount, CArgument(std::uint32_t(1))));
    EXPECT_EQ(2, observer.Count(NOTIFY_LIST));
}

// Backslashes in a label become forward slashes, and the file name is the part after the last
// separator. A path that differs only in separators is the same label, so it is not notified
// again. Repeated dates and sizes also notify once.
TEST_F(PrxFirmwareTest, RepliesStorePathDateAndSize)
{
    Feed(ListReply(TMessageId::GetCount, CArgument(std::uint32_t(1))));
    sent.clear();
    CPrxFirmware* file = Firmwares()->GetPrxFirmware(0);
    CRecordingObserver observer;
    observer.Observe(file);

    Feed(FileReply(TMessageId::GetLabel, 0, CArgument("C:\\Store\\Firmware\\kalvind_1_10.bin")));
    EXPECT_EQ("C:/Store/Firmware/kalvind_1_10.bin", file->GetLabel());
    EXPECT_EQ("kalvind_1_10.bin", file->GetFileName());
    EXPECT_EQ(1, observer.Count(NOTIFY_LABEL));
    // Only separators differ: nothing changes.
    Feed(FileReply(TMessageId::GetLabel, 0, CArgument("C:/Store\\Firmware/kalvind_1_10.bin")));
    EXPECT_EQ(1, observer.Count(NOTIFY_LABEL));

    CDate date;
    date.SetYear(2023);
    date.SetMonth(6);
    date.SetDay(1);
    Feed(FileReply(TMessageId::ccGetDate, 0, CArgument(date)));
    Feed(FileReply(TMessageId::ccGetDate, 0, CArgument(date)));
    EXPECT_EQ(date, file->GetDate());
    EXPECT_EQ(1, observer.Count(NOTIFY_DATE));

    Feed(FileReply(TMessageId::ccGetSize, 0, CArgument(std::uint32_t(5000000))));
    Feed(FileReply(TMessageId::ccGetSize, 0, CArgument(std::uint32_t(5000000))));
    EXPECT_EQ(5000000u, file->GetSize());
    EXPECT_EQ(1, observer.Count(NOTIFY_SIZE));
    EXPECT_TRUE(sent.empty());

    // Messages for entries outside the list are dropped.
    Feed(FileReply(TMessageId::GetLabel, 1, CArgument("elsewhere")));
    Feed(FileReply(TMessageId::GetLabel, -1, CArgument("elsewhere")));
    EXPECT_EQ(3u, observer.codes.size());
}

// An entry's NOTIFY_LABEL asks for the label alone. Its NOTIFY_SIZE asks for label, date and size
// together. Both are addressed to the entry's index, 1.
TEST_F(PrxFirmwareTest, FileNotifications)
{
    Feed(ListReply(TMessageId::GetCount, CArgument(std::uint32_t(2))));
    sent.clear();
    CPrxFirmware* file = Firmwares()->GetPrxFirmware(1);
    CRecordingObserver observer;
    observer.Observe(file);

    Feed(Notification(TModuleId::Firmware, 1, NOTIFY_LABEL));
    Feed(Notification(TModuleId::Firmware, 1, NOTIFY_SIZE));
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ(std::vector<TMessageId>{TMessageId::GetLabel}, IdsOf(sent[0]));
    EXPECT_EQ((std::vector<TMessageId>{TMessageId::GetLabel, TMessageId::ccGetDate, TMessageId::ccGetSize}),
              IdsOf(sent[1]));
    EXPECT_EQ(1, sent[1].GetMessageAt(0).GetIndex1());

    // A deleted entry: the mirror tells its observers and stays until the next count.
    sent.clear();
    Feed(Notification(TModuleId::Firmware, 1, NOTIFY_RELEASE));
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(1, observer.Count(NOTIFY_RELEASE));
    EXPECT_EQ(file, Firmwares()->GetPrxFirmware(1));
}

// Below 1024 the size text is plain bytes, below 1048576 it is whole kB, and above that whole MB,
// each truncated. For example, 1048575 / 1024 = 1023.99 gives 1023kB, and 4294967295 / 1048576 =
// 4095.99 gives 4095MB.
TEST(PrxFirmwareSizeTest, SizeTextIsTruncatedToWholeUnits)
{
    const std::vector<std::pair<std::uint32_t, std::string>> cases = {
        {0, "0"}, {1023, "1023"}, {1024, "1kB"}, {1048575, "1023kB"}, {1048576, "1MB"},
        {5000000, "4MB"}, {4294967295u, "4095MB"}};
    for (const auto& c : cases)
    {
        // A mirror with no list, fed its size reply directly through Receive.
        CPrxFirmware file(nullptr);
        CMessage reply(TModuleId::Firmware, TMessageId::ccGetSize);
        reply.SetArgument1(CArgument(c.first));
        file.Receive(reply);
        EXPECT_EQ(c.second, file.GetSizeText()) << c.first;
    }
}

TEST_F(PrxFirmwareTest, PathAndSelectionOfTheList)
{
    Feed(ListReply(TMessageId::GetCount, CArgument(std::uint32_t(3))));
    Feed(FileReply(TMessageId::GetLabel, 2, CArgument("/store/Kalvind_2.bin")));
    sent.clear();
    CRecordingObserver observer;
    observer.Observe(Firmwares());

    Feed(ListReply(TMessageId::ccGetPath, CArgument("D:\\Firmware")));
    EXPECT_EQ("D:/Firmware", Firmwares()->GetPath());
    Feed(ListReply(TMessageId::ccGetPath, CArgument("D:/Firmware")));
    EXPECT_EQ(1, observer.Count(NOTIFY_UNKNOWN));

    Feed(ListReply(TMessageId::ccGetSelection, CArgument(2.9f)));
    EXPECT_EQ(2, Firmwares()->GetSelection());
    EXPECT_EQ("/store/Kalvind_2.bin", Firmwares()->GetSelectedName());
    Feed(ListReply(TMessageId::ccGetSelection, CArgument(-1.0f)));
    EXPECT_EQ(-1, Firmwares()->GetSelection());
    EXPECT_EQ("", Firmwares()->GetSelectedName());
    EXPECT_EQ(2, observer.Count(NOTIFY_SELECTION));
    Feed(ListReply(TMessageId::ccGetSelection, CArgument(7.0f)));
    EXPECT_EQ("", Firmwares()->GetSelectedName());

    // A number that is no index leaves the selection alone.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e20f})
    {
        Feed(ListReply(TMessageId::ccGetSelection, CArgument(bad)));
        EXPECT_EQ(7, Firmwares()->GetSelection());
    }
    EXPECT_TRUE(sent.empty());
}

// Backslashes match forward slashes, but case must match and the whole name must match, not a
// prefix.
TEST_F(PrxFirmwareTest, FindByNameTreatsSeparatorsAlikeButNotCase)
{
    Feed(ListReply(TMessageId::GetCount, CArgument(std::uint32_t(2))));
    Feed(FileReply(TMessageId::GetLabel, 0, CArgument("/store/a.bin")));
    Feed(FileReply(TMessageId::GetLabel, 1, CArgument("/store/b.bin")));
    EXPECT_EQ(Firmwares()->GetPrxFirmware(1), Firmwares()->FindByName("\\store\\b.bin"));
    EXPECT_EQ(nullptr, Firmwares()->FindByName("/STORE/b.bin"));
    EXPECT_EQ(nullptr, Firmwares()->FindByName("/store/b.bi"));
}

// Refresh carries no argument and index -1. Click and DblClick send the row as a float argument.
TEST_F(PrxFirmwareTest, ListRequests)
{
    Firmwares()->Refresh();
    Firmwares()->SetFilename("new.bin");
    Firmwares()->Click(3);
    Firmwares()->DblClick(4);
    ASSERT_EQ(4u, sent.size());
    const CMessage refresh = sent[0].GetMessageAt(0);
    EXPECT_EQ(TModuleId::FirmwareManager, refresh.GetModule());
    EXPECT_EQ(TMessageId::Refresh, refresh.GetId());
    EXPECT_EQ(-1, refresh.GetIndex1());
    EXPECT_EQ(ARGUMENT_UNKNOWN, refresh.GetArgument1().GetType());
    EXPECT_EQ(TMessageId::SetFilename, sent[1].GetMessageAt(0).GetId());
    EXPECT_EQ("new.bin", sent[1].GetMessageAt(0).GetArgument1().GetString());
    EXPECT_EQ(TMessageId::Click, sent[2].GetMessageAt(0).GetId());
    EXPECT_EQ(ARGUMENT_FLOAT, sent[2].GetMessageAt(0).GetArgument1().GetType());
    EXPECT_EQ(3.0f, sent[2].GetMessageAt(0).GetArgument1().GetFloat());
    EXPECT_EQ(TMessageId::DblClick, sent[3].GetMessageAt(0).GetId());
    EXPECT_EQ(4.0f, sent[3].GetMessageAt(0).GetArgument1().GetFloat());
}

// With capacity 2 the set takes only the first two mirrors, and the dialog does not observe the
// third. The return is 3 nonetheless. With no set the return is 0.
TEST_F(PrxFirmwareTest, ObservingTheFirmwareMirrors)
{
    Feed(ListReply(TMessageId::GetCount, CArgument(std::uint32_t(3))));
    CArea dialog(nullptr);
    TObservedSet set;
    set.capacity = 2;
    EXPECT_EQ(3u, ObservePrxFirmwares(&dialog, &set, Firmwares()));
    EXPECT_EQ(2u, set.subjects.size());
    EXPECT_FALSE(dialog.IsObserving(Firmwares()->GetPrxFirmware(2)));
    EXPECT_EQ(0u, ObservePrxFirmwares(&dialog, nullptr, Firmwares()));
}
}
