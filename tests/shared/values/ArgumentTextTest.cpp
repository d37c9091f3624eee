// Tests of the typed value's type names, display and stored texts, parse and XML element.
#include <gtest/gtest.h>

#include <string>

#include <boost/lexical_cast.hpp>
#include <tinyxml.h>

#include "shared/values/Argument.h"
#include "support/Values.h"

// Sets every field of the time. The stored text shows all four fields, and the display shows hours
// and minutes only.
static CTime SampleTime()
{
    CTime time;
    time.SetHour(9);
    time.SetMinute(5);
    time.SetSecond(7);
    time.SetHundredths(25);
    return time;
}

// Sets message type 11, channel 5 and index 7. The table expects the display to show a message
// name and the index, and the stored text to carry the channel, message number and index.
static CMidiAddress SampleMidi()
{
    CMidiAddress midi;
    midi.SetMessageType(static_cast<TMidiMessage>(11));
    midi.SetChannel(5);
    midi.SetIndex(7);
    return midi;
}

// Sets the algorithm number 2 and four fractions that print exactly. The text forms list these
// five fields, separated by '|', in this order.
static CShape SampleShape()
{
    CShape shape;
    shape.SetAlgorithm(static_cast<TShapeAlgorithm>(2));
    shape.SetSpeed(0.25f);
    shape.SetSizeX(0.75f);
    shape.SetSizeY(0.5f);
    shape.SetOffset(0.125f);
    return shape;
}

// Only component 1 is set. The table's nine-number text shows 0.5 at both its first and its last
// position.
static CFrame SampleFrame()
{
    CFrame frame;
    frame.SetComponent1(0.5f);
    return frame;
}

// Builds a digest from forty hex digits with upper-case letters. ToString prints it back
// unchanged.
static CDigest SampleDigest()
{
    CDigest digest;
    digest.FromString("00000001000000020000000300000004000000FF");
    return digest;
}

// Universe 2 and channel 100. Both text forms show the universe one higher, giving "3:100".
static TDmxAddress SampleDmx()
{
    TDmxAddress dmx;
    dmx.universe = 2;
    dmx.channel = 100;
    return dmx;
}

static CColour16 SlotOne()
{
    // What reading the text 0x123456 gives: bytes widened, white 0, full intensity.
    return CColour8(0x12, 0x34, 0x56, 255).ToColour16();
}

// Opaque red, stored as 0xFF0000.
static CColour16 SlotTwo()
{
    return CColour8(255, 0, 0, 255).ToColour16();
}

// A value with two filled slots. The display shows slot 0 only, and the stored text shows both
// slots.
static CArgument MakeColourList()
{
    CArgument value(SlotOne());
    value.AddColour(SlotTwo());
    return value;
}

// True when both values hold the same member for a's type (members of other
// types are not looked at).
static bool SameMember(const CArgument& a, const CArgument& b)
{
    switch (a.GetType())
    {
    case ARGUMENT_FLOAT:
        return a.GetFloat() == b.GetFloat();
    // For these enumeration types, the comparison reads only the unsigned member.
    case ARGUMENT_UNSIGNED:
    case ARGUMENT_CUE_CONDITION:
    case ARGUMENT_CUE_STATE:
    case ARGUMENT_FIXTURE_CLASS:
    case ARGUMENT_PLAYBACK_FUNCTION:
    case ARGUMENT_UNNAMED_17:
        return a.GetUnsigned() == b.GetUnsigned();
    case ARGUMENT_STRING:
        return a.GetString() == b.GetString();
    case ARGUMENT_COLOUR:
        // Compares all four slots, not only the filled ones, so zeroed slots must match too.
        for (int i = 0; i < 4; ++i)
        {
            if (!(a.GetColour(i) == b.GetColour(i)))
            {
                return false;
            }
        }
        return true;
    case ARGUMENT_PLAY_STATE:
        return a.GetPlayState() == b.GetPlayState();
    case ARGUMENT_BOOL:
        return a.GetBool() == b.GetBool();
    case ARGUMENT_COORDINATE:
        return a.GetCoordinate() == b.GetCoordinate();
    case ARGUMENT_TIME:
        return a.GetTime() == b.GetTime();
    case ARGUMENT_MIDI_ADDRESS:
        return a.GetMidiAddress().GetChannel() == b.GetMidiAddress().GetChannel() &&
               a.GetMidiAddress() == b.GetMidiAddress();
    case ARGUMENT_COMMAND:
        return a.GetCommand() == b.GetCommand();
    case ARGUMENT_SHAPE:
        return a.GetShape() == b.GetShape();
    case ARGUMENT_FRAME:
        return a.GetFrame() == b.GetFrame();
    case ARGUMENT_DATE:
        return a.GetDate() == b.GetDate();
    case ARGUMENT_IP_ADDRESS:
        return a.GetIpAddress() == b.GetIpAddress();
    case ARGUMENT_VERSION:
        return a.GetVersion() == b.GetVersion();
    case ARGUMENT_DIGEST:
        return a.GetDigest() == b.GetDigest();
    case ARGUMENT_DMX_ADDRESS:
        // The universe and channel are compared field by field.
        return a.GetDmxAddress().universe == b.GetDmxAddress().universe &&
               a.GetDmxAddress().channel == b.GetDmxAddress().channel;
    case ARGUMENT_RANGE:
        return a.GetRange() == b.GetRange();
    case ARGUMENT_MAC_ADDRESS:
        return a.GetMacAddress() == b.GetMacAddress();
    default:
        return true; // types without a member
    }
}

// What reading back the XML element of a value gives.
enum TXmlResult
{
    XML_VALUE,     // type and member come back
    XML_TYPE_ONLY, // the type comes back, the stored text carries no member
    XML_THROWS,    // the empty type name reads as type 17, whose empty text is no number
};

// One row per argument type, holding the texts the value must produce. The table-driven tests
// below loop over these rows.
struct TypeCase
{
    TArgumentType type;
    const char* name;
    CArgument (*make)();        // a value of the type with a non-default member
    void (*set)(CArgument&);    // the type's setter applied, or null when it has none
    // Expected ToDisplayString output.
    const char* display;
    // Expected ToString output. Parse and XML reading take this form back.
    const char* stored;
    TXmlResult xml;
};

// Row i must have type number i, and TableCoversEveryType checks this. The setter test skips rows
// whose set is null.
static const TypeCase kTypeCases[] = {
    {ARGUMENT_FLOAT, "Float", [] { return CArgument(0.5f); }, [](CArgument& v) { v.SetFloat(0.5f); },
     "50%", "0.5000", XML_VALUE},
    {ARGUMENT_UNSIGNED, "Unsigned", [] { return CArgument(7u); }, [](CArgument& v) { v.SetUnsigned(7); },
     "7", "7", XML_VALUE},
    {ARGUMENT_STRING, "String", [] { return CArgument("a <b> & c"); },
     [](CArgument& v) { v.SetString("a <b> & c"); }, "a <b> & c", "a <b> & c", XML_VALUE},
    {ARGUMENT_COLOUR, "Colour", MakeColourList,
     [](CArgument& v) {
         // SetColour fills slot 0 and AddColour fills the next empty slot, giving the same two
         // slots as MakeColourList.
         v.SetColour(SlotOne());
         v.AddColour(SlotTwo());
     },
     "0x123456", "0x123456 0xFF0000", XML_VALUE},
    {ARGUMENT_PLAY_STATE, "Play State", [] { return CArgument(TPlayState::Paused); }, nullptr, "Paused", "Paused",
     XML_VALUE},
    {ARGUMENT_BOOL, "Bool", [] { return CArgument(true); }, [](CArgument& v) { v.SetBool(true); }, "On", "On",
     XML_VALUE},
    {ARGUMENT_COORDINATE, "Coordinate", [] { return CArgument(CCoordinate(0.5f, -0.25f)); },
     [](CArgument& v) { v.SetCoordinate(CCoordinate(0.5f, -0.25f)); }, "50% : -25%", "0.5000 -0.2500", XML_VALUE},
    {ARGUMENT_TIME, "Time", [] { return CArgument(SampleTime()); }, [](CArgument& v) { v.SetTime(SampleTime()); },
     "09:05", "09-05-07-25", XML_VALUE},
    {ARGUMENT_MIDI_ADDRESS, "Midi Address", [] { return CArgument(SampleMidi()); },
     [](CArgument& v) { v.SetMidiAddress(SampleMidi()); }, "Control Change - Index 7",
     "Channel 5 - Message 11 - Index 7", XML_VALUE},
    {ARGUMENT_COMMAND, "Command", [] { return CArgument(TPlaybackCommand::GoRelease); },
     [](CArgument& v) { v.SetCommand(TPlaybackCommand::GoRelease); }, "Go-Release", "Go-Release", XML_VALUE},
    {ARGUMENT_CUE_CONDITION, "Cue Condition", [] { return CArgument(TCueCondition::Wait); }, nullptr, "2", "2",
     XML_VALUE},
    {ARGUMENT_CUE_STATE, "Cue State", [] { return CArgument(static_cast<TCueState>(3)); }, nullptr, "3", "3",
     XML_VALUE},
    {ARGUMENT_FIXTURE_CLASS, "Fixture Class", [] { return CArgument(TFixtureClass::Laser); }, nullptr, "17", "17",
     XML_VALUE},
    {ARGUMENT_PLAYBACK_FUNCTION, "Playback Function", [] { return CArgument(static_cast<TPlaybackFunction>(4)); },
     nullptr, "4", "4", XML_VALUE},
    {ARGUMENT_SHAPE, "Shape", [] { return CArgument(SampleShape()); }, nullptr, "2|0.25|0.75|0.5|0.125",
     "2|0.25|0.75|0.5|0.125", XML_VALUE},
    {ARGUMENT_FRAME, "Frame", [] { return CArgument(SampleFrame()); }, [](CArgument& v) { v.SetFrame(SampleFrame()); },
     "0.5 0 0 0 0 0 0 0 0.5", "0.5 0 0 0 0 0 0 0 0.5", XML_VALUE},
    {ARGUMENT_DATE, "Date", [] { return CArgument(MakeDate(2011, 12, 5)); },
     [](CArgument& v) { v.SetDate(MakeDate(2011, 12, 5)); }, "2011-12-05", "2011-12-05", XML_VALUE},
    // Type 17 has no name; its empty name reads back as 17.
    {ARGUMENT_UNNAMED_17, "", [] { return CArgument(static_cast<TUnnamed17>(9)); }, nullptr, "9", "9", XML_VALUE},
    // 18 to 21: no name, no member, no text.
    {ARGUMENT_UNNAMED_18, "", [] { return CArgument(ARGUMENT_UNNAMED_18); }, nullptr, "", "", XML_THROWS},
    {ARGUMENT_UNNAMED_19, "", [] { return CArgument(ARGUMENT_UNNAMED_19); }, nullptr, "", "", XML_THROWS},
    {ARGUMENT_UNNAMED_20, "", [] { return CArgument(ARGUMENT_UNNAMED_20); }, nullptr, "", "", XML_THROWS},
    {ARGUMENT_UNNAMED_21, "", [] { return CArgument(ARGUMENT_UNNAMED_21); }, nullptr, "", "", XML_THROWS},
    {ARGUMENT_IP_ADDRESS, "IpAddress", [] { return CArgument(CIpAddress(192, 168, 1, 10, 5000)); }, nullptr,
     "192.168.1.10:5000", "192.168.1.10:5000", XML_VALUE},
    {ARGUMENT_VERSION, "Version", [] { return CArgument(CVersion(1, 1, 3)); }, nullptr, "1.01.3", "1.01.3",
     XML_VALUE},
    {ARGUMENT_DIGEST, "Digest", [] { return CArgument(SampleDigest()); }, nullptr,
     "00000001000000020000000300000004000000FF", "00000001000000020000000300000004000000FF", XML_VALUE},
    {ARGUMENT_DMX_ADDRESS, "DmxAddress", [] { return CArgument(SampleDmx()); }, nullptr, "3:100", "3:100",
     XML_VALUE},
    // Range, Id and MacAddress have an empty stored text: only the type travels.
    {ARGUMENT_RANGE, "Range", [] { return CArgument(CRange(static_cast<TChannelFunction>(16), 5, 10, 20)); },
     nullptr, "", "", XML_TYPE_ONLY},
    {ARGUMENT_ID, "Id", [] { return CArgument(ARGUMENT_ID); }, nullptr, "", "", XML_TYPE_ONLY},
    {ARGUMENT_MAC_ADDRESS, "MacAddress", [] { return CArgument(CMacAddress(0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E)); },
     nullptr, "", "", XML_TYPE_ONLY},
    {ARGUMENT_UNKNOWN, "Unknown", [] { return CArgument(); }, nullptr, "-", "-", XML_TYPE_ONLY},
};

// Names a failing row by its type number, because several rows share an empty name.
static std::string Label(const TypeCase& c)
{
    return "type " + std::to_string(static_cast<unsigned>(c.type));
}

// Writes the value into a document, prints it, parses the print and returns the
// document holding the element.
static void PrintAndReparse(const CArgument& value, TiXmlDocument& reparsed)
{
    // Printing and parsing again checks that the element survives real serialisation, including
    // escaping of '<' and '&' in text.
    TiXmlDocument document;
    // LinkEndChild hands the root to the document, which frees it.
    TiXmlElement* root = new TiXmlElement("root");
    document.LinkEndChild(root);
    value.WriteXml(root);
    TiXmlPrinter printer;
    document.Accept(&printer);
    reparsed.Parse(printer.CStr());
    // An ASSERT in a void helper returns from the helper only. The caller then finds no argument
    // element and fails on its own ASSERT.
    ASSERT_FALSE(reparsed.Error()) << printer.CStr();
}

static const TiXmlElement* ArgumentElement(const TiXmlDocument& document)
{
    // Returns null when the document has no root, and the callers assert on the result.
    const TiXmlElement* root = document.RootElement();
    return root ? root->FirstChildElement("argument") : nullptr;
}

TEST(ArgumentText, TableCoversEveryType)
{
    // Thirty rows cover types 0 to 29, with each row at the index equal to its type number.
    ASSERT_EQ(30u, sizeof(kTypeCases) / sizeof(kTypeCases[0]));
    for (unsigned i = 0; i < 30; ++i)
    {
        EXPECT_EQ(i, static_cast<unsigned>(kTypeCases[i].type));
    }
}

TEST(ArgumentText, TypeNamesBothWays)
{
    for (const TypeCase& c : kTypeCases)
    {
        EXPECT_EQ(c.name, CArgument::GetTypeName(c.type)) << Label(c);
        TArgumentType expected = c.type;
        // Types 17 to 21 share the empty name. The empty name reads back as 17, so the lookup for
        // all of them expects 17.
        if (c.type >= ARGUMENT_UNNAMED_17 && c.type <= ARGUMENT_UNNAMED_21)
        {
            expected = ARGUMENT_UNNAMED_17;
        }
        EXPECT_EQ(expected, CArgument::GetTypeFromName(c.name)) << Label(c);
    }
    // Type 30 has no name and gives the empty string.
    EXPECT_EQ("", CArgument::GetTypeName(static_cast<TArgumentType>(30)));
}

TEST(ArgumentText, TypeFromNameIgnoresCaseButNotBlanks)
{
    const struct
    {
        const char* text;
        TArgumentType type;
    } cases[] = {
        {"float", ARGUMENT_FLOAT},         {"FLOAT", ARGUMENT_FLOAT},
        {"midi address", ARGUMENT_MIDI_ADDRESS}, {"ipaddress", ARGUMENT_IP_ADDRESS},
        {"", ARGUMENT_UNNAMED_17},         {"Unknown", ARGUMENT_UNKNOWN},
        {"Nothing", ARGUMENT_UNKNOWN},     {" Float", ARGUMENT_UNKNOWN},
        {"Float ", ARGUMENT_UNKNOWN},      {"Floa", ARGUMENT_UNKNOWN},
    };
    // Matching ignores case but not surrounding spaces or partial names. Unmatched text gives
    // ARGUMENT_UNKNOWN, and the empty text gives type 17.
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.type, CArgument::GetTypeFromName(c.text)) << '"' << c.text << '"';
    }
}

TEST(ArgumentText, EachTypeConstructsGetsAndCopies)
{
    for (const TypeCase& c : kTypeCases)
    {
        // Checks the constructor of every row, then the copy constructor, then assignment.
        CArgument value = c.make();
        EXPECT_EQ(c.type, value.GetType()) << Label(c);
        CArgument copy(value);
        EXPECT_EQ(c.type, copy.GetType()) << Label(c);
        EXPECT_TRUE(SameMember(copy, value)) << Label(c);
        EXPECT_EQ(value.ToString(), copy.ToString()) << Label(c);
        // Starting the target as an unsigned makes the assignment replace a value of a different
        // type.
        CArgument assigned(3u);
        assigned = value;
        EXPECT_TRUE(SameMember(assigned, value)) << Label(c);
    }
}

TEST(ArgumentText, EachSetterSetsTypeAndMemberOnly)
{
    for (const TypeCase& c : kTypeCases)
    {
        if (!c.set)
        {
            continue;
        }
        // Starting as a string lets the check below see that setters of other types keep the
        // string.
        CArgument value("keep");
        c.set(value);
        EXPECT_EQ(c.type, value.GetType()) << Label(c);
        // Compares against a freshly made value of the same row, reading only the member for the
        // row's type.
        EXPECT_TRUE(SameMember(value, c.make())) << Label(c);
        if (c.type != ARGUMENT_STRING)
        {
            EXPECT_EQ("keep", value.GetString()) << Label(c);
        }
    }
}

TEST(ArgumentText, EachTypeHasItsDisplayAndStoredText)
{
    for (const TypeCase& c : kTypeCases)
    {
        CArgument value = c.make();
        EXPECT_EQ(c.display, value.ToDisplayString()) << Label(c);
        EXPECT_EQ(c.stored, value.ToString()) << Label(c);
    }
    // Type 30 gives empty text in both forms.
    EXPECT_EQ("", CArgument(static_cast<TArgumentType>(30)).ToString());
    EXPECT_EQ("", CArgument(static_cast<TArgumentType>(30)).ToDisplayString());
}

TEST(ArgumentText, StoredTextParsesBack)
{
    for (const TypeCase& c : kTypeCases)
    {
        CArgument original = c.make();
        // Reading starts from a type-only value whose members hold their initial content, so Parse
        // itself must fill the member.
        CArgument read(c.type);
        read.Parse(original.ToString());
        EXPECT_EQ(c.type, read.GetType()) << Label(c);
        EXPECT_EQ(c.stored, read.ToString()) << Label(c);
        // Rows not marked XML_VALUE have stored text that carries no member, so only the type and
        // the text are compared for them.
        if (c.xml == XML_VALUE)
        {
            EXPECT_TRUE(SameMember(read, original)) << Label(c);
        }
    }
}

TEST(ArgumentText, XmlRoundTripThroughAPrintedDocument)
{
    for (const TypeCase& c : kTypeCases)
    {
        CArgument original = c.make();
        TiXmlDocument document;
        PrintAndReparse(original, document);
        const TiXmlElement* element = ArgumentElement(document);
        ASSERT_NE(nullptr, element) << Label(c);
        ASSERT_NE(nullptr, element->Attribute("type")) << Label(c);
        // The type attribute holds the type name, so types 17 to 21 write an empty attribute.
        EXPECT_EQ(c.name, std::string(element->Attribute("type"))) << Label(c);

        CArgument read;
        switch (c.xml)
        {
        case XML_VALUE:
            read.ReadXml(element);
            EXPECT_EQ(c.type, read.GetType()) << Label(c);
            EXPECT_TRUE(SameMember(read, original)) << Label(c);
            break;
        case XML_TYPE_ONLY:
            read.ReadXml(element);
            EXPECT_EQ(c.type, read.GetType()) << Label(c);
            // The member read back must equal that of a type-only value, which shows that the
            // element carried nothing.
            EXPECT_TRUE(SameMember(read, CArgument(c.type))) << Label(c) << ": member carried";
            break;
        case XML_THROWS:
            // Types 18 to 21 write an empty name and no text. Reading them gives type 17, whose
            // empty text fails the unsigned conversion. The read value's type stays unknown.
            EXPECT_THROW(read.ReadXml(element), boost::bad_lexical_cast) << Label(c);
            EXPECT_EQ(ARGUMENT_UNKNOWN, read.GetType()) << Label(c);
            break;
        }
    }
}

// ---------------------------------------------------------------------------
// Per-type details

TEST(ArgumentText, FloatTexts)
{
    // The display multiplies by 100 and appends '%'. The stored text keeps four decimals, so
    // 0.123456 rounds to 0.1235.
    EXPECT_EQ("50%", CArgument(0.5f).ToDisplayString());
    EXPECT_EQ("0.5000", CArgument(0.5f).ToString());
    // The display does not clamp: -1.25 gives -125%.
    EXPECT_EQ("-125%", CArgument(-1.25f).ToDisplayString());
    EXPECT_EQ("0.1235", CArgument(0.123456f).ToString());
}

TEST(ArgumentText, BoolParseAcceptsOnlyOnInAnyCase)
{
    const struct
    {
        const char* text;
        bool value;
    } cases[] = {{"on", true}, {"ON", true}, {"oN", true}, {"Off", false}, {"", false},
                 {"true", false}, {"on ", false}, {"1", false}};
    // Only "on", in any case, gives true. Every other text gives false without throwing, including
    // "true", "1" and "on " with a trailing space.
    for (const auto& c : cases)
    {
        // Starting from the opposite value shows that Parse writes the bool every time.
        CArgument value(!c.value);
        value.Parse(c.text);
        EXPECT_EQ(c.value, value.GetBool()) << '"' << c.text << '"';
        EXPECT_EQ(ARGUMENT_BOOL, value.GetType());
    }
}

TEST(ArgumentText, NamedEnumerationsParseByName)
{
    CArgument state(TPlayState::Playing);
    state.Parse("paused");
    EXPECT_EQ(TPlayState::Paused, state.GetPlayState());
    // A near name such as "Pause" gives Unknown; Paused is not kept.
    state.Parse("Pause");
    EXPECT_EQ(TPlayState::Unknown, state.GetPlayState());

    CArgument command(TPlaybackCommand::Start);
    command.Parse("go-release");
    EXPECT_EQ(TPlaybackCommand::GoRelease, command.GetCommand());
    command.Parse("nothing");
    EXPECT_EQ(TPlaybackCommand::Unknown, command.GetCommand());
}

TEST(ArgumentText, ColourListStopsAtTheFirstEmptySlot)
{
    CArgument value(SlotOne());
    EXPECT_EQ("0x123456", value.ToString());
    value.AddColour(SlotTwo());
    value.AddColour(CColour8(0, 0xFF, 0, 255).ToColour16());
    value.AddColour(CColour8(0, 0, 0xFF, 255).ToColour16());
    EXPECT_EQ("0x123456 0xFF0000 0x00FF00 0x0000FF", value.ToString());
    // The display shows slot 0 only.
    EXPECT_EQ("0x123456", value.ToDisplayString());

    // Slot 1 is written even when it is all-zero.
    CArgument empty(ARGUMENT_COLOUR);
    EXPECT_EQ("0x000000", empty.ToString());
}

TEST(ArgumentText, ColourParseSetsThePiecesGivenAndKeepsTheRest)
{
    CArgument value(ARGUMENT_COLOUR);
    value.AddColour(CColour8(1, 1, 1, 255).ToColour16());
    value.AddColour(CColour8(2, 2, 2, 255).ToColour16());
    value.AddColour(CColour8(3, 3, 3, 255).ToColour16());
    value.AddColour(CColour8(4, 4, 4, 255).ToColour16());
    // The two pieces replace slots 0 and 1, and slots 2 and 3 keep their earlier colours.
    value.Parse("0x123456 0xFF0000");
    EXPECT_TRUE(value.GetColour(0) == SlotOne());
    EXPECT_TRUE(value.GetColour(1) == SlotTwo());
    EXPECT_TRUE(value.GetColour(2) == CColour8(3, 3, 3, 255).ToColour16());
    EXPECT_TRUE(value.GetColour(3) == CColour8(4, 4, 4, 255).ToColour16());

    // All four pieces are read; a fifth is ignored; a bad piece leaves its slot.
    value.Parse("0x010101 nonsense 0x030303 0x040404 0x050505");
    EXPECT_TRUE(value.GetColour(0) == CColour8(1, 1, 1, 255).ToColour16());
    EXPECT_TRUE(value.GetColour(1) == SlotTwo());
    // Slot 1 is still red from the earlier parse, and the stored text lists all four filled slots.
    EXPECT_EQ("0x010101 0xFF0000 0x030303 0x040404", value.ToString());
}

TEST(ArgumentText, CoordinateParseNeedsTwoNumbers)
{
    const struct
    {
        const char* text;
        float x;
        float y;
    } cases[] = {
        {"0.5 -0.25", 0.5f, -0.25f},
        {"2 -3", 1.0f, -1.0f},               // clamped
        {"0.5 0.25 trailing", 0.5f, 0.25f},  // begins with two numbers
        {"", 0.1f, 0.2f},                    // unchanged from here on
        {"0.5", 0.1f, 0.2f},
        {"x y", 0.1f, 0.2f},
        {"0.5 y", 0.1f, 0.2f},
    };
    for (const auto& c : cases)
    {
        // Each case starts at (0.1, 0.2), so a text that is ignored leaves exactly that
        // coordinate. Values beyond the range are clamped, so 2 and -3 become 1 and -1.
        CArgument value(CCoordinate(0.1f, 0.2f));
        value.Parse(c.text);
        EXPECT_EQ(c.x, value.GetCoordinate().GetX()) << '"' << c.text << '"';
        EXPECT_EQ(c.y, value.GetCoordinate().GetY()) << '"' << c.text << '"';
    }
}

TEST(ArgumentText, IpAddressParse)
{
    CArgument value(ARGUMENT_IP_ADDRESS);
    value.Parse("192.168.1.10:5000");
    EXPECT_TRUE(value.GetIpAddress() == CIpAddress(192, 168, 1, 10, 5000));
    // GetByte(3) holds the first number of the text.
    EXPECT_EQ(192u, value.GetIpAddress().GetByte(3));
    value.Parse("192.168.1.10");
    // Without ":" the port becomes 0.
    EXPECT_TRUE(value.GetIpAddress() == CIpAddress(192, 168, 1, 10, 0));
    value.Parse("10.1");
    // Missing pieces become 0 rather than failing.
    EXPECT_TRUE(value.GetIpAddress() == CIpAddress(10, 1, 0, 0, 0));
}

TEST(ArgumentText, DmxAddressParse)
{
    const struct
    {
        const char* text;
        unsigned universe;
        unsigned channel;
    } cases[] = {
        {"1:5", 0, 5},
        {"0:5", 255, 5},
        {"256.512", 255, 512},
        {"3", 2, 77},            // one piece keeps the channel
        {"2:70000", 1, 4464},    // low 16 bits
        {"1:2:3:4:5:x", 0, 2},   // text after the fifth piece is ignored
    };
    for (const auto& c : cases)
    {
        TDmxAddress start;
        start.universe = 9;
        start.channel = 77;
        CArgument value(start);
        // The universe text is one-based, so 1 gives 0, while 0 and 256 both give 255. A '.'
        // separates pieces like ':'. Channel 70000 keeps its low 16 bits: 70000 - 65536 = 4464.
        value.Parse(c.text);
        EXPECT_EQ(c.universe, value.GetDmxAddress().universe) << c.text;
        EXPECT_EQ(c.channel, value.GetDmxAddress().channel) << c.text;
    }
    TDmxAddress initial;
    // The initial address, universe 0 and channel 1, displays as "1:1".
    EXPECT_EQ("1:1", CArgument(initial).ToDisplayString());
}

TEST(ArgumentText, VersionParse)
{
    CArgument value(CVersion(9, 9, 9));
    // "01" reads as 1, and ToString writes the middle number back with two digits.
    value.Parse("1.01.3");
    EXPECT_TRUE(value.GetVersion() == CVersion(1, 1, 3));
    // Empty text resets the version to 0.0.0 instead of throwing, unlike "1..3" in the failure
    // table.
    value.Parse("");
    EXPECT_TRUE(value.GetVersion() == CVersion(0, 0, 0));
}

TEST(ArgumentText, TypesWithoutTextIgnoreParse)
{
    const TArgumentType types[] = {ARGUMENT_UNNAMED_18, ARGUMENT_UNNAMED_21, ARGUMENT_RANGE, ARGUMENT_ID,
                                   ARGUMENT_MAC_ADDRESS, ARGUMENT_UNKNOWN, static_cast<TArgumentType>(30)};
    for (TArgumentType type : types)
    {
        // The MAC address, the unsigned 5 and the type are all set first, so an ignored Parse
        // shows up as all three unchanged.
        CArgument value(CMacAddress(1, 2, 3, 4, 5, 6));
        value.SetUnsigned(5);
        value.SetType(type);
        value.Parse("12");
        EXPECT_EQ(type, value.GetType());
        EXPECT_EQ(5u, value.GetUnsigned());
        EXPECT_TRUE(value.GetMacAddress() == CMacAddress(1, 2, 3, 4, 5, 6));
    }
}

TEST(ArgumentText, ShapeDisplaysItsFieldsNotAnUnsetMember)
{
    CArgument value(7u);
    // Assigning a shape source keeps the target's unsigned 7 and brings the shape.
    value = CArgument(SampleShape());
    // SetUnsigned switches the type to unsigned. SetType then restores shape, so the display must
    // read the shape fields and not the unsigned member.
    value.SetUnsigned(7);
    value.SetType(ARGUMENT_SHAPE);
    EXPECT_EQ(SampleShape().ToString(), value.ToDisplayString());
    EXPECT_EQ(CShape().ToString(), CArgument(CShape()).ToDisplayString());
}

// ---------------------------------------------------------------------------
// Failures leave the value untouched

struct FailureCase
{
    const char* label;
    CArgument (*make)();
    const char* text;
};

// For its row's type, each text makes Parse throw boost::bad_lexical_cast.
static const FailureCase kFailureCases[] = {
    {"float word", [] { return CArgument(0.5f); }, "abc"},
    {"float blank", [] { return CArgument(0.5f); }, " 1"},
    {"unsigned empty", [] { return CArgument(7u); }, ""},
    {"unsigned trailing", [] { return CArgument(7u); }, "12x"},
    {"cue condition", [] { return CArgument(TCueCondition::Wait); }, "Follow"},
    {"type 17", [] { return CArgument(static_cast<TUnnamed17>(9)); }, "-"},
    {"ip empty piece", [] { return CArgument(CIpAddress(10, 0, 0, 1, 80)); }, "10..1"},
    {"ip empty", [] { return CArgument(CIpAddress(10, 0, 0, 1, 80)); }, ""},
    {"ip late piece", [] { return CArgument(CIpAddress(10, 0, 0, 1, 80)); }, "1.2.3.4:x"},
    {"dmx channel", [] { return CArgument(SampleDmx()); }, "1:x"},
    {"dmx dropped piece", [] { return CArgument(SampleDmx()); }, "1:5:x"},
    {"version", [] { return CArgument(CVersion(1, 1, 3)); }, "1..3"},
    {"version build", [] { return CArgument(CVersion(1, 1, 3)); }, "1.2.3.4"},
};

TEST(ArgumentText, FailedParseLeavesTheValueAsItWas)
{
    for (const FailureCase& c : kFailureCases)
    {
        CArgument value = c.make();
        // A second value built the same way serves as the reference, because the first one is the
        // one being parsed.
        CArgument before = c.make();
        EXPECT_THROW(value.Parse(c.text), boost::bad_lexical_cast) << c.label;
        EXPECT_EQ(before.GetType(), value.GetType()) << c.label;
        EXPECT_TRUE(SameMember(value, before)) << c.label;
        // Type, member and stored text must all match the reference after the throw.
        EXPECT_EQ(before.ToString(), value.ToString()) << c.label;
    }
}

TEST(ArgumentText, ShapeTextThatDoesNotReadLeavesTheShape)
{
    // A field that is not a number, or a blank before a number, leaves the shape whole without
    // throwing, unlike the number types.
    const char* texts[] = {"2|fast|0.5", "x", "1|0.5|0.5|0.5| 0"};
    for (const char* text : texts)
    {
        CArgument value(SampleShape());
        EXPECT_NO_THROW(value.Parse(text)) << text;
        EXPECT_TRUE(value.GetShape() == SampleShape()) << text;
    }
    // A shorter text starts from the default shape.
    CArgument value(SampleShape());
    // Fields not given come from a default shape, so the stored text ends in 0.5, 0.5 and 0
    // instead of the sample's values.
    value.Parse("3|0.25");
    EXPECT_EQ("3|0.25|0.5|0.5|0", value.ToString());
}

TEST(ArgumentText, ShortOrMalformedDigestLeavesTheDigest)
{
    // Empty, short, non-hex and space-broken texts keep the digest and do not throw.
    const char* texts[] = {"", "0000000A0000", "00000001000000020000000300000004000000GG",
                           "0000000100000002 000000300000004000000FF"};
    for (const char* text : texts)
    {
        CArgument value(SampleDigest());
        EXPECT_NO_THROW(value.Parse(text)) << text;
        EXPECT_TRUE(value.GetDigest() == SampleDigest()) << text;
    }
    CArgument value(SampleDigest());
    // Lower-case hex is accepted and printed in upper case. Characters after the fortieth are
    // ignored.
    value.Parse("ffffffff000000020000000300000004000000ffEXTRA");
    EXPECT_EQ("FFFFFFFF000000020000000300000004000000FF", value.ToString());
}

// Builds an argument element on the stack. A null text leaves the element without a text child.
static void ReadElement(CArgument& value, const char* type, const char* text)
{
    TiXmlElement element("argument");
    element.SetAttribute("type", type);
    if (text)
    {
        // After LinkEndChild the element owns the text node and frees it when it goes out of
        // scope.
        element.LinkEndChild(new TiXmlText(text));
    }
    value.ReadXml(&element);
}

TEST(ArgumentText, FailedReadXmlLeavesTypeAndValue)
{
    CArgument value(MakeDate(2011, 12, 5));
    CIpAddress ip(10, 0, 0, 1, 80);
    CArgument holder(ip);
    // Assigning an ip source copies the ip member into value.
    value = holder;
    // SetDate restores the date type, so value has a date type and an ip member to check after
    // each failed read.
    value.SetDate(MakeDate(2011, 12, 5));

    // The conversion throws, and the type stays date while the ip member keeps its address.
    EXPECT_THROW(ReadElement(value, "IpAddress", "10..1"), boost::bad_lexical_cast);
    EXPECT_EQ(ARGUMENT_DATE, value.GetType());
    EXPECT_TRUE(value.GetIpAddress() == ip);

    // An empty type name reads as type 17, and the missing text fails the unsigned conversion.
    EXPECT_THROW(ReadElement(value, "", nullptr), boost::bad_lexical_cast);
    EXPECT_EQ(ARGUMENT_DATE, value.GetType());

    EXPECT_THROW(ReadElement(value, "Float", "half"), boost::bad_lexical_cast);
    EXPECT_EQ(ARGUMENT_DATE, value.GetType());
    // The date member is untouched after the failed float read.
    EXPECT_TRUE(value.GetDate() == MakeDate(2011, 12, 5));
}

TEST(ArgumentText, FailedShapeElementLeavesTheShape)
{
    CArgument value(SampleShape());
    // The date type over a shape member lets the check see that neither the type nor the shape
    // changed.
    value.SetType(ARGUMENT_DATE);
    TiXmlElement element("argument");
    element.SetAttribute("type", "Shape");
    TiXmlElement* speed = new TiXmlElement("speed");
    speed->LinkEndChild(new TiXmlText("0.5"));
    element.LinkEndChild(speed);
    TiXmlElement* size = new TiXmlElement("size_x");
    size->LinkEndChild(new TiXmlText("wide"));
    element.LinkEndChild(size);
    // The speed child reads, but size_x does not. After the throw the whole shape is kept, so
    // speed does not become 0.5.
    EXPECT_THROW(value.ReadXml(&element), boost::bad_lexical_cast);
    EXPECT_EQ(ARGUMENT_DATE, value.GetType());
    EXPECT_TRUE(value.GetShape() == SampleShape());
}

// ---------------------------------------------------------------------------
// XML details

TEST(ArgumentText, ReadXmlIgnoresWhatItCannotUse)
{
    CArgument value(7u);

    // A null node, the Unknown type, an unrecognised name, a text node and an element without a
    // type attribute are all ignored without throwing.
    value.ReadXml(nullptr);
    ReadElement(value, "Unknown", "5");
    ReadElement(value, "no such type", "5");
    TiXmlText text("5");
    value.ReadXml(&text);
    TiXmlElement noType("argument");
    noType.LinkEndChild(new TiXmlText("5"));
    value.ReadXml(&noType);

    EXPECT_EQ(ARGUMENT_UNSIGNED, value.GetType());
    EXPECT_EQ(7u, value.GetUnsigned());
}

TEST(ArgumentText, ReadXmlWithEmptyTypeNameReadsAnUnsignedType17)
{
    CArgument value("text");
    // Type 17 reads its text into the unsigned member, here 12.
    ReadElement(value, "", "12");
    EXPECT_EQ(ARGUMENT_UNNAMED_17, value.GetType());
    EXPECT_EQ(12u, value.GetUnsigned());
}

TEST(ArgumentText, ReadXmlTypeNameIgnoresCase)
{
    CArgument value;
    // The type name matches ignoring case, and the text "on" gives true.
    ReadElement(value, "BOOL", "on");
    EXPECT_EQ(ARGUMENT_BOOL, value.GetType());
    EXPECT_TRUE(value.GetBool());
}

TEST(ArgumentText, WriteXmlShapeWritesChildElementsAndNoText)
{
    TiXmlElement parent("root");
    // A shape writes its fields as child elements and no text of its own. The algorithm child
    // holds a name rather than the number.
    CArgument(SampleShape()).WriteXml(&parent);
    const TiXmlElement* element = parent.FirstChildElement("argument");
    ASSERT_NE(nullptr, element);
    EXPECT_EQ(nullptr, element->GetText());
    ASSERT_NE(nullptr, element->FirstChildElement("algorithm"));
    EXPECT_STREQ("Square", element->FirstChildElement("algorithm")->GetText());
    EXPECT_NE(nullptr, element->FirstChildElement("offset"));
}

TEST(ArgumentText, WriteXmlAppendsAsLastChild)
{
    TiXmlElement parent("root");
    parent.LinkEndChild(new TiXmlElement("first"));
    // Appends after the existing children, with the type name as an attribute and the stored text
    // as the element's text.
    CArgument(7u).WriteXml(&parent);
    ASSERT_NE(nullptr, parent.LastChild());
    EXPECT_STREQ("argument", parent.LastChild()->Value());
    EXPECT_STREQ("Unsigned", parent.LastChild()->ToElement()->Attribute("type"));
    EXPECT_STREQ("7", parent.LastChild()->ToElement()->GetText());

    CArgument(7u).WriteXml(nullptr); // nothing to write into, nothing happens
}

TEST(ArgumentText, EmptyStringRoundTripsThroughXml)
{
    TiXmlDocument document;
    // An empty string has empty stored text. Reading the printed element back must still give the
    // string type with an empty string.
    PrintAndReparse(CArgument(""), document);
    const TiXmlElement* element = ArgumentElement(document);
    ASSERT_NE(nullptr, element);
    CArgument read(5u);
    read.ReadXml(element);
    EXPECT_EQ(ARGUMENT_STRING, read.GetType());
    EXPECT_EQ("", read.GetString());
}
