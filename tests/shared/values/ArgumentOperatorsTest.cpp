// Typed value comparisons and arithmetic: tables across the types, and the order's soundness.
#include "shared/values/Argument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace
{

// NaN must fail every equality and order check below, even against itself.
const float kNan = std::numeric_limits<float>::quiet_NaN();
// This is 2^32 - 1, the ceiling that unsigned arithmetic saturates at.
const std::uint32_t kUnsignedMax = 4294967295u;

// Relabels a value without touching its members. Two cases can then hold the same data under
// different types, showing that the type tag decides how they compare.
CArgument WithType(CArgument value, TArgumentType type)
{
    value.SetType(type);
    return value;
}

CArgument Unsigned(std::uint32_t value)
{
    return CArgument(value);
}

CArgument Colour(unsigned red, unsigned green, unsigned blue)
{
    return CArgument(CColour16(red, green, blue));
}

CArgument Coordinate(float x, float y)
{
    return CArgument(CCoordinate(x, y));
}

CArgument Time(float seconds)
{
    return CArgument(CTime(seconds));
}

CArgument Date(unsigned year, unsigned month, unsigned day)
{
    CDate date;
    date.SetYear(year);
    date.SetMonth(month);
    date.SetDay(day);
    return CArgument(date);
}

// The channel is an int, so a negative channel such as -1 can be passed.
CArgument Midi(int channel, std::uint8_t index)
{
    CMidiAddress address;
    address.SetChannel(channel);
    address.SetIndex(index);
    return CArgument(address);
}

CShape Shape(TShapeAlgorithm algorithm, float sizeX, float sizeY)
{
    CShape shape;
    shape.SetAlgorithm(algorithm);
    shape.SetSizeX(sizeX);
    shape.SetSizeY(sizeY);
    return shape;
}

CFrame Frame(float first, float second)
{
    CFrame frame;
    frame.SetComponent1(first);
    frame.SetComponent2(second);
    return frame;
}

// A Command value whose unsigned member runs against its command.
CArgument Command(TPlaybackCommand command, std::uint32_t unrelated)
{
    // The constructor sets the unsigned member before the command, so equal commands can carry
    // different unsigned members.
    CArgument value(unrelated);
    value.SetCommand(command);
    return value;
}

CDigest DigestWithFirstWord(std::uint32_t first)
{
    // Only word 0 is set, so two such digests can differ in that word alone.
    CDigest digest;
    digest.SetWord(0, first);
    return digest;
}

// Every member that a getter shows, so arithmetic is seen to change only its own.
::testing::AssertionResult SameMembers(const CArgument& a, const CArgument& b)
{
    // The DMX address is split into universe and channel, so a failure names the part that
    // changed. The extra floats are grouped into one entry.
    const struct
    {
        const char* name;
        bool same;
    } members[] = {
        {"type", a.GetType() == b.GetType()},
        {"float", a.GetFloat() == b.GetFloat()},
        {"unsigned", a.GetUnsigned() == b.GetUnsigned()},
        {"string", a.GetString() == b.GetString()},
        {"bool", a.GetBool() == b.GetBool()},
        {"colour 1", a.GetColour(0) == b.GetColour(0)},
        {"colour 2", a.GetColour(1) == b.GetColour(1)},
        {"colour 3", a.GetColour(2) == b.GetColour(2)},
        {"colour 4", a.GetColour(3) == b.GetColour(3)},
        {"play state", a.GetPlayState() == b.GetPlayState()},
        {"command", a.GetCommand() == b.GetCommand()},
        {"coordinate", a.GetCoordinate() == b.GetCoordinate()},
        {"time", a.GetTime() == b.GetTime()},
        {"date", a.GetDate() == b.GetDate()},
        {"MIDI address", a.GetMidiAddress() == b.GetMidiAddress()},
        {"shape", a.GetShape() == b.GetShape()},
        {"frame", a.GetFrame() == b.GetFrame()},
        {"IP address", a.GetIpAddress() == b.GetIpAddress()},
        {"MAC address", a.GetMacAddress() == b.GetMacAddress()},
        {"DMX universe", a.GetDmxAddress().universe == b.GetDmxAddress().universe},
        {"DMX channel", a.GetDmxAddress().channel == b.GetDmxAddress().channel},
        {"version", a.GetVersion() == b.GetVersion()},
        {"digest", a.GetDigest() == b.GetDigest()},
        {"range", a.GetRange() == b.GetRange()},
        {"extra floats", a.GetExtraFloat1() == b.GetExtraFloat1() && a.GetExtraFloat2() == b.GetExtraFloat2()
                && a.GetExtraFloat3() == b.GetExtraFloat3()},
    };
    // The first differing entry ends the check, and its name goes into the failure message.
    for (const auto& member : members)
    {
        if (!member.same)
        {
            return ::testing::AssertionFailure() << member.name << " differs";
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace

// A shared unsigned 7 under two types is unequal, so the types must match for equality. Some types
// are never equal, even to an identical copy: type 18, type 21, ID and a tag past the last.
TEST(ArgumentOperators, EqualityOfTypedValues)
{
    CArgument colours = Colour(1, 2, 3);
    colours.AddColour(CColour16(4, 5, 6));
    // The two lists differ only in the blue of the second colour, 6 against 7, and they are
    // unequal, so equality of colour values covers every slot.
    CArgument otherSecondColour = Colour(1, 2, 3);
    otherSecondColour.AddColour(CColour16(4, 5, 7));
    // Members of other types are not compared.
    CArgument floatWithText("left");
    floatWithText.SetFloat(0.5f);
    // This value is built from a float, cleared, given float 1.0 and relabelled unknown, yet it
    // equals a default CArgument. Members of unknown values are not compared.
    CArgument unknownA(0.25f);
    unknownA.Clear();
    unknownA.SetFloat(1.0f);
    unknownA.SetType(ARGUMENT_UNKNOWN);

    struct SCase
    {
        const char* what;
        CArgument a;
        CArgument b;
        bool equal;
    };
    // MIDI kAnyChannel matches channel 3 at the same index. Commands compare by command alone, so
    // unsigned members 1 and 2 do not matter. Strings holding a NUL are compared over their full
    // length of 3.
    const SCase cases[] = {
        {"float and unsigned", CArgument(0.5f), Unsigned(0), false},
        {"floats", CArgument(0.5f), CArgument(0.5f), true},
        {"floats differ", CArgument(0.5f), CArgument(0.25f), false},
        {"not a number", CArgument(kNan), CArgument(kNan), false},
        {"other members ignored", floatWithText, CArgument(0.5f), true},
        {"unsigned", Unsigned(7), Unsigned(7), true},
        {"unsigned differ", Unsigned(7), Unsigned(8), false},
        {"same unsigned, other type", Unsigned(7), WithType(Unsigned(7), ARGUMENT_CUE_STATE), false},
        {"cue conditions", CArgument(TCueCondition::Wait), CArgument(TCueCondition::Wait), true},
        {"type 17", WithType(Unsigned(3), ARGUMENT_UNNAMED_17), WithType(Unsigned(4), ARGUMENT_UNNAMED_17), false},
        {"strings", CArgument("abc"), CArgument(std::string("abc")), true},
        {"strings differ", CArgument("abc"), CArgument("abd"), false},
        {"strings with NUL", CArgument(std::string("a\0b", 3)), CArgument(std::string("a\0c", 3)), false},
        {"colour lists", colours, colours, true},
        {"second colour differs", colours, otherSecondColour, false},
        {"play states", CArgument(TPlayState::Paused), CArgument(TPlayState::Paused), true},
        {"play states differ", CArgument(TPlayState::Paused), CArgument(TPlayState::Playing), false},
        {"bools differ", CArgument(true), CArgument(false), false},
        {"coordinates", Coordinate(0.5f, -0.5f), Coordinate(0.5f, -0.5f), true},
        {"coordinates differ", Coordinate(0.5f, -0.5f), Coordinate(0.5f, 0.5f), false},
        {"times", Time(1.5f), Time(1.5f), true},
        {"times differ", Time(1.5f), Time(1.51f), false},
        {"MIDI any channel", Midi(CMidiAddress::kAnyChannel, 60), Midi(3, 60), true},
        {"MIDI index differs", Midi(3, 60), Midi(3, 61), false},
        {"commands", Command(TPlaybackCommand::Go, 1), Command(TPlaybackCommand::Go, 2), true},
        {"commands differ", Command(TPlaybackCommand::Go, 1), Command(TPlaybackCommand::Stop, 1), false},
        {"shapes", CArgument(Shape(TShapeAlgorithm::Eight, 1, 1)), CArgument(Shape(TShapeAlgorithm::Eight, 1, 1)), true},
        {"shapes differ", CArgument(Shape(TShapeAlgorithm::Eight, 1, 1)), CArgument(Shape(TShapeAlgorithm::Eight, 1, 0.5f)),
            false},
        {"frames differ", CArgument(Frame(0.1f, 0)), CArgument(Frame(0, 0.1f)), false},
        {"dates", Date(2011, 12, 5), Date(2011, 12, 5), true},
        {"dates differ", Date(2011, 12, 5), Date(2011, 12, 6), false},
        {"type 18", CArgument(ARGUMENT_UNNAMED_18), CArgument(ARGUMENT_UNNAMED_18), false},
        {"type 21", CArgument(ARGUMENT_UNNAMED_21), CArgument(ARGUMENT_UNNAMED_21), false},
        {"IP addresses", CArgument(CIpAddress(10, 0, 0, 1, 80)), CArgument(CIpAddress(10, 0, 0, 1, 80)), true},
        {"IP ports differ", CArgument(CIpAddress(10, 0, 0, 1, 80)), CArgument(CIpAddress(10, 0, 0, 1, 81)), false},
        {"versions", CArgument(CVersion(1, 1, 3)), CArgument(CVersion(1, 1, 3)), true},
        {"versions differ", CArgument(CVersion(1, 1, 3)), CArgument(CVersion(1, 1, 4)), false},
        {"digests differ", CArgument(DigestWithFirstWord(1)), CArgument(DigestWithFirstWord(2)), false},
        {"digests", CArgument(DigestWithFirstWord(1)), CArgument(DigestWithFirstWord(1)), true},
        {"DMX addresses", CArgument(TDmxAddress{2, 100}), CArgument(TDmxAddress{2, 100}), true},
        {"DMX universes differ", CArgument(TDmxAddress{2, 100}), CArgument(TDmxAddress{3, 100}), false},
        {"ranges", CArgument(CRange(TChannelFunction::Idle, 3, 10, 20)),
            CArgument(CRange(TChannelFunction::Idle, 3, 10, 20)), true},
        {"ranges differ", CArgument(CRange(TChannelFunction::Idle, 3, 10, 20)),
            CArgument(CRange(TChannelFunction::Idle, 3, 10, 21)), false},
        {"ids", CArgument(ARGUMENT_ID), CArgument(ARGUMENT_ID), false},
        {"MAC addresses", CArgument(CMacAddress(1, 2, 3, 4, 5, 6)), CArgument(CMacAddress(1, 2, 3, 4, 5, 6)), true},
        {"MAC addresses differ", CArgument(CMacAddress(1, 2, 3, 4, 5, 6)), CArgument(CMacAddress(1, 2, 3, 4, 5, 7)),
            false},
        {"unknowns", unknownA, CArgument(), true},
        {"beyond the last type", CArgument(TArgumentType(40)), CArgument(TArgumentType(40)), false},
    };
    // Each case is checked both ways round and through !=, so == must be symmetric and != must be
    // its exact negation.
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.equal, c.a == c.b);
        EXPECT_EQ(c.equal, c.b == c.a);
        EXPECT_NE(c.equal, c.a != c.b);
    }

    // Never equal, not even to itself.
    const CArgument id(ARGUMENT_ID);
    EXPECT_FALSE(id == id);
    EXPECT_TRUE(id != id);
}

TEST(ArgumentOperators, EqualityAgainstPlainValues)
{
    // Against a plain colour only slot 1 counts, so the second colour (9, 9, 9) does not stop a
    // match.
    CArgument twoColours = Colour(1, 2, 3);
    twoColours.AddColour(CColour16(9, 9, 9));
    const CShape shape = Shape(TShapeAlgorithm::Square, 0.25f, 0.75f);

    struct SCase
    {
        const char* what;
        CArgument value;
        // Separate lambdas for == and != exercise both operators for each plain operand type.
        std::function<bool(const CArgument&)> equals;
        std::function<bool(const CArgument&)> differs;
        bool equal;
    };
    // The argument must hold the matching type: text "5" is not the float 5, a cue state holding 5
    // is not 5u, and unsigned 1 is not true. A null const char* counts as empty text, and an
    // unknown value equals no plain value, not even 0.0f.
    const SCase cases[] = {
        {"float", CArgument(5.0f), [](const CArgument& v) { return v == 5.0f; },
            [](const CArgument& v) { return v != 5.0f; }, true},
        {"text 5 is no float", CArgument("5"), [](const CArgument& v) { return v == 5.0f; },
            [](const CArgument& v) { return v != 5.0f; }, false},
        {"not a number", CArgument(kNan), [](const CArgument& v) { return v == kNan; },
            [](const CArgument& v) { return v != kNan; }, false},
        {"unsigned", Unsigned(5), [](const CArgument& v) { return v == 5u; },
            [](const CArgument& v) { return v != 5u; }, true},
        {"cue state is no unsigned", WithType(Unsigned(5), ARGUMENT_CUE_STATE),
            [](const CArgument& v) { return v == 5u; }, [](const CArgument& v) { return v != 5u; }, false},
        {"bool", CArgument(true), [](const CArgument& v) { return v == true; },
            [](const CArgument& v) { return v != true; }, true},
        {"unsigned 1 is no bool", Unsigned(1), [](const CArgument& v) { return v == true; },
            [](const CArgument& v) { return v != true; }, false},
        {"colour slot 1 only", twoColours, [](const CArgument& v) { return v == CColour16(1, 2, 3); },
            [](const CArgument& v) { return v != CColour16(1, 2, 3); }, true},
        {"coordinate", Coordinate(0.5f, 0.25f), [](const CArgument& v) { return v == CCoordinate(0.5f, 0.25f); },
            [](const CArgument& v) { return v != CCoordinate(0.5f, 0.25f); }, true},
        {"string", CArgument("abc"), [](const CArgument& v) { return v == std::string("abc"); },
            [](const CArgument& v) { return v != std::string("abc"); }, true},
        {"C text", CArgument("abc"), [](const CArgument& v) { return v == "abc"; },
            [](const CArgument& v) { return v != "abc"; }, true},
        {"C text is no bool", CArgument(true), [](const CArgument& v) { return v == "abc"; },
            [](const CArgument& v) { return v != "abc"; }, false},
        {"longer text", CArgument("abc"), [](const CArgument& v) { return v == "ab"; },
            [](const CArgument& v) { return v != "ab"; }, false},
        {"null text is empty", CArgument(""), [](const CArgument& v) { return v == static_cast<const char*>(nullptr); },
            [](const CArgument& v) { return v != static_cast<const char*>(nullptr); }, true},
        {"shape", CArgument(shape), [&](const CArgument& v) { return v == shape; },
            [&](const CArgument& v) { return v != shape; }, true},
        {"unknown equals no plain value", CArgument(), [](const CArgument& v) { return v == 0.0f; },
            [](const CArgument& v) { return v != 0.0f; }, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.equal, c.equals(c.value));
        EXPECT_NE(c.equal, c.differs(c.value));
    }
}

// The left value's type picks which members are compared, and the right's type is not checked.
// Float 2.0 against a string is compared with the float member that the string carries. Play
// states, IP addresses, versions, ranges, unknowns and tags past the last have no order, so both <
// and > are false.
TEST(ArgumentOperators, OrderChosenByTheLeftType)
{
    // Only slot 1 counts. (255, 255, 0) beats (0, 0, 255) even though its second slot is
    // transparent black and the other's is white.
    CArgument brightFirstSlot = Colour(255, 255, 0);
    brightFirstSlot.AddColour(CColour16(0, 0, 0, 0));
    CArgument brightSecondSlot = Colour(0, 0, 255);
    brightSecondSlot.AddColour(CColour16(255, 255, 255));

    struct SCase
    {
        const char* what;
        CArgument left;
        CArgument right;
        bool less;
        bool greater;
    };
    // Unsigned 3 is below 4000000000, which is negative as a signed 32-bit value. Strings compare
    // bytes as unsigned, so "\xff" is above "a". A longer string with the same start is greater,
    // even when its extra byte is NUL. Pure red and pure blue tie on brightness.
    const SCase cases[] = {
        {"floats", CArgument(1.0f), CArgument(2.0f), true, false},
        {"equal floats", CArgument(2.0f), CArgument(2.0f), false, false},
        {"not a number", CArgument(kNan), CArgument(2.0f), false, false},
        {"float against a string", CArgument(2.0f), CArgument("zzz"), false, true},
        {"unsigned as unsigned", Unsigned(3), Unsigned(4000000000u), true, false},
        {"cue conditions", CArgument(TCueCondition::Wait), CArgument(TCueCondition::Halt), false, true},
        {"type 17", WithType(Unsigned(3), ARGUMENT_UNNAMED_17), Unsigned(2), false, true},
        {"last character", CArgument("abc"), CArgument("abd"), true, false},
        {"prefix is less", CArgument("ab"), CArgument("abc"), true, false},
        {"bytes unsigned", CArgument("\xff"), CArgument("a"), false, true},
        {"NUL inside", CArgument(std::string("a\0", 2)), CArgument("a"), false, true},
        {"equal strings", CArgument("abc"), CArgument("abc"), false, false},
        {"colour brightness", Colour(0, 0, 128), Colour(0, 128, 128), true, false},
        {"same brightness", Colour(255, 0, 0), Colour(0, 0, 255), false, false},
        {"colour slot 1 only", brightFirstSlot, brightSecondSlot, false, true},
        {"play states", CArgument(TPlayState::Playing), CArgument(TPlayState::Stopped), false, false},
        {"bools", CArgument(true), CArgument(false), false, true},
        {"coordinates by x", Coordinate(0.1f, 0.9f), Coordinate(0.2f, -0.9f), true, false},
        {"coordinates by y", Coordinate(0.1f, 0.3f), Coordinate(0.1f, 0.2f), false, true},
        {"equal coordinates", Coordinate(0.1f, 0.3f), Coordinate(0.1f, 0.3f), false, false},
        {"times", Time(1.0f), Time(-2.0f), false, true},
        {"MIDI by channel", Midi(2, 90), Midi(5, 10), true, false},
        {"commands", Command(TPlaybackCommand::Go, 50), Command(TPlaybackCommand::Stop, 10), true, false},
        {"shapes by algorithm", CArgument(Shape(TShapeAlgorithm::Square, 0.1f, 0.1f)),
            CArgument(Shape(TShapeAlgorithm::Eight, 1, 1)), false, true},
        {"frames by sum", CArgument(Frame(0.1f, 0.1f)), CArgument(Frame(0.5f, 0)), true, false},
        {"dates", Date(2011, 12, 31), Date(2012, 1, 1), true, false},
        {"IP addresses", CArgument(CIpAddress(10, 0, 0, 1)), CArgument(CIpAddress(10, 0, 0, 2)), false, false},
        {"versions", CArgument(CVersion(1, 0, 0)), CArgument(CVersion(2, 0, 0)), false, false},
        {"ranges", CArgument(CRange(TChannelFunction::On, 1, 1, 1)), CArgument(CRange(TChannelFunction::On, 2, 2, 2)),
            false, false},
        {"unknown", CArgument(), CArgument(), false, false},
        {"unknown against a float", CArgument(), CArgument(1.0f), false, false},
        {"beyond the last type", CArgument(TArgumentType(40)), CArgument(1.0f), false, false},
    };
    // Composite types order by a key member first. Coordinates go by x then y, and MIDI addresses
    // by channel before index. Commands go by command, not by the unsigned member (Go is below
    // Stop with 50 against 10). Shapes go by algorithm before size, and dates by year first.
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // < and > are checked separately, which pins each operator's own choice of members.
        EXPECT_EQ(c.less, c.left < c.right);
        EXPECT_EQ(c.greater, c.left > c.right);
    }
}

// Values of one type can be sorted and used as map keys: within a type the
// order is irreflexive, asymmetric and transitive, and so is equivalence.
TEST(ArgumentOperators, OrderWithinATypeIsAStrictWeakOrder)
{
    // Groups hold repeats, and 0.0 with -0.0, so equivalent pairs get tested. Unsigned values
    // above 2^31 and the byte 0x80 catch signed comparisons. The last group mixes unknown, ID and
    // tag 40 values, which are never ordered and so all equivalent.
    const std::vector<std::vector<CArgument>> groups = {
        {CArgument(2.0f), CArgument(-1.0f), CArgument(2.0f), CArgument(0.0f), CArgument(-0.0f)},
        {Unsigned(0), Unsigned(kUnsignedMax), Unsigned(2147483648u), Unsigned(7), Unsigned(7)},
        {CArgument("b"), CArgument(""), CArgument("ab"), CArgument("\x80"), CArgument("b"), CArgument("a")},
        {Colour(255, 0, 0), Colour(0, 255, 0), Colour(1, 1, 1), Colour(255, 255, 255), Colour(0, 0, 0)},
        {CArgument(true), CArgument(false), CArgument(true)},
        {Coordinate(0.5f, 0.5f), Coordinate(0.5f, -0.5f), Coordinate(-1, 1), Coordinate(0.5f, 0.5f),
            Coordinate(1, -1)},
        {Time(1.0f), Time(-1.0f), Time(3600.0f), Time(1.0f)},
        {Midi(1, 1), Midi(-1, 1), Midi(1, 2), Midi(15, 0)},
        {Command(TPlaybackCommand::Flash, 0), Command(TPlaybackCommand::Start, 9), Command(TPlaybackCommand::Go, 5),
            Command(TPlaybackCommand::Flash, 3)},
        {CArgument(Shape(TShapeAlgorithm::None, 1, 1)), CArgument(Shape(TShapeAlgorithm::Circle, 1, 1)),
            CArgument(Shape(TShapeAlgorithm::Circle, 0, 0))},
        {CArgument(Frame(0.2f, 0.2f)), CArgument(Frame(0.4f, 0)), CArgument(Frame(1, 1))},
        {Date(2011, 1, 1), Date(2010, 12, 31), Date(2011, 1, 1), Date(2024, 2, 29)},
        {CArgument(TPlayState::Playing), CArgument(TPlayState::Stopped)},
        {CArgument(), WithType(CArgument(1.0f), ARGUMENT_UNKNOWN), CArgument(ARGUMENT_ID),
            CArgument(TArgumentType(40))},
    };
    // Across types too, no value is both less and greater than another.
    for (const std::vector<CArgument>& left : groups)
    {
        for (const std::vector<CArgument>& right : groups)
        {
            for (const CArgument& a : left)
            {
                for (const CArgument& b : right)
                {
                    EXPECT_FALSE(a < b && a > b);
                }
            }
        }
    }
    for (const std::vector<CArgument>& group : groups)
    {
        // The trace names each group by the numeric type of its first value.
        SCOPED_TRACE("type " + std::to_string(group.front().GetType()));
        // Equivalence is derived from < alone, the way std::sort and std::map use it.
        const auto equivalent = [](const CArgument& a, const CArgument& b) { return !(a < b) && !(b < a); };
        for (const CArgument& a : group)
        {
            EXPECT_FALSE(a < a);
            EXPECT_FALSE(a > a);
            for (const CArgument& b : group)
            {
                EXPECT_FALSE(a < b && a > b);
                EXPECT_FALSE(a < b && b < a);
                // Within one type, greater is less the other way round.
                if (a.GetType() == b.GetType())
                {
                    EXPECT_EQ(a < b, b > a);
                }
                // Every triple is checked, so both < and equivalence must be transitive.
                for (const CArgument& c : group)
                {
                    if (a < b && b < c)
                    {
                        EXPECT_TRUE(a < c);
                    }
                    if (equivalent(a, b) && equivalent(b, c))
                    {
                        EXPECT_TRUE(equivalent(a, c));
                    }
                }
            }
        }
        std::vector<CArgument> sorted = group;
        // std::sort needs a strict weak order, and is_sorted confirms the result under the same <.
        std::sort(sorted.begin(), sorted.end());
        EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
        // Equivalent values share a key, so the two 7s land in one entry with count 2. The counts
        // must sum to one per inserted value.
        std::map<CArgument, int> keyed;
        for (const CArgument& value : group)
        {
            keyed[value] += 1;
        }
        int count = 0;
        for (const auto& entry : keyed)
        {
            count += entry.second;
        }
        EXPECT_EQ(static_cast<int>(group.size()), count);
    }
}

// Unsigned results are held at 0 and 4294967295.
TEST(ArgumentOperators, UnsignedArithmeticSaturates)
{
    struct SCase
    {
        const char* what;
        std::function<void(CArgument&)> apply;
        std::uint32_t start;
        std::uint32_t result;
    };
    // Float scaling truncates toward zero: 10 * 0.25 = 2.5 gives 2, and 7 * 0.99 = 6.93 gives 6.
    // Results above 2^31 stay exact, as 2000000000 * 1.5 = 3000000000 shows. Infinity gives
    // 4294967295, and negative, NaN and zero factors give 0.
    const SCase cases[] = {
        {"scaled down, truncated", [](CArgument& v) { v *= 0.25f; }, 10, 2},
        {"truncated toward zero", [](CArgument& v) { v *= 0.99f; }, 7, 6},
        {"past 2^31", [](CArgument& v) { v *= 1.5f; }, 2000000000u, 3000000000u},
        {"kept above 2^31", [](CArgument& v) { v *= 1.0f; }, 4000000000u, 4000000000u},
        {"scaled past the top", [](CArgument& v) { v *= 2.0f; }, kUnsignedMax, kUnsignedMax},
        {"scaled to infinity", [](CArgument& v) { v *= std::numeric_limits<float>::infinity(); }, 1, kUnsignedMax},
        {"scaled negative", [](CArgument& v) { v *= -1.0f; }, 10, 0},
        {"scaled by not a number", [](CArgument& v) { v *= kNan; }, 10, 0},
        {"scaled by zero", [](CArgument& v) { v *= 0.0f; }, kUnsignedMax, 0},
        {"added", [](CArgument& v) { v += Unsigned(3000000000u); }, 1000000000u, 4000000000u},
        {"added past the top", [](CArgument& v) { v += Unsigned(1); }, kUnsignedMax, kUnsignedMax},
        {"added far past the top", [](CArgument& v) { v += Unsigned(kUnsignedMax); }, 2, kUnsignedMax},
        {"subtracted", [](CArgument& v) { v -= Unsigned(3000000000u); }, 4000000000u, 1000000000u},
        {"subtracted below 0", [](CArgument& v) { v -= Unsigned(1); }, 0, 0},
        {"subtracted far below 0", [](CArgument& v) { v -= Unsigned(kUnsignedMax); }, 5, 0},
        // The right value's unsigned member counts, whatever its type.
        {"added from a string value", [](CArgument& v) { v += CArgument("x").SetString("y"); }, 5, 5},
        {"added from a cue state", [](CArgument& v) { v += WithType(Unsigned(3), ARGUMENT_CUE_STATE); }, 5, 8},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Every case starts from a fresh unsigned value. Sums and differences clamp, so 4294967295
        // + 1 stays at the top and 0 - 1 stops at 0.
        CArgument value = Unsigned(c.start);
        c.apply(value);
        // The type must stay unsigned after every operation, whatever the right value's type.
        EXPECT_EQ(ARGUMENT_UNSIGNED, value.GetType());
        EXPECT_EQ(c.result, value.GetUnsigned());
    }
}

// Each case builds its left value twice: once to change, once to build the
// expected value from. Every member is compared, so nothing else may change.
TEST(ArgumentOperators, ArithmeticByType)
{
    // The operation picks which operator the loop applies. The factor is used only for SCALE, and
    // the right value only for ADD and SUBTRACT.
    enum TOperation
    {
        SCALE,
        ADD,
        SUBTRACT
    };
    struct SCase
    {
        const char* what;
        // Left and expected are factories, so each run starts from a fresh value and the expected
        // one is untouched by the operation.
        std::function<CArgument()> left;
        TOperation operation;
        float factor;
        CArgument right;
        std::function<CArgument()> expected;
    };
    const auto stringValue = [] { return CArgument("text"); };
    const auto dateValue = [] { return Date(2011, 12, 5); };
    const auto ipValue = [] { return CArgument(CIpAddress(10, 0, 0, 1, 80)); };
    const auto twoColours = [] {
        CArgument value = Colour(200, 100, 0);
        value.AddColour(CColour16(50, 50, 50));
        return value;
    };
    // true * 0.49 becomes false and true * 0.5 stays true. false * 2 stays false, and adding true
    // to false changes nothing. Shapes scale and add their sizes but keep the left algorithm,
    // Eight, against a Circle. Subtracting gives x 0.25 - 0.5, which comes out 0, and y 0.5 - 0.25
    // = 0.25. Time adds and subtracts but ignores scaling.
    const SCase cases[] = {
        {"float scaled", [] { return CArgument(2.0f); }, SCALE, 0.25f, CArgument(), [] { return CArgument(0.5f); }},
        {"float added", [] { return CArgument(1.5f); }, ADD, 0, CArgument(2.25f), [] { return CArgument(3.75f); }},
        {"float subtracted", [] { return CArgument(1.5f); }, SUBTRACT, 0, CArgument(2.25f),
            [] { return CArgument(-0.75f); }},
        {"float against a string", [] { return CArgument(1.5f); }, ADD, 0, CArgument("9"),
            [] { return CArgument(1.5f); }},
        {"true scaled by 0.49", [] { return CArgument(true); }, SCALE, 0.49f, CArgument(),
            [] { return CArgument(false); }},
        {"true scaled by 0.5", [] { return CArgument(true); }, SCALE, 0.5f, CArgument(), [] { return CArgument(true); }},
        {"false scaled by 2", [] { return CArgument(false); }, SCALE, 2.0f, CArgument(),
            [] { return CArgument(false); }},
        {"bool added", [] { return CArgument(false); }, ADD, 0, CArgument(true), [] { return CArgument(false); }},
        {"colour slot 1 scaled", twoColours, SCALE, 0.5f, CArgument(),
            [&] { return twoColours().SetColour(CColour16(200, 100, 0) * 0.5f); }},
        {"colour slot 1 added", twoColours, ADD, 0, Colour(100, 200, 10),
            [&] {
                // The expected sum comes from CColour16's own +=, so channel limits follow that
                // class. Slot 2 of twoColours must stay (50, 50, 50).
                CColour16 sum(200, 100, 0);
                sum += CColour16(100, 200, 10);
                return twoColours().SetColour(sum);
            }},
        {"colour slot 1 subtracted", twoColours, SUBTRACT, 0, Colour(100, 200, 10),
            [&] {
                CColour16 difference(200, 100, 0);
                difference -= CColour16(100, 200, 10);
                return twoColours().SetColour(difference);
            }},
        {"coordinate scaled, not clamped", [] { return Coordinate(0.5f, -0.5f); }, SCALE, 4.0f, CArgument(),
            [] { return Coordinate(0.5f, -0.5f).SetCoordinate(CCoordinate(0.5f, -0.5f) * 4.0f); }},
        {"coordinate added, not clamped", [] { return Coordinate(0.75f, 0); }, ADD, 0, Coordinate(0.75f, 0.25f),
            [] {
                // 0.75 + 0.75 gives 1.5 on x, so coordinates are not held to any range, just as
                // 0.5 * 4 gives 2.0 above.
                CCoordinate sum(0.75f, 0);
                sum += CCoordinate(0.75f, 0.25f);
                return Coordinate(0, 0).SetCoordinate(sum);
            }},
        {"coordinate subtracted", [] { return Coordinate(-0.75f, 0); }, SUBTRACT, 0, Coordinate(0.75f, 0.25f),
            [] { return Coordinate(0, 0).SetCoordinate(CCoordinate(-0.75f, 0) -= CCoordinate(0.75f, 0.25f)); }},
        {"time added", [] { return Time(1.5f); }, ADD, 0, Time(2.0f), [] { return Time(3.5f); }},
        {"time subtracted", [] { return Time(1.5f); }, SUBTRACT, 0, Time(2.0f), [] { return Time(-0.5f); }},
        {"time not scaled", [] { return Time(1.5f); }, SCALE, 2.0f, CArgument(), [] { return Time(1.5f); }},
        {"shape scaled", [] { return CArgument(Shape(TShapeAlgorithm::Eight, 0.25f, 0.5f)); }, SCALE, 2.0f,
            CArgument(), [] { return CArgument(Shape(TShapeAlgorithm::Eight, 0.5f, 1.0f)); }},
        {"shape added", [] { return CArgument(Shape(TShapeAlgorithm::Eight, 0.25f, 0.5f)); }, ADD, 0,
            CArgument(Shape(TShapeAlgorithm::Circle, 0.5f, 0.25f)),
            [] { return CArgument(Shape(TShapeAlgorithm::Eight, 0.75f, 0.75f)); }},
        {"shape subtracted", [] { return CArgument(Shape(TShapeAlgorithm::Eight, 0.25f, 0.5f)); }, SUBTRACT, 0,
            CArgument(Shape(TShapeAlgorithm::Circle, 0.5f, 0.25f)),
            [] { return CArgument(Shape(TShapeAlgorithm::Eight, 0.0f, 0.25f)); }},
        {"frame scaled", [] { return CArgument(Frame(0.5f, 0.25f)); }, SCALE, 0.5f, CArgument(),
            [] { return CArgument(Frame(0.5f, 0.25f) *= 0.5f); }},
        {"frame added", [] { return CArgument(Frame(0.5f, 0.25f)); }, ADD, 0, CArgument(Frame(0.25f, 0.25f)),
            [] { return CArgument(Frame(0.5f, 0.25f) += Frame(0.25f, 0.25f)); }},
        {"frame subtracted", [] { return CArgument(Frame(0.5f, 0.25f)); }, SUBTRACT, 0, CArgument(Frame(0.25f, 0.5f)),
            [] { return CArgument(Frame(0.5f, 0.25f) -= Frame(0.25f, 0.5f)); }},
        {"cue condition not scaled", [] { return CArgument(TCueCondition::Wait); }, SCALE, 0.25f, CArgument(),
            [] { return CArgument(TCueCondition::Wait); }},
        {"cue condition not added", [] { return CArgument(TCueCondition::Wait); }, ADD, 0, Unsigned(1),
            [] { return CArgument(TCueCondition::Wait); }},
        {"string scaled", stringValue, SCALE, 2.0f, CArgument(), stringValue},
        {"string added", stringValue, ADD, 0, CArgument("more"), stringValue},
        {"string subtracted", stringValue, SUBTRACT, 0, CArgument("more"), stringValue},
        {"date scaled", dateValue, SCALE, 2.0f, CArgument(), dateValue},
        {"date added", dateValue, ADD, 0, Date(1, 1, 1), dateValue},
        {"date subtracted", dateValue, SUBTRACT, 0, Date(1, 1, 1), dateValue},
        {"IP address scaled", ipValue, SCALE, 2.0f, CArgument(), ipValue},
        {"IP address added", ipValue, ADD, 0, ipValue(), ipValue},
        {"IP address subtracted", ipValue, SUBTRACT, 0, ipValue(), ipValue},
        {"beyond the last type", [] { return WithType(CArgument(1.0f), TArgumentType(40)); }, ADD, 0,
            CArgument(1.0f), [] { return WithType(CArgument(1.0f), TArgumentType(40)); }},
    };
    // Cue conditions, strings, dates, IP addresses and a tag past the last must come through all
    // three operations unchanged.
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        CArgument value = c.left();
        // The right value is copied before the operation, so the last check shows the operation
        // left its right operand alone.
        const CArgument right = c.right;
        switch (c.operation)
        {
        case SCALE:
            value *= c.factor;
            break;
        case ADD:
            value += c.right;
            break;
        case SUBTRACT:
            value -= c.right;
            break;
        }
        // Expected is built fresh and compared on every member, so a side effect on any other
        // member fails.
        EXPECT_TRUE(SameMembers(c.expected(), value));
        EXPECT_TRUE(SameMembers(right, c.right));
    }
}

// "Unknown" adds the float, the unsigned member, colour slot 1 and the
// coordinate of the other value; it is neither scaled nor subtracted from.
TEST(ArgumentOperators, UnknownAddsItsFourMembers)
{
    // Fills the float, unsigned, two colour slots, coordinate and string before relabelling. The
    // check can then tell which members addition touches.
    const auto unknown = [] {
        CArgument value(std::uint32_t(0));
        value.SetFloat(0.5f);
        value.SetColour(CColour16(10, 20, 30));
        value.AddColour(CColour16(1, 1, 1));
        value.SetCoordinate(CCoordinate(0.75f, 0.0f));
        value.SetString("kept");
        value.SetType(ARGUMENT_UNKNOWN);
        return value;
    };
    CArgument other(std::uint32_t(3));
    other.SetFloat(0.25f);
    other.SetColour(CColour16(5, 5, 5));
    other.SetCoordinate(CCoordinate(0.75f, -0.5f));
    other.SetType(ARGUMENT_UNSIGNED);

    CArgument value = unknown();
    // Float 0.5 + 0.25 = 0.75, and unsigned 0 + 3 = 3. Slot 1 (10, 20, 30) gains (5, 5, 5), and
    // the coordinate (0.75, 0) gains (0.75, -0.5). Slot 2 (1, 1, 1) and the string "kept" stay as
    // they are.
    value += other;
    CArgument expected = unknown();
    CColour16 colour(10, 20, 30);
    colour += CColour16(5, 5, 5);
    CCoordinate coordinate(0.75f, 0.0f);
    coordinate += CCoordinate(0.75f, -0.5f);
    expected.SetFloat(0.75f);
    expected.SetUnsigned(3);
    expected.SetColour(colour);
    expected.SetCoordinate(coordinate);
    expected.SetType(ARGUMENT_UNKNOWN);
    EXPECT_TRUE(SameMembers(expected, value));

    CArgument unchanged = unknown();
    // Subtracting, then scaling by 2, must leave every member as built.
    unchanged -= other;
    unchanged *= 2.0f;
    EXPECT_TRUE(SameMembers(unknown(), unchanged));
}

TEST(ArgumentOperators, SelfArithmetic)
{
    CArgument value(std::uint32_t(kUnsignedMax - 1));
    // Left and right are the same object. 4294967294 + 4294967294 saturates to 4294967295, and
    // subtracting the value from itself then gives 0.
    value += value;
    EXPECT_EQ(kUnsignedMax, value.GetUnsigned());
    value -= value;
    EXPECT_EQ(0u, value.GetUnsigned());

    CArgument time = Time(1.25f);
    // Adding a time to itself gives 1.25 + 1.25 = 2.5.
    time += time;
    EXPECT_EQ(CTime(2.5f), time.GetTime());
}
