// Tests of the lighting vocabulary tables: names of values and values of names.
#include "shared/foundation/AttributeClass.h"
#include "shared/foundation/names/ChannelFunction.h"
#include "shared/foundation/CountTables.h"
#include "shared/foundation/names/CueCondition.h"
#include "shared/foundation/Direction.h"
#include "shared/foundation/names/FixtureClass.h"
#include "shared/foundation/names/MidiMessage.h"
#include "shared/foundation/Orientation.h"
#include "shared/foundation/names/PlayState.h"
#include "shared/foundation/names/PlaybackCommand.h"
#include "shared/foundation/PlaybackKind.h"
#include "shared/foundation/RunState.h"
#include "shared/foundation/TempoDivider.h"
#include "shared/values/Argument.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

namespace
{

// All 32 bits set: the largest value a case can hold, used to check how each table handles a value
// far out of range.
const std::uint32_t kMinusOne = 0xFFFFFFFFu;

// value is a raw number cast to the enumeration, so cases can name values outside its named
// members.
struct VocabularyNameCase
{
    std::uint32_t value;
    const char* name;
};

struct ValueCase
{
    const char* text;
    std::uint32_t value;
};

// E is deduced from the function pointer, so one helper serves every enumeration's name function.
template <typename E>
void ExpectNames(const char* what, std::string (*nameOf)(E), std::initializer_list<VocabularyNameCase> cases)
{
    for (const VocabularyNameCase& c : cases)
    {
        EXPECT_EQ(c.name, nameOf(static_cast<E>(c.value))) << what << " " << c.value;
    }
}

// The looked-up value is cast back to a 32-bit number so it compares with the case's raw value,
// whatever the enumeration's type.
template <typename E>
void ExpectValues(const char* what, E (*valueOf)(const std::string&), std::initializer_list<ValueCase> cases)
{
    for (const ValueCase& c : cases)
    {
        // The text is quoted in the message so that empty or trailing-space names are visible when
        // a case fails.
        EXPECT_EQ(c.value, static_cast<std::uint32_t>(valueOf(c.text))) << what << " '" << c.text << "'";
    }
}

// Tables differ past their Unknown entry: some give their first name again, some an empty string,
// and the fixture class table keeps giving "Unknown".
TEST(VocabularyTest, NamesOfSmallEnumerations)
{
    // Values 4 and all-ones give "Halt", the same name as 0.
    ExpectNames("cue condition", GetCueConditionName,
                {{0, "Halt"}, {2, "Wait"}, {3, "Unknown"}, {4, "Halt"}, {kMinusOne, "Halt"}});
    // Value 0's name is empty, as are values past Unknown at 4.
    ExpectNames("run state", GetRunStateName,
                {{0, ""}, {1, "Started"}, {4, "Unknown"}, {5, ""}, {kMinusOne, ""}});
    ExpectNames("play state", GetPlayStateName,
                {{0, "Playing"}, {3, "Stopped"}, {4, "Unknown"}, {5, ""}});
    ExpectNames("direction", GetDirectionName,
                {{0, "Forward"}, {2, "Zigzag"}, {4, "Random"}, {5, "Unknown"}, {6, ""}});
    ExpectNames("tempo divider", GetTempoDividerName,
                {{0, "8/1"}, {6, "1/8"}, {7, "Unknown"}, {9, "8/1"}});
    ExpectNames("orientation", GetOrientationName,
                {{0, "hlvt"}, {6, "cwbl"}, {7, "Unknown"}, {8, "hlvt"}});
    ExpectNames("playback kind", GetPlaybackKindName,
                {{0, "Cuelist"}, {2, "Stacklist"}, {3, "Unknown"}, {5, "Cuelist"}});
    // 7 is the last named command, 8 is Unknown and 9 already empty.
    ExpectNames("playback command", GetPlaybackCommandName,
                {{0, "Start"}, {2, "Go Back"}, {6, "Go-Release"}, {7, "Flash"}, {8, "Unknown"}, {9, ""}});
    // Any value from 18 up, including all-ones, gives "Unknown".
    ExpectNames("fixture class", GetFixtureClassName,
                {{0, "Scanner"}, {1, "Yoke spot"}, {17, "Laser"}, {18, "Unknown"}, {1000, "Unknown"},
                 {kMinusOne, "Unknown"}});
}

// Lookups ignore case but need the whole text: a trailing space ("Halt ") or a part of a name
// ("Start", "Pause", "hl") finds nothing and gives the table's Unknown value.
TEST(VocabularyTest, ValuesOfNamesIgnoreCaseAndFallBackToTheLimit)
{
    ExpectValues("cue condition", GetCueConditionFromName,
                 {{"Halt", 0}, {"WAIT", 2}, {"Unknown", 3}, {"", 3}, {"Halt ", 3}});
    // "" gives 0 because value 0's name is empty, so the empty text matches it rather than falling
    // back.
    ExpectValues("run state", GetRunStateFromName,
                 {{"", 0}, {"finished", 3}, {"Unknown", 4}, {"Start", 4}});
    ExpectValues("play state", GetPlayStateFromName,
                 {{"playing", 0}, {"paused", 1}, {"STOPPED", 3}, {"Pause", 4}, {"Unknown", 4}});
    ExpectValues("direction", GetDirectionFromName,
                 {{"Forward", 0}, {"zigzag", 2}, {"random", 4}, {"Unknown", 5}, {"", 5}});
    // "1/16" is not in the table, so it falls back to 7, the Unknown value.
    ExpectValues("tempo divider", GetTempoDividerFromName,
                 {{"8/1", 0}, {"1/8", 6}, {"1/16", 7}, {"Unknown", 7}});
    ExpectValues("orientation", GetOrientationFromName,
                 {{"HLVT", 0}, {"cwbl", 6}, {"Unknown", 7}, {"hl", 7}});
    ExpectValues("playback kind", GetPlaybackKindFromName,
                 {{"cuelist", 0}, {"Stacklist", 2}, {"Unknown", 3}});
    // "Go Release" without the hyphen matches nothing and gives Unknown, 8.
    ExpectValues("playback command", GetPlaybackCommandFromName,
                 {{"start", 0}, {"go back", 2}, {"go-release", 6}, {"FLASH", 7}, {"Unknown", 8}, {"Go Release", 8}});
}

TEST(VocabularyTest, FixtureClassAcceptsShortForms)
{
    // Short or alternate spellings such as "YokeSpot", "COLOR", "colour" and "Colour changer" all
    // lead to their class, but a plural "Colours" and the empty text give 18.
    ExpectValues("fixture class", GetFixtureClassFromName,
                 {{"Scanner", 0}, {"Yoke spot", 1}, {"YokeSpot", 1}, {"COLOR", 2}, {"colour", 2},
                  {"Colour changer", 2}, {"laser", 17}, {"Unknown", 18}, {"Colours", 18}, {"", 18}});
}

// Ranges stop before each table's Unknown value: 8 commands, 18 fixture classes and 59 channel
// functions; channel function 15 has an empty name, and "" leads back to 15.
TEST(VocabularyTest, EveryNamedValueFindsItselfBack)
{
    // In these tables no two searched values share a name, so each name leads back to its value.
    for (std::uint32_t v = 0; v < 8; ++v)
    {
        const TPlaybackCommand command = static_cast<TPlaybackCommand>(v);
        EXPECT_EQ(command, GetPlaybackCommandFromName(GetPlaybackCommandName(command))) << v;
    }
    for (std::uint32_t v = 0; v < 18; ++v)
    {
        const TFixtureClass fixtureClass = static_cast<TFixtureClass>(v);
        EXPECT_EQ(fixtureClass, GetFixtureClassFromName(GetFixtureClassName(fixtureClass))) << v;
    }
    for (std::uint32_t v = 0; v < 59; ++v)
    {
        const TChannelFunction function = static_cast<TChannelFunction>(v);
        EXPECT_EQ(function, GetChannelFunctionFromName(GetChannelFunctionName(function))) << v;
        // Long names must lead back too, so the lookup accepts both forms.
        EXPECT_EQ(function, GetChannelFunctionFromName(GetChannelFunctionLongName(function))) << v;
    }
}

// Short and long names differ only for some paired channels: 4, 16 and 36 add " MSB" in the long
// form, while LSB entries and MSB-only entries such as 11, 32 and 33 read the same in both.
TEST(VocabularyTest, ChannelFunctionNames)
{
    const struct
    {
        std::uint32_t value;
        const char* shortName;
        const char* longName;
    } cases[] = {
        {0, "On", "On"},
        {4, "Control", "Control MSB"},
        {5, "Control LSB", "Control LSB"},
        {11, "Index MSB", "Index MSB"},
        {15, "", ""},
        {16, "Red", "Red MSB"},
        {32, "Hue MSB", "Hue MSB"},
        {33, "Saturation MSB", "Saturation MSB"},
        {36, "Tilt", "Tilt MSB"},
        {37, "Tilt LSB", "Tilt LSB"},
        {46, "Function Scroll and Rotation CCW", "Function Scroll and Rotation CCW"},
        {58, "Z LSB", "Z LSB"},
        {59, "Unknown", "Unknown"},
        {60, "", ""},
        {kMinusOne, "", ""},
    };
    for (const auto& c : cases)
    {
        const TChannelFunction function = static_cast<TChannelFunction>(c.value);
        EXPECT_EQ(c.shortName, GetChannelFunctionName(function)) << c.value;
        EXPECT_EQ(c.longName, GetChannelFunctionLongName(function)) << c.value;
    }
}

TEST(VocabularyTest, ChannelFunctionFromShortOrLongName)
{
    // "Hue" alone is not a name of 32, whose short name is "Hue MSB", so it falls back to 59;
    // "function index" and "Function Manual" both give 39.
    ExpectValues("channel function", GetChannelFunctionFromName,
                 {{"On", 0},
                  {"function index", 39},
                  {"Function Manual", 39},
                  {"TILT", 36},
                  {"Tilt MSB", 36},
                  {"Red", 16},
                  {"red msb", 16},
                  {"Hue", 59},
                  {"Hue MSB", 32},
                  {"", 15},
                  {"Z LSB", 58},
                  {"Unknown", 59},
                  {"Blade 5A", 59}});
}

// Several values share a name: 9 and 11 are "Strobe", 47 and 54 "Custom", and 2 and 56 are empty;
// all-ones is empty too.
TEST(VocabularyTest, AttributeClassNames)
{
    ExpectNames("attribute class", GetAttributeClassName,
                {{0, "Position"},
                 {2, ""},
                 {9, "Strobe"},
                 {11, "Strobe"},
                 {14, "Colour Amber"},
                 {22, "Colour random"},
                 {28, "Gobo rotation"},
                 {41, "LAD"},
                 {47, "Custom"},
                 {54, "Custom"},
                 {55, "Parked"},
                 {56, ""},
                 {kMinusOne, ""}});
}

// For a shared name the lowest value is returned: "Strobe" gives 9, not 11, "Custom" 47, not 54,
// and "" gives 2, not 56.
TEST(VocabularyTest, AttributeClassFromNameGivesTheLowestSharer)
{
    ExpectValues("attribute class", GetAttributeClassFromName,
                 {{"position", 0},
                  {"", 2},
                  {"Strobe", 9},
                  {"Colour", 15},
                  {"Gobo", 23},
                  {"gobo ROTATION", 24},
                  {"Lamp", 37},
                  {"Custom", 47},
                  {"Parked", 55},
                  {"Unknown", 55},
                  {"Strobes", 55}});
}

// A value whose members all differ from every default, so that any change shows.
CArgument MakeMarkedValue()
{
    // SetString is called last, so a value left untouched still reports ARGUMENT_STRING, which the
    // next test relies on.
    CArgument value(std::uint32_t(7));
    value.SetFloat(3.25f);
    value.SetBool(true);
    value.SetCoordinate(CCoordinate(1.0f, 2.0f));
    value.SetString("keep");
    return value;
}

// For these classes nothing is changed: type and every member keep the marked values.
TEST(VocabularyTest, AttributeClassDefaultLeavesSomeClassesAlone)
{
    for (std::uint32_t c : {2u, 37u, 38u, 39u, 55u, 56u, kMinusOne})
    {
        CArgument value = MakeMarkedValue();
        GetAttributeClassDefault(static_cast<TAttributeClass>(c), value);
        EXPECT_EQ(ARGUMENT_STRING, value.GetType()) << c;
        EXPECT_EQ("keep", value.GetString()) << c;
        EXPECT_EQ(7u, value.GetUnsigned()) << c;
        EXPECT_EQ(3.25f, value.GetFloat()) << c;
        EXPECT_TRUE(value.GetBool()) << c;
    }
}

// Only the member of the new type is reset; the others keep their marked values, e.g. class 4
// becomes bool false while the float stays 3.25 and the unsigned 7.
TEST(VocabularyTest, AttributeClassDefaultOfSimpleTypes)
{
    const struct
    {
        std::uint32_t attributeClass;
        TArgumentType type;
        float floatValue;
        std::uint32_t unsignedValue;
        bool boolValue;
    } cases[] = {
        {3, ARGUMENT_FLOAT, 0.0f, 7, true},
        {4, ARGUMENT_BOOL, 3.25f, 7, false},
        {6, ARGUMENT_FLOAT, 0.5f, 7, true},
        {7, ARGUMENT_FLOAT, 0.5f, 7, true},
        {23, ARGUMENT_UNSIGNED, 3.25f, 0, true},
        {24, ARGUMENT_FLOAT, 0.0f, 7, true},
        {31, ARGUMENT_FLOAT, 0.0f, 7, true},
        {41, ARGUMENT_BOOL, 3.25f, 7, false},
        {43, ARGUMENT_BOOL, 3.25f, 7, false},
        {44, ARGUMENT_FLOAT, 0.0f, 7, true},
        {45, ARGUMENT_UNSIGNED, 3.25f, 0, true},
        {54, ARGUMENT_FLOAT, 0.0f, 7, true},
    };
    for (const auto& c : cases)
    {
        CArgument value = MakeMarkedValue();
        GetAttributeClassDefault(static_cast<TAttributeClass>(c.attributeClass), value);
        EXPECT_EQ(c.type, value.GetType()) << c.attributeClass;
        EXPECT_EQ(c.floatValue, value.GetFloat()) << c.attributeClass;
        EXPECT_EQ(c.unsignedValue, value.GetUnsigned()) << c.attributeClass;
        EXPECT_EQ(c.boolValue, value.GetBool()) << c.attributeClass;
    }
}

// Compound classes get a zero coordinate, a default-constructed shape or a default-constructed
// frame.
TEST(VocabularyTest, AttributeClassDefaultOfCompoundTypes)
{
    CArgument position = MakeMarkedValue();
    GetAttributeClassDefault(TAttributeClass::Position, position);
    EXPECT_EQ(ARGUMENT_COORDINATE, position.GetType());
    EXPECT_EQ(CCoordinate(0.0f, 0.0f), position.GetCoordinate());

    CArgument shape = MakeMarkedValue();
    GetAttributeClassDefault(TAttributeClass::Shape, shape);
    EXPECT_EQ(ARGUMENT_SHAPE, shape.GetType());
    EXPECT_EQ(CShape(), shape.GetShape());

    CArgument frame = MakeMarkedValue();
    GetAttributeClassDefault(TAttributeClass::Frame, frame);
    EXPECT_EQ(ARGUMENT_FRAME, frame.GetType());
    EXPECT_EQ(CFrame(), frame.GetFrame());

    // Both reference colours are opaque; class 12 expects black and 13, 15 and 17 white.
    CArgument black;
    black.SetColour(CColour8(0, 0, 0, 255));
    CArgument white;
    white.SetColour(CColour8(255, 255, 255, 255));
    const struct
    {
        std::uint32_t attributeClass;
        // A reference into the locals black and white, which live until the end of the test, past
        // the loop.
        const CArgument& expected;
    } colours[] = {{12, black}, {13, white}, {15, white}, {17, white}};
    for (const auto& c : colours)
    {
        CArgument value = MakeMarkedValue();
        GetAttributeClassDefault(static_cast<TAttributeClass>(c.attributeClass), value);
        EXPECT_EQ(ARGUMENT_COLOUR, value.GetType()) << c.attributeClass;
        EXPECT_EQ(c.expected.GetColour(), value.GetColour()) << c.attributeClass;
    }
}

// Note names exist only for 60 to 71, one octave from C4 to B4; every other number gives "-".
TEST(VocabularyTest, MidiNames)
{
    const struct
    {
        std::uint8_t number;
        const char* note;
        const char* controller;
    } cases[] = {
        {0, "-", "Bank Select MSB"},
        {3, "-", "Undefined"},
        {6, "-", "Data Entry knop MSB"},
        {59, "-", "Undefined"},
        {60, "C4", "Undefined"},
        {61, "C#4", "Undefined"},
        {69, "A4", "Hold 2"},
        {71, "B4", "Undefined"},
        {72, "-", "Undefined"},
        {101, "-", "Registered Parameter number MSB"},
        {121, "-", "Undefined"},
        {122, "-", "Channel Mode Message"},
        {127, "-", "Channel Mode Message"},
        {128, "-", "Undefined"},
        {255, "-", "Undefined"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.note, GetMidiNoteName(c.number)) << int(c.number);
        EXPECT_EQ(c.controller, GetMidiControllerName(c.number)) << int(c.number);
    }
    // Message types 8 to 14 are named; 0 to 7, 15 and all-ones give "Unknown".
    ExpectNames("MIDI message", GetMidiMessageName,
                {{0, "Unknown"}, {7, "Unknown"}, {8, "Note Off"}, {9, "Note On"}, {10, "AfterTouch"},
                 {14, "Pitch Wheel"}, {15, "Unknown"}, {kMinusOne, "Unknown"}});
}

// Kind 1 ignores the state and uses the flag to choose between bright and dark blue; kind 2 and
// kind 0 follow the state; kind 3 is always grey, and other kinds are coloured as kind 0.
TEST(VocabularyTest, PlaybackColours)
{
    // Grey is packed to a 32-bit value and built back, so the cases compare packed values as the
    // loop does.
    const std::uint32_t grey = CColour8(128, 128, 128).ToU32();
    const struct
    {
        std::uint32_t kind;
        std::uint32_t state;
        bool flag;
        CColour8 colour;
    } cases[] = {
        {1, 0, true, CColour8(0, 0, 255)},
        {1, 3, false, CColour8(0, 0, 128)},
        {1, 9, false, CColour8(0, 0, 128)},  // a group ignores the state
        {2, 0, false, CColour8(87, 253, 233)},
        {2, 1, true, CColour8(255, 128, 0)},
        {2, 2, false, CColour8(255, 0, 115)},
        {2, 3, false, CColour8(255, 0, 115)},
        {2, 4, false, CColour8(grey)},
        {3, 0, true, CColour8(grey)},
        {3, 3, false, CColour8(grey)},
        {0, 0, false, CColour8(0, 255, 0)},
        {0, 1, false, CColour8(255, 255, 0)},
        {0, 2, false, CColour8(255, 128, 0)},
        {0, 3, true, CColour8(255, 0, 0)},
        {0, 4, true, CColour8(grey)},
        {7, 3, false, CColour8(255, 0, 0)},  // any other kind is a cuelist
        {kMinusOne, kMinusOne, false, CColour8(grey)},
    };
    for (const auto& c : cases)
    {
        const CColour8 colour = GetPlaybackColour(static_cast<TPlaybackKind>(c.kind), c.state, c.flag);
        EXPECT_EQ(c.colour.ToU32(), colour.ToU32()) << "kind " << c.kind << " state " << c.state;
        // Every colour is fully opaque, whatever the kind.
        EXPECT_EQ(255, colour.GetAlpha());
    }
}

// Count A doubles from 1 to 64 over indexes 0 to 6, then gives 2 at 7 and 1 from 8 on; count B
// gives 1, 3, 8, 4, then 8 from 4 on, all-ones included.
TEST(VocabularyTest, CountTables)
{
    const struct
    {
        std::uint32_t index;
        std::uint32_t countA;
        std::uint32_t countB;
    } cases[] = {
        {0, 1, 1}, {1, 2, 3}, {2, 4, 8}, {3, 8, 4}, {4, 16, 8}, {5, 32, 8},
        {6, 64, 8}, {7, 2, 8}, {8, 1, 8}, {kMinusOne, 1, 8},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.countA, GetCountA(c.index)) << c.index;
        EXPECT_EQ(c.countB, GetCountB(c.index)) << c.index;
    }
}

}  // namespace
