// Tests of the typed value: construction, setters, getters, assignment and the colour list.
#include <gtest/gtest.h>

#include "shared/values/Argument.h"
#include "support/Values.h"

// Builds the all-zero 16-bit colour, intensity included. An empty colour slot holds this value,
// and GetColourCount stops at the first slot equal to it.
static CColour16 Zero()
{
    return CColour16(CColour8(0, 0, 0, 0));
}

// Makes an opaque colour from 8-bit channels. Intensity 255 makes the colour nonzero, so it counts
// as a filled slot even when red, green and blue are small or zero.
static CColour16 Rgb(unsigned red, unsigned green, unsigned blue)
{
    return CColour16(CColour8(red, green, blue, 255));
}

// A value whose every member differs from its initial content.
static CArgument FilledValue()
{
    // Each setter below also changes the type. The order of the calls decides the final type of
    // the returned value.
    CArgument value;
    value.SetFloat(0.25f);
    value.SetUnsigned(42);
    value.SetBool(true);
    value.SetCoordinate(CCoordinate(0.5f, -0.5f));
    CTime time;
    time.SetHour(9);
    value.SetTime(time);
    value.SetDate(MakeDate(2011, 12, 5));
    value.SetCommand(TPlaybackCommand::Go);
    CMidiAddress midi;
    midi.SetIndex(60);
    value.SetMidiAddress(midi);
    CFrame frame;
    frame.SetComponent1(0.75f);
    value.SetFrame(frame);
    value.SetExtraFloat1(3.0f);
    value.SetExtraFloat2(4.0f);
    value.SetExtraFloat3(5.0f);
    // Fills two slots, so GetColourCount reads 2 and slot 1 holds Rgb(4, 5, 6). Later tests check
    // that these slots survive setters of other types and that copies do or do not carry them.
    value.AddColour(Rgb(1, 2, 3));
    value.AddColour(Rgb(4, 5, 6));
    // SetString comes last, so the returned value has type ARGUMENT_STRING. The copy tests rely on
    // this to show that a string copy carries only the string.
    value.SetString("kept");
    return value;
}

// Checks every member except the string and the colour slots against its initial content. Not
// every initial value is zero: the DMX channel starts at 1 and the extra floats start at 0, 1 and
// 0.5.
static void ExpectInitialPlainMembers(const CArgument& value)
{
    EXPECT_EQ(0.0f, value.GetFloat());
    EXPECT_EQ(0u, value.GetUnsigned());
    EXPECT_FALSE(value.GetBool());
    EXPECT_EQ(TPlaybackCommand::Unknown, value.GetCommand());
    EXPECT_EQ(TPlayState::Unknown, value.GetPlayState());
    EXPECT_TRUE(value.GetCoordinate() == CCoordinate(0.0f, 0.0f));
    EXPECT_TRUE(value.GetTime() == CTime());
    EXPECT_TRUE(value.GetDate() == CDate());
    EXPECT_TRUE(value.GetMidiAddress() == CMidiAddress());
    EXPECT_TRUE(value.GetShape() == CShape());
    EXPECT_TRUE(value.GetFrame() == CFrame());
    EXPECT_TRUE(value.GetIpAddress() == CIpAddress());
    EXPECT_TRUE(value.GetMacAddress() == CMacAddress());
    EXPECT_EQ(0u, value.GetDmxAddress().universe);
    EXPECT_EQ(1u, value.GetDmxAddress().channel);
    EXPECT_TRUE(value.GetVersion() == CVersion());
    // The initial digest prints as forty '0' characters.
    EXPECT_EQ(std::string(40, '0'), value.GetDigest().ToString());
    EXPECT_TRUE(value.GetRange() == CRange());
    EXPECT_EQ(0.0f, value.GetExtraFloat1());
    EXPECT_EQ(1.0f, value.GetExtraFloat2());
    EXPECT_EQ(0.5f, value.GetExtraFloat3());
}

TEST(Argument, DefaultValueHasTheInitialContentEverywhere)
{
    // A default value has the unknown type, an empty string and four all-zero slots.
    CArgument value;
    EXPECT_EQ(ARGUMENT_UNKNOWN, value.GetType());
    EXPECT_EQ("", value.GetString());
    for (int i = 0; i < 4; ++i)
    {
        // All-zero, intensity included, unlike CColour16's own default.
        EXPECT_TRUE(value.GetColour(i) == Zero()) << "slot " << i;
    }
    EXPECT_EQ(0u, value.GetColourCount());
    ExpectInitialPlainMembers(value);
}

TEST(Argument, NewDigestIsZeroedAndCopiesCleanly)
{
    // Two independent values read the same defined digest.
    CArgument first;
    // The type-only constructor leaves the digest at its initial content, so this digest compares
    // equal to the one in a plain default value.
    CArgument second(ARGUMENT_DIGEST);
    EXPECT_TRUE(first.GetDigest() == second.GetDigest());
    // A copy of a digest-typed value carries the digest member, and the copied digest still prints
    // as zeros.
    CArgument copy(second);
    EXPECT_EQ(std::string(40, '0'), copy.GetDigest().ToString());
}

TEST(Argument, ConstructorFromTypeNumberSetsOnlyTheType)
{
    // The type comes from an integer cast that matches no enumerator named in these tests. The
    // constructor stores it as given, and every member keeps its initial content.
    CArgument value(static_cast<TArgumentType>(40));
    EXPECT_EQ(40u, static_cast<unsigned>(value.GetType()));
    ExpectInitialPlainMembers(value);
}

TEST(Argument, SetTypeStoresAnyNumberAndChangesNoMember)
{
    // FilledValue holds unsigned 42, the string "kept" and two colour slots. All of them survive
    // the type change, so SetType writes the type tag and nothing else.
    CArgument value = FilledValue();
    value.SetType(static_cast<TArgumentType>(40));
    EXPECT_EQ(40u, static_cast<unsigned>(value.GetType()));
    EXPECT_EQ(42u, value.GetUnsigned());
    EXPECT_EQ("kept", value.GetString());
    EXPECT_EQ(2u, value.GetColourCount());
}

// Pairs each one-argument constructor with the type it must set. The label names the failing case
// in the assertion messages.
struct ConstructorCase
{
    const char* label;
    // Built inside the array initializer, so each value is constructed once, before any check
    // runs.
    CArgument value;
    TArgumentType type;
};

TEST(Argument, EachConstructorSetsItsTypeAndMember)
{
    CIpAddress ip(192, 168, 1, 10, 5000);
    CMacAddress mac(0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E);
    TDmxAddress dmx;
    dmx.universe = 3;
    dmx.channel = 12;
    CVersion version(1, 1, 3);
    CDigest digest;
    digest.FromString("0000000100000002000000030000000400000005");
    CRange range(static_cast<TChannelFunction>(16), 5, 10, 20);
    CShape shape;
    shape.SetSpeed(0.125f);
    CFrame frame;
    frame.SetComponent2(0.5f);
    CMidiAddress midi;
    midi.SetChannel(4);
    CTime time;
    time.SetMinute(30);

    // The checks after the loop read cases by index in this order. Adding or moving a case means
    // renumbering those indices.
    const ConstructorCase cases[] = {
        {"float", CArgument(0.5f), ARGUMENT_FLOAT},
        {"unsigned", CArgument(7u), ARGUMENT_UNSIGNED},
        {"string", CArgument(std::string("text")), ARGUMENT_STRING},
        {"literal", CArgument("text"), ARGUMENT_STRING},
        {"date", CArgument(MakeDate(2011, 12, 5)), ARGUMENT_DATE},
        {"time", CArgument(time), ARGUMENT_TIME},
        {"coordinate", CArgument(CCoordinate(0.5f, 0.25f)), ARGUMENT_COORDINATE},
        {"colour8", CArgument(CColour8(255, 255, 255, 255)), ARGUMENT_COLOUR},
        {"colour16", CArgument(Rgb(1, 2, 3)), ARGUMENT_COLOUR},
        {"frame", CArgument(frame), ARGUMENT_FRAME},
        {"shape", CArgument(shape), ARGUMENT_SHAPE},
        {"command", CArgument(TPlaybackCommand::Flash), ARGUMENT_COMMAND},
        {"play state", CArgument(TPlayState::Paused), ARGUMENT_PLAY_STATE},
        {"cue condition", CArgument(TCueCondition::Wait), ARGUMENT_CUE_CONDITION},
        {"cue state", CArgument(static_cast<TCueState>(3)), ARGUMENT_CUE_STATE},
        {"fixture class", CArgument(TFixtureClass::Laser), ARGUMENT_FIXTURE_CLASS},
        {"playback function", CArgument(static_cast<TPlaybackFunction>(4)), ARGUMENT_PLAYBACK_FUNCTION},
        {"type 17", CArgument(static_cast<TUnnamed17>(5)), ARGUMENT_UNNAMED_17},
        {"bool", CArgument(true), ARGUMENT_BOOL},
        {"midi", CArgument(midi), ARGUMENT_MIDI_ADDRESS},
        {"ip", CArgument(ip), ARGUMENT_IP_ADDRESS},
        {"version", CArgument(version), ARGUMENT_VERSION},
        {"digest", CArgument(digest), ARGUMENT_DIGEST},
        {"dmx", CArgument(dmx), ARGUMENT_DMX_ADDRESS},
        {"range", CArgument(range), ARGUMENT_RANGE},
        {"mac", CArgument(mac), ARGUMENT_MAC_ADDRESS},
    };
    // First pass: every constructor sets its own type.
    for (const ConstructorCase& c : cases)
    {
        EXPECT_EQ(c.type, c.value.GetType()) << c.label;
    }

    // Second pass: every constructor stores its argument in the member that belongs to that type.
    EXPECT_EQ(0.5f, cases[0].value.GetFloat());
    EXPECT_EQ(7u, cases[1].value.GetUnsigned());
    EXPECT_EQ("text", cases[2].value.GetString());
    EXPECT_EQ("text", cases[3].value.GetString());
    EXPECT_TRUE(cases[4].value.GetDate() == MakeDate(2011, 12, 5));
    EXPECT_TRUE(cases[5].value.GetTime() == time);
    EXPECT_TRUE(cases[6].value.GetCoordinate() == CCoordinate(0.5f, 0.25f));
    // 8-bit channels times 256, not widened: 255 gives 65280.
    CColour16 white = cases[7].value.GetColour();
    EXPECT_EQ(65280u, white.GetRed());
    EXPECT_EQ(65280u, white.GetGreen());
    EXPECT_EQ(65280u, white.GetBlue());
    EXPECT_EQ(0u, white.GetWhite());
    EXPECT_EQ(65280u, white.GetIntensity());
    // The converted colour fills slot 0 only, so the count is 1.
    EXPECT_EQ(1u, cases[7].value.GetColourCount());
    EXPECT_TRUE(cases[8].value.GetColour() == Rgb(1, 2, 3));
    EXPECT_TRUE(cases[9].value.GetFrame() == frame);
    EXPECT_TRUE(cases[10].value.GetShape() == shape);
    EXPECT_EQ(TPlaybackCommand::Flash, cases[11].value.GetCommand());
    EXPECT_EQ(TPlayState::Paused, cases[12].value.GetPlayState());
    EXPECT_EQ(TCueCondition::Wait, cases[13].value.GetCueCondition());
    // Enumerators without names are cast and compared as numbers.
    EXPECT_EQ(3u, static_cast<unsigned>(cases[14].value.GetCueState()));
    EXPECT_EQ(TFixtureClass::Laser, cases[15].value.GetFixtureClass());
    EXPECT_EQ(4u, static_cast<unsigned>(cases[16].value.GetPlaybackFunction()));
    EXPECT_EQ(5u, static_cast<unsigned>(cases[17].value.GetUnnamed17()));
    // The type-17 constructor also leaves its number in the unsigned member, so GetUnsigned reads
    // 5.
    EXPECT_EQ(5u, cases[17].value.GetUnsigned());
    EXPECT_TRUE(cases[18].value.GetBool());
    EXPECT_TRUE(cases[19].value.GetMidiAddress() == midi);
    EXPECT_EQ(4, cases[19].value.GetMidiAddress().GetChannel());
    EXPECT_TRUE(cases[20].value.GetIpAddress() == ip);
    EXPECT_EQ(5000u, cases[20].value.GetIpAddress().GetPort());
    EXPECT_TRUE(cases[21].value.GetVersion() == version);
    EXPECT_TRUE(cases[22].value.GetDigest() == digest);
    EXPECT_EQ(3u, cases[23].value.GetDmxAddress().universe);
    EXPECT_EQ(12u, cases[23].value.GetDmxAddress().channel);
    EXPECT_TRUE(cases[24].value.GetRange() == range);
    EXPECT_TRUE(cases[25].value.GetMacAddress() == mac);
}

TEST(Argument, SettersSetTypeAndOneMemberOnly)
{
    // Each setter below must change the type and its own member only. The checks after each setter
    // read members written by earlier steps to show those members were left alone.
    CArgument value = FilledValue();
    value.SetFloat(0.75f);
    EXPECT_EQ(ARGUMENT_FLOAT, value.GetType());
    EXPECT_EQ(0.75f, value.GetFloat());
    EXPECT_EQ(42u, value.GetUnsigned());
    EXPECT_EQ("kept", value.GetString());

    value.SetUnsigned(7);
    EXPECT_EQ(ARGUMENT_UNSIGNED, value.GetType());
    EXPECT_EQ(0.75f, value.GetFloat());

    value.SetString("text");
    EXPECT_EQ(ARGUMENT_STRING, value.GetType());
    EXPECT_EQ(7u, value.GetUnsigned());

    value.SetBool(false);
    EXPECT_EQ(ARGUMENT_BOOL, value.GetType());
    EXPECT_EQ("text", value.GetString());
    // The date from FilledValue is still there after four setters of other types.
    EXPECT_TRUE(value.GetDate() == MakeDate(2011, 12, 5));

    value.SetDate(MakeDate(2012, 1, 2));
    EXPECT_EQ(ARGUMENT_DATE, value.GetType());
    // The colour slots survive SetDate, so the count stays 2.
    EXPECT_EQ(2u, value.GetColourCount());

    value.SetCommand(TPlaybackCommand::Stop);
    EXPECT_EQ(ARGUMENT_COMMAND, value.GetType());
    EXPECT_EQ(TPlaybackCommand::Stop, value.GetCommand());
    EXPECT_TRUE(value.GetDate() == MakeDate(2012, 1, 2));

    // The extra floats belong to no type.
    value.SetExtraFloat2(9.0f);
    EXPECT_EQ(ARGUMENT_COMMAND, value.GetType());
    EXPECT_EQ(9.0f, value.GetExtraFloat2());
    // The other two extra floats keep FilledValue's 3 and 5.
    EXPECT_EQ(3.0f, value.GetExtraFloat1());
    EXPECT_EQ(5.0f, value.GetExtraFloat3());
}

TEST(Argument, ChainingSettersReturnTheValue)
{
    CArgument value;
    CTime time;
    time.SetHour(3);
    // Each setter returns a reference to the same value, so the chain runs left to right.
    // SetCoordinate is last and decides the type, while the string and the time from earlier links
    // remain.
    value.SetString("a").SetTime(time).SetCoordinate(CCoordinate(0.5f, 0.5f));
    EXPECT_EQ(ARGUMENT_COORDINATE, value.GetType());
    EXPECT_EQ("a", value.GetString());
    EXPECT_EQ(3u, value.GetTime().GetHour());
    // Compares addresses to show that SetColour returns the object itself and not a copy.
    EXPECT_EQ(&value, &value.SetColour(CColour8(1, 2, 3, 4)));
    EXPECT_EQ(&value, &value.SetMidiAddress(CMidiAddress()));
}

TEST(Argument, UnsignedSurvivesChangeToString)
{
    // The unsigned and string members are separate, so switching the type to string leaves the 7
    // readable.
    CArgument value(7u);
    value.SetString("seven");
    EXPECT_EQ(ARGUMENT_STRING, value.GetType());
    EXPECT_EQ(7u, value.GetUnsigned());
}

TEST(Argument, ClearResetsItsMembersAndKeepsTheOthers)
{
    CArgument value = FilledValue();
    // Clear resets the type, float, unsigned, bool, colour slots, extra floats, command and play
    // state.
    value.Clear();
    EXPECT_EQ(ARGUMENT_UNKNOWN, value.GetType());
    EXPECT_EQ(0.0f, value.GetFloat());
    EXPECT_EQ(0u, value.GetUnsigned());
    EXPECT_FALSE(value.GetBool());
    EXPECT_EQ(0u, value.GetColourCount());
    EXPECT_EQ(0.0f, value.GetExtraFloat1());
    EXPECT_EQ(1.0f, value.GetExtraFloat2());
    EXPECT_EQ(0.5f, value.GetExtraFloat3());
    EXPECT_EQ(TPlaybackCommand::Unknown, value.GetCommand());
    EXPECT_EQ(TPlayState::Unknown, value.GetPlayState());
    // Not reset by Clear.
    EXPECT_EQ("kept", value.GetString());
    EXPECT_TRUE(value.GetDate() == MakeDate(2011, 12, 5));
    EXPECT_TRUE(value.GetCoordinate() == CCoordinate(0.5f, -0.5f));
    // The hour 9 set in FilledValue survives Clear.
    EXPECT_EQ(9u, value.GetTime().GetHour());
}

// ---------------------------------------------------------------------------
// Assignment and copies

TEST(Argument, AssigningAStringCopiesOnlyTheString)
{
    // The target holds a date and one filled colour slot.
    CArgument target(MakeDate(2011, 12, 5));
    target.AddColour(Rgb(1, 2, 3));
    // AddColour switched the type to colour, so SetType puts the date type back before the
    // assignment.
    target.SetType(ARGUMENT_DATE);
    CArgument source = FilledValue();
    source.SetString("new");
    // Assignment copies according to the source type. A string source brings only its type and its
    // string.
    target = source;
    EXPECT_EQ(ARGUMENT_STRING, target.GetType());
    EXPECT_EQ("new", target.GetString());
    EXPECT_TRUE(target.GetDate() == MakeDate(2011, 12, 5));
    EXPECT_TRUE(target.GetColour() == Rgb(1, 2, 3));
    EXPECT_EQ(1u, target.GetColourCount());
    // The target keeps its own unsigned 0, and FilledValue's 42 does not arrive.
    EXPECT_EQ(0u, target.GetUnsigned());
}

TEST(Argument, AssigningAColourCopiesOnlyTheSlots)
{
    CArgument target(5u);
    target.SetString("old");
    // SetString switched the type to string, so SetType restores unsigned. The target now holds
    // both an unsigned 5 and a string.
    target.SetType(ARGUMENT_UNSIGNED);
    CArgument source = FilledValue();
    // ClearColours then AddColour leave exactly one filled slot and give the source the colour
    // type.
    source.ClearColours();
    source.AddColour(Rgb(9, 9, 9));
    // A colour source brings only the four slots.
    target = source;
    EXPECT_EQ(ARGUMENT_COLOUR, target.GetType());
    EXPECT_EQ(1u, target.GetColourCount());
    EXPECT_TRUE(target.GetColour() == Rgb(9, 9, 9));
    // The target's unsigned and string survive the assignment.
    EXPECT_EQ(5u, target.GetUnsigned());
    EXPECT_EQ("old", target.GetString());
}

TEST(Argument, AssigningOtherTypesCopiesAllButStringAndSlots)
{
    CArgument target("old");
    target.AddColour(Rgb(7, 7, 7));
    // AddColour switched the type to colour, so SetType restores string.
    target.SetType(ARGUMENT_STRING);
    CArgument source = FilledValue();
    source.SetDate(MakeDate(2020, 2, 29));
    // A date source copies every member except the string and the colour slots. Unsigned, float,
    // command and extra floats therefore come from FilledValue.
    target = source;
    EXPECT_EQ(ARGUMENT_DATE, target.GetType());
    EXPECT_TRUE(target.GetDate() == MakeDate(2020, 2, 29));
    EXPECT_EQ(42u, target.GetUnsigned());
    EXPECT_EQ(0.25f, target.GetFloat());
    EXPECT_EQ(TPlaybackCommand::Go, target.GetCommand());
    EXPECT_EQ(3.0f, target.GetExtraFloat1());
    EXPECT_EQ("old", target.GetString());
    EXPECT_TRUE(target.GetColour() == Rgb(7, 7, 7));
    // The target's own single slot stays, so the count is 1 and not FilledValue's 2.
    EXPECT_EQ(1u, target.GetColourCount());
}

TEST(Argument, CopyHoldsOnlyTheMembersOfItsType)
{
    CArgument source = FilledValue();

    // String: only the string travels.
    CArgument stringCopy(source);
    EXPECT_EQ(ARGUMENT_STRING, stringCopy.GetType());
    EXPECT_EQ("kept", stringCopy.GetString());
    EXPECT_EQ(0u, stringCopy.GetColourCount());
    // Every member other than the string reads its initial content. Assignment, by contrast, keeps
    // the target's own members.
    ExpectInitialPlainMembers(stringCopy);

    // Colour: only the four slots travel.
    source.SetColour(Rgb(1, 2, 3));
    CArgument colourCopy(source);
    EXPECT_EQ(ARGUMENT_COLOUR, colourCopy.GetType());
    EXPECT_EQ(2u, colourCopy.GetColourCount());
    EXPECT_TRUE(colourCopy.GetColour(1) == Rgb(4, 5, 6));
    EXPECT_EQ("", colourCopy.GetString());
    ExpectInitialPlainMembers(colourCopy);

    // Date: everything but the string and the slots.
    source.SetDate(MakeDate(2011, 12, 5));
    CArgument dateCopy(source);
    EXPECT_EQ(ARGUMENT_DATE, dateCopy.GetType());
    EXPECT_TRUE(dateCopy.GetDate() == MakeDate(2011, 12, 5));
    // The date copy also carries the unsigned 42 from FilledValue.
    EXPECT_EQ(42u, dateCopy.GetUnsigned());
    EXPECT_EQ("", dateCopy.GetString());
    // FilledValue's slots do not travel with a date copy, so the count is 0.
    EXPECT_EQ(0u, dateCopy.GetColourCount());
}

TEST(Argument, CopiesShareNoStorage)
{
    CArgument source("abc");
    CArgument copy(source);
    // Changing the copy must leave the source's string as it was.
    copy.SetString("changed");
    EXPECT_EQ("abc", source.GetString());
}

TEST(Argument, SelfAssignmentKeepsTheValue)
{
    CArgument value = FilledValue();
    const CArgument& same = value;
    // Assigns the value to itself through a const reference. The string and the unsigned must both
    // remain.
    value = same;
    EXPECT_EQ("kept", value.GetString());
    EXPECT_EQ(42u, value.GetUnsigned());
}

// ---------------------------------------------------------------------------
// Colour list

TEST(Argument, AddColourFillsTheFirstEmptySlotUpToFour)
{
    // Starts from the unsigned type so that the switch to colour made by AddColour is visible.
    CArgument value(1u);
    value.AddColour(Rgb(1, 1, 1));
    EXPECT_EQ(ARGUMENT_COLOUR, value.GetType());
    EXPECT_EQ(1u, value.GetColourCount());
    EXPECT_TRUE(value.GetColour() == Rgb(1, 1, 1));

    value.AddColour(Rgb(2, 2, 2));
    value.AddColour(Rgb(3, 3, 3));
    value.AddColour(Rgb(4, 4, 4));
    EXPECT_EQ(4u, value.GetColourCount());
    // A fifth colour finds no empty slot and is dropped. The count stays 4 and the slots keep
    // colours 1 to 4.
    value.AddColour(Rgb(5, 5, 5));
    EXPECT_EQ(4u, value.GetColourCount());
    for (int i = 0; i < 4; ++i)
    {
        // Slot i was filled by call i + 1; for example, slot 2 holds Rgb(3, 3, 3).
        unsigned byte = static_cast<unsigned>(i + 1);
        EXPECT_TRUE(value.GetColour(i) == Rgb(byte, byte, byte)) << "slot " << i;
    }
}

TEST(Argument, AddColourToAFullListStillSetsTheType)
{
    CArgument value;
    for (unsigned i = 1; i <= 4; ++i)
    {
        value.AddColour(Rgb(i, i, i));
    }
    // SetUnsigned moves the type away from colour, so the next AddColour shows the type being set
    // back even though no slot is free.
    value.SetUnsigned(3);
    value.AddColour(Rgb(9, 9, 9));
    EXPECT_EQ(ARGUMENT_COLOUR, value.GetType());
    // Slot 3 still holds the fourth colour, and Rgb(9, 9, 9) was dropped.
    EXPECT_TRUE(value.GetColour(3) == Rgb(4, 4, 4));
}

TEST(Argument, ColourCountStopsAtTheFirstZeroSlot)
{
    CArgument value;
    value.AddColour(Rgb(1, 1, 1));
    value.AddColour(Rgb(2, 2, 2));
    value.AddColour(Rgb(3, 3, 3));
    EXPECT_EQ(3u, value.GetColourCount());
    // Zeroing slot 1 empties the list as far as the count goes; slots 2 and 3 stay.
    value.SetColour(Zero());
    EXPECT_EQ(0u, value.GetColourCount());
    EXPECT_TRUE(value.GetColour(1) == Rgb(2, 2, 2));
    EXPECT_TRUE(value.GetColour(2) == Rgb(3, 3, 3));
    // The next colour added goes into that first empty slot.
    value.AddColour(Rgb(9, 9, 9));
    // With slot 0 refilled, slots 0, 1 and 2 are filled in a row again, so the count is back to 3.
    EXPECT_EQ(3u, value.GetColourCount());
    EXPECT_TRUE(value.GetColour(0) == Rgb(9, 9, 9));
}

TEST(Argument, ColourIndexOutsideTheListGivesSlotOne)
{
    CArgument value;
    for (unsigned i = 1; i <= 4; ++i)
    {
        value.AddColour(Rgb(i, i, i));
    }
    // Index 4 and index -1 both fall outside 0 to 3, and both read slot 0 instead of failing.
    EXPECT_TRUE(value.GetColour(4) == Rgb(1, 1, 1));
    EXPECT_TRUE(value.GetColour(-1) == Rgb(1, 1, 1));
    EXPECT_TRUE(value.GetColour(3) == Rgb(4, 4, 4));
}

TEST(Argument, ClearColoursEmptiesEverySlot)
{
    CArgument value(7u);
    value.AddColour(Rgb(1, 1, 1));
    value.AddColour(Rgb(2, 2, 2));
    // AddColour switched the type to colour, so SetUnsigned moves it away. That makes the type
    // change done by ClearColours observable.
    value.SetUnsigned(7);
    value.ClearColours();
    EXPECT_EQ(ARGUMENT_COLOUR, value.GetType());
    EXPECT_EQ(0u, value.GetColourCount());
    // Slot 1 is zeroed as well, so ClearColours empties the slots themselves and not just the
    // count.
    EXPECT_TRUE(value.GetColour(1) == Zero());
    // ClearColours leaves the unsigned member untouched.
    EXPECT_EQ(7u, value.GetUnsigned());
}

TEST(Argument, BlackOpaqueColour8CountsAsAColour)
{
    // Only (0, 0, 0, 0) is all-zero; opaque black has intensity.
    EXPECT_EQ(1u, CArgument(CColour8(0, 0, 0, 255)).GetColourCount());
    // A colour with every channel and intensity at zero leaves slot 0 empty.
    EXPECT_EQ(0u, CArgument(CColour8(0, 0, 0, 0)).GetColourCount());
}
