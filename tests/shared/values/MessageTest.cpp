// Tests of the message record: defaults, fields, copies and the "|" text form.
#include <gtest/gtest.h>

#include <string>

#include "shared/values/Message.h"
#include "support/Values.h"

// Reads all seven indexes through their named getters, so each getter is checked against its own
// slot. A failure reports the index counted from 1.
static void ExpectIndexes(const CMessage& message, const std::int32_t (&expected)[7])
{
    const std::int32_t actual[7] = {message.GetIndex1(), message.GetIndex2(), message.GetIndex3(),
                                    message.GetIndex4(), message.GetIndex5(), message.GetIndex6(),
                                    message.GetIndex7()};
    for (unsigned i = 0; i < 7; ++i)
    {
        EXPECT_EQ(expected[i], actual[i]) << "index " << i + 1;
    }
}

// Every index of a new or cleared message reads -1.
static const std::int32_t kNoIndexes[7] = {-1, -1, -1, -1, -1, -1, -1};

TEST(Message, ConstructorsFillTheDefaults)
{
    // Covers the four constructors. Any part not given falls back to Unknown, every index to -1,
    // both arguments to ARGUMENT_UNKNOWN and the sender to the zero address.
    const struct
    {
        const char* label;
        CMessage message;
        TModuleId module;
        TMessageId id;
    } cases[] = {
        {"default", CMessage(), TModuleId::Unknown, TMessageId::Unknown},
        {"module", CMessage(TModuleId::Vind), TModuleId::Vind, TMessageId::Unknown},
        {"module and id", CMessage(TModuleId::Vind, TMessageId::SetLabel), TModuleId::Vind, TMessageId::SetLabel},
        {"id", CMessage(TMessageId::GetCount), TModuleId::Unknown, TMessageId::GetCount},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.module, c.message.GetModule()) << c.label;
        EXPECT_EQ(c.id, c.message.GetId()) << c.label;
        ExpectIndexes(c.message, kNoIndexes);
        EXPECT_EQ(ARGUMENT_UNKNOWN, c.message.GetArgument1().GetType()) << c.label;
        EXPECT_EQ(ARGUMENT_UNKNOWN, c.message.GetArgument2().GetType()) << c.label;
        EXPECT_TRUE(c.message.GetSender() == CIpAddress()) << c.label;
    }
}

TEST(Message, IndexSetters)
{
    CMessage message;
    message.SetIndex1(1);
    message.SetIndex2(2);
    message.SetIndex3(3);
    message.SetIndex4(4);
    message.SetIndex5(5);
    message.SetIndex6(6);
    message.SetIndex7(7);
    const std::int32_t all[7] = {1, 2, 3, 4, 5, 6, 7};
    ExpectIndexes(message, all);

    // SetIndex counts slots from 0, so 6 reaches index 7 and 0 reaches index 1.
    message.SetIndex(6, 70);
    message.SetIndex(0, 10);
    message.SetIndex(7, 99); // no eighth index: nothing changes
    const std::int32_t changed[7] = {10, 2, 3, 4, 5, 6, 70};
    ExpectIndexes(message, changed);

    message.ClearIndexes();
    ExpectIndexes(message, kNoIndexes);
}

TEST(Message, ModuleIdAndSender)
{
    CMessage message;
    message.SetModule(TModuleId::FirmwareManager);
    message.SetId(TMessageId::ccGetPath);
    CIpAddress sender(192, 168, 1, 10, 16945);
    message.SetSender(sender);
    EXPECT_EQ(TModuleId::FirmwareManager, message.GetModule());
    EXPECT_EQ(TMessageId::ccGetPath, message.GetId());
    EXPECT_TRUE(message.GetSender() == sender);
}

TEST(Message, SetArgumentAssignsAndGetArgumentCopies)
{
    CMessage message;
    message.SetArgument1(CArgument(MakeDate(2011, 12, 5)));
    // The second SetArgument1 replaces the date argument completely instead of adding to it.
    message.SetArgument1(CArgument("label"));
    CArgument first = message.GetArgument1();
    EXPECT_EQ(ARGUMENT_STRING, first.GetType());
    EXPECT_EQ("label", first.GetString());
    // The copy of a String value carries only its string.
    EXPECT_TRUE(first.GetDate() == CDate());

    message.SetArgument2(CArgument(7u));
    EXPECT_EQ(ARGUMENT_UNSIGNED, message.GetArgument2().GetType());
    EXPECT_EQ(7u, message.GetArgument2().GetUnsigned());
    // Setting argument 2 leaves argument 1 unchanged.
    EXPECT_EQ(ARGUMENT_STRING, message.GetArgument1().GetType());
}

TEST(Message, ClearArgumentsEmptiesBothArguments)
{
    CMessage message;
    message.SetArgument1(CArgument(MakeDate(2011, 12, 5)));
    message.SetArgument2(CArgument(9u));
    // After ClearArguments, each argument reads type Unknown, unsigned 0 and the default date.
    message.ClearArguments();
    for (const CArgument& argument : {message.GetArgument1(), message.GetArgument2()})
    {
        EXPECT_EQ(ARGUMENT_UNKNOWN, argument.GetType());
        EXPECT_EQ(0u, argument.GetUnsigned());
        EXPECT_TRUE(argument.GetDate() == CDate());
    }
    message.SetModule(TModuleId::Engine);
    // The text form has module and id as numbers, then seven indexes, then a type name and value
    // text for each argument. An Unknown argument is written as "Unknown|-", and every field ends
    // with "|".
    EXPECT_EQ("69|373|-1|-1|-1|-1|-1|-1|-1|Unknown|-|Unknown|-|", message.ToString());
}

TEST(Message, CopiesAreIndependentAndCarryEveryField)
{
    CMessage original(TModuleId::Vind, TMessageId::SetLabel);
    original.SetIndex1(2);
    original.SetIndex7(9);
    original.SetArgument1(CArgument("label"));
    original.SetArgument2(CArgument(CIpAddress(10, 0, 0, 2, 0)));
    original.SetSender(CIpAddress(10, 0, 0, 1, 16945));

    // Copy construction and assignment must both carry the module, id, indexes, both arguments and
    // the sender.
    CMessage copy(original);
    CMessage assigned;
    assigned = original;
    for (const CMessage* message : {&copy, &assigned})
    {
        EXPECT_EQ(TModuleId::Vind, message->GetModule());
        EXPECT_EQ(TMessageId::SetLabel, message->GetId());
        EXPECT_EQ(2, message->GetIndex1());
        EXPECT_EQ(9, message->GetIndex7());
        EXPECT_EQ("label", message->GetArgument1().GetString());
        EXPECT_TRUE(message->GetArgument2().GetIpAddress() == CIpAddress(10, 0, 0, 2, 0));
        EXPECT_TRUE(message->GetSender() == CIpAddress(10, 0, 0, 1, 16945));
    }

    // Changes to the copy must leave the original's argument and index as they were.
    copy.SetArgument1(CArgument("changed"));
    copy.SetIndex1(5);
    EXPECT_EQ("label", original.GetArgument1().GetString());
    EXPECT_EQ(2, original.GetIndex1());
}

// ---------------------------------------------------------------------------
// Text form

TEST(Message, ToStringWritesThirteenFields)
{
    CMessage message(TModuleId::Vind, TMessageId::ccGetOem);
    message.SetIndex1(2);
    message.SetSender(CIpAddress(1, 2, 3, 4, 5));
    EXPECT_EQ("90|385|2|-1|-1|-1|-1|-1|-1|Unknown|-|Unknown|-|", message.ToString());

    message.SetArgument1(CArgument(7u));
    message.SetArgument2(CArgument("label"));
    EXPECT_EQ("90|385|2|-1|-1|-1|-1|-1|-1|Unsigned|7|String|label|", message.ToString());
}

TEST(Message, ToStringWritesTheLow16BitsOfTheId)
{
    // 65541 is 65536 + 5, so only 5 remains once the id is cut to its low 16 bits.
    CMessage message(TModuleId::Engine, static_cast<TMessageId>(65541));
    EXPECT_EQ("69|5|", message.ToString().substr(0, 5));
}

// The ToString comparison covers indexes and arguments in their text form. Module, id and sender
// are compared directly.
static void ExpectSameMessage(const CMessage& expected, const CMessage& actual, const std::string& label)
{
    EXPECT_EQ(expected.GetModule(), actual.GetModule()) << label;
    EXPECT_EQ(expected.GetId(), actual.GetId()) << label;
    EXPECT_EQ(expected.ToString(), actual.ToString()) << label;
    EXPECT_TRUE(expected.GetSender() == actual.GetSender()) << label;
}

TEST(Message, ParseOfTheTextFormRestoresTheMessage)
{
    CTime time;
    time.SetHour(9);
    time.SetMinute(5);
    // One argument of each kind the text form carries, including an empty string and a string with
    // blanks. Argument 2 is a fixed unsigned so the second argument field is read as well.
    const CArgument arguments[] = {
        CArgument(),
        CArgument(7u),
        CArgument(0.5f),
        CArgument("a label with blanks"),
        CArgument(""),
        CArgument(MakeDate(2011, 12, 5)),
        CArgument(time),
        CArgument(true),
        CArgument(CVersion(1, 1, 3)),
        CArgument(CIpAddress(192, 168, 1, 10, 16945)),
        CArgument(CColour8(0x12, 0x34, 0x56, 255).ToColour16()),
        CArgument(static_cast<TUnnamed17>(4)),
    };
    for (const CArgument& argument : arguments)
    {
        CMessage message(TModuleId::Vind, TMessageId::ccGetIpAddress);
        message.SetIndex1(3);
        message.SetIndex4(-7);
        message.SetArgument1(argument);
        message.SetArgument2(CArgument(42u));
        const std::string label = message.ToString();

        CMessage read;
        // The sender is set before Parse and then expected to be the zero address. Parse therefore
        // resets the sender, which the text never carries.
        read.SetSender(CIpAddress(1, 1, 1, 1, 1));
        ASSERT_TRUE(read.Parse(message.ToString())) << label;
        ExpectSameMessage(message, read, label);
        EXPECT_EQ(3, read.GetIndex1()) << label;
        EXPECT_EQ(-7, read.GetIndex4()) << label;
        EXPECT_EQ(argument.GetType(), read.GetArgument1().GetType()) << label;
        EXPECT_EQ(42u, read.GetArgument2().GetUnsigned()) << label;
        EXPECT_TRUE(read.GetSender() == CIpAddress()) << label;
    }
}

TEST(Message, ParseCasesThatSucceed)
{
    const struct
    {
        const char* text;
        std::uint32_t module;
        std::uint32_t id;
        std::int32_t index1;
    } cases[] = {
        {"69|0", 69, 0, -1},
        {"69", 69, 373, -1},
        {"+69|0", 69, 0, -1},
        {"-1|0", 4294967295u, 0, -1},
        {"90|13|4", 90, 13, 4},
        {"90|13|4|-1|-1|-1|-1|-1|-1|Unknown|-|Unknown|-|trailing|junk", 90, 13, 4},
    };
    for (const auto& c : cases)
    {
        CMessage message;
        EXPECT_TRUE(message.Parse(c.text)) << c.text;
        EXPECT_EQ(c.module, static_cast<std::uint32_t>(message.GetModule())) << c.text;
        EXPECT_EQ(c.id, static_cast<std::uint32_t>(message.GetId())) << c.text;
        EXPECT_EQ(c.index1, message.GetIndex1()) << c.text;
        EXPECT_EQ(-1, message.GetIndex7()) << c.text;
    }
}

TEST(Message, TypeNameAsLastPieceIsAlsoTheValueText)
{
    CMessage message;
    // With nothing after the type name, the name "String" also serves as the value text. Argument
    // 1 becomes the string "String" and argument 2 stays Unknown.
    ASSERT_TRUE(message.Parse("90|13|0|1|2|3|4|5|6|String"));
    EXPECT_EQ(ARGUMENT_STRING, message.GetArgument1().GetType());
    EXPECT_EQ("String", message.GetArgument1().GetString());
    EXPECT_EQ(ARGUMENT_UNKNOWN, message.GetArgument2().GetType());
    EXPECT_EQ(6, message.GetIndex7());

    // Here "Float" must also read as the value of a float, which it cannot, so Parse fails.
    EXPECT_FALSE(message.Parse("90|13|0|1|2|3|4|5|6|Float"));
}

TEST(Message, FailedParseLeavesTheMessageAsItWas)
{
    const char* texts[] = {
        "",
        "x|0",
        " 69|0",
        "69|0|",                                                   // empty index piece
        "69|zero",
        "69|0|1|2|3|4|5|6|7.5",                                    // index not an integer
        "69|0|1|2|3|4|5|6|7|Float|half",                           // argument 1 value
        "69|0|1|2|3|4|5|6|7|String|text|IpAddress|1..2",           // argument 2 value
        "69|0|1|2|3|4|5|6|7|String|text|Unsigned|",                // empty unsigned
        "69|0|1|2|3|4|5|6|7|Unknown|-||",                          // empty name reads as type 17
    };
    for (const char* text : texts)
    {
        // The message is filled with values that differ from the defaults. Any field written
        // before a parse failed would then show in the comparison.
        CMessage message(TModuleId::Vind, TMessageId::SetLabel);
        message.SetIndex1(3);
        message.SetArgument1(CArgument("label"));
        message.SetArgument2(CArgument(CIpAddress(10, 0, 0, 2, 0)));
        message.SetSender(CIpAddress(10, 0, 0, 1, 16945));
        const CMessage before(message);

        EXPECT_FALSE(message.Parse(text)) << '"' << text << '"';
        ExpectSameMessage(before, message, text);
        EXPECT_EQ(3, message.GetIndex1()) << text;
        EXPECT_EQ("label", message.GetArgument1().GetString()) << text;
        EXPECT_TRUE(message.GetArgument2().GetIpAddress() == CIpAddress(10, 0, 0, 2, 0)) << text;
    }
}

TEST(Message, ArgumentsWithoutNameOrWithBarsDoNotReadBack)
{
    // Types 18 to 21 write an empty name and text, which read back as an empty type-17 number.
    CMessage unnamed(TModuleId::Vind, TMessageId::GetLabel);
    unnamed.SetArgument1(CArgument(ARGUMENT_UNNAMED_18));
    CMessage read;
    EXPECT_FALSE(read.Parse(unnamed.ToString()));

    // A "|" inside a string cuts it; the rest is read as the following fields.
    CMessage barred(TModuleId::Vind, TMessageId::SetLabel);
    barred.SetArgument1(CArgument("a|Unsigned|5"));
    // The string field ends at the first "|". "Unsigned" and "5" then fill argument 2's type and
    // value, and Parse still succeeds.
    ASSERT_TRUE(read.Parse(barred.ToString()));
    EXPECT_EQ("a", read.GetArgument1().GetString());
    EXPECT_EQ(ARGUMENT_UNSIGNED, read.GetArgument2().GetType());
    EXPECT_EQ(5u, read.GetArgument2().GetUnsigned());
}
