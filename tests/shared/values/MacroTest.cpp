// Tests of the macro: the do list, the undo list and their exchange.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/values/Macro.h"

// Builds a SetLabel message for the Vind module. Its index 1 and string argument make it
// recognisable when the do list is read back by DoList.
static CMessage Labelled(std::int32_t index, const char* label)
{
    CMessage message(TModuleId::Vind, TMessageId::SetLabel);
    message.SetIndex1(index);
    message.SetArgument1(CArgument(label));
    return message;
}

// The do list as "index:label" texts, walked the way receivers walk it.
static std::vector<std::string> DoList(const CMacro& macro)
{
    // DoList reads only through GetCount and GetMessageAt, so it sees the do list and never the
    // undo list.
    std::vector<std::string> list;
    for (unsigned i = 0; i < macro.GetCount(); ++i)
    {
        CMessage message = macro.GetMessageAt(i);
        list.push_back(std::to_string(message.GetIndex1()) + ":" + message.GetArgument1().GetString());
    }
    return list;
}

// These are the fields of a default-constructed CMessage. GetMessageAt returns such a message for
// any index at or past GetCount.
static void ExpectDefaultMessage(const CMessage& message)
{
    EXPECT_EQ(TModuleId::Unknown, message.GetModule());
    EXPECT_EQ(TMessageId::Unknown, message.GetId());
    EXPECT_EQ(-1, message.GetIndex1());
    EXPECT_EQ(ARGUMENT_UNKNOWN, message.GetArgument1().GetType());
}

TEST(Macro, NewMacroIsEmpty)
{
    CMacro macro;
    EXPECT_EQ(0u, macro.GetCount());
    EXPECT_FALSE(macro.HasUndo());
    // Index 0 is already out of range on an empty macro.
    ExpectDefaultMessage(macro.GetMessageAt(0));
}

TEST(Macro, DoListKeepsOrderAndOutOfRangeGivesDefault)
{
    CMacro macro;
    macro.Add(Labelled(0, "A"));
    macro.Add(Labelled(1, "B"));
    macro.Add(Labelled(2, "C"));
    EXPECT_EQ(3u, macro.GetCount());
    // Add fills only the do list, so HasUndo stays false.
    EXPECT_FALSE(macro.HasUndo());
    EXPECT_EQ((std::vector<std::string>{"0:A", "1:B", "2:C"}), DoList(macro));
    EXPECT_EQ(TModuleId::Vind, macro.GetMessageAt(1).GetModule());
    ExpectDefaultMessage(macro.GetMessageAt(3));
    // Even the largest unsigned index gives the default message rather than failing.
    ExpectDefaultMessage(macro.GetMessageAt(0xFFFFFFFFu));
}

TEST(Macro, StoresCopiesOfItsMessages)
{
    CMacro macro;
    CMessage message = Labelled(0, "A");
    macro.Add(message);
    // Changing the local message after Add must not reach the stored copy.
    message.SetArgument1(CArgument("changed"));
    message.SetIndex1(9);
    EXPECT_EQ((std::vector<std::string>{"0:A"}), DoList(macro));

    CMessage taken = macro.GetMessageAt(0);
    // Changing a message returned by GetMessageAt must not reach the macro either.
    taken.SetIndex1(5);
    EXPECT_EQ(0, macro.GetMessageAt(0).GetIndex1());
}

TEST(Macro, SwapDoUndoExchangesTheListsInOrder)
{
    CMacro macro;
    macro.Add(Labelled(0, "A"));
    macro.Add(Labelled(1, "B"));
    macro.AddUndo(Labelled(7, "U"));
    EXPECT_TRUE(macro.HasUndo());
    EXPECT_EQ(2u, macro.GetCount());

    // The single undo message becomes the do list. HasUndo stays true because the former do list
    // now fills the undo list.
    macro.SwapDoUndo();
    EXPECT_EQ((std::vector<std::string>{"7:U"}), DoList(macro));
    EXPECT_TRUE(macro.HasUndo());

    // A second swap restores both lists with their messages in their first order.
    macro.SwapDoUndo();
    EXPECT_EQ((std::vector<std::string>{"0:A", "1:B"}), DoList(macro));
    EXPECT_TRUE(macro.HasUndo());
}

TEST(Macro, SwapWithEmptyUndoEmptiesTheDoList)
{
    CMacro macro;
    macro.Add(Labelled(0, "A"));
    // The one do message moves to the undo list and the empty undo list becomes the do list. A
    // swap can therefore empty the do list.
    macro.SwapDoUndo();
    EXPECT_EQ(0u, macro.GetCount());
    EXPECT_TRUE(macro.HasUndo());

    CMacro empty;
    // With both lists empty nothing moves and HasUndo stays false.
    empty.SwapDoUndo();
    EXPECT_EQ(0u, empty.GetCount());
    EXPECT_FALSE(empty.HasUndo());
}

TEST(Macro, CopiesAreIndependent)
{
    CMacro original;
    original.Add(Labelled(0, "A"));
    original.AddUndo(Labelled(9, "U"));

    // The copy constructor and the assignment each take both lists. Later changes to one macro
    // leave the others as they were.
    CMacro copy(original);
    copy.Add(Labelled(1, "B"));
    CMacro assigned;
    assigned = original;
    assigned.SwapDoUndo();

    EXPECT_EQ((std::vector<std::string>{"0:A"}), DoList(original));
    EXPECT_TRUE(original.HasUndo());
    EXPECT_EQ((std::vector<std::string>{"0:A", "1:B"}), DoList(copy));
    EXPECT_EQ((std::vector<std::string>{"9:U"}), DoList(assigned));

    // The undo list travelled with the copy too.
    copy.SwapDoUndo();
    EXPECT_EQ((std::vector<std::string>{"9:U"}), DoList(copy));
}

TEST(Macro, ManyMessagesKeepTheirArguments)
{
    // Growing the list copies messages around; each keeps its own value.
    CMacro macro;
    // A hundred adds make the list grow several times. Each message carries an IP argument whose
    // last byte, GetByte(0), equals its index, and the reading loop checks this.
    for (std::int32_t i = 0; i < 100; ++i)
    {
        CMessage message(TModuleId::Vind, TMessageId::ccGetIpAddress);
        message.SetIndex1(i);
        message.SetArgument1(CArgument(CIpAddress(10, 0, 0, static_cast<std::uint8_t>(i), 16945)));
        macro.Add(message);
    }
    ASSERT_EQ(100u, macro.GetCount());
    for (unsigned i = 0; i < 100; ++i)
    {
        CMessage message = macro.GetMessageAt(i);
        EXPECT_EQ(static_cast<std::int32_t>(i), message.GetIndex1());
        EXPECT_EQ(ARGUMENT_IP_ADDRESS, message.GetArgument1().GetType());
        EXPECT_EQ(i, message.GetArgument1().GetIpAddress().GetByte(0));
    }
}
