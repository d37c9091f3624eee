// MIDI addresses: decoding a message word, matching with any channel, and the text form.
#include "shared/values/MidiAddress.h"

#include <gtest/gtest.h>

// Builds an address through the three setters. A channel of -1 stands for any channel.
static CMidiAddress MakeAddress(TMidiMessage type, int channel, std::uint8_t index)
{
    CMidiAddress address;
    address.SetMessageType(type);
    address.SetChannel(channel);
    address.SetIndex(index);
    return address;
}

static void ExpectMidiFields(const CMidiAddress& address, TMidiMessage type, int channel, int index)
{
    EXPECT_EQ(type, address.GetMessageType());
    EXPECT_EQ(channel, address.GetChannel());
    EXPECT_EQ(index, address.GetIndex());
}

TEST(MidiAddress, Defaults)
{
    // A default address is NoteOn on channel 0 with index 0.
    ExpectMidiFields(CMidiAddress(), TMidiMessage::NoteOn, 0, 0);
}

TEST(MidiAddress, FromWord)
{
    struct Case { std::uint32_t word; TMidiMessage type; int channel, index; };
    // The word is read as: bits 12 to 15 give the message type, bits 8 to 11 the channel, and the
    // low byte the index. 0x903C gives type 9 (NoteOn), channel 0, index 0x3C = 60. 0xFFFFE0FF
    // gives type 14 (PitchWheel), channel 0, index 255, and the bits above 15 are ignored.
    const Case cases[] = {
        { 0x903C, TMidiMessage::NoteOn, 0, 60 },
        { 0x1B507, TMidiMessage::ControlChange, 5, 7 },     // bit 16 ignored
        { 0x8F7F, TMidiMessage::NoteOff, 15, 127 },
        { 0xFFFFE0FF, TMidiMessage::PitchWheel, 0, 255 },
    };
    for (const Case& c : cases)
    {
        CMidiAddress address;
        address.SetFromWord(c.word);
        ExpectMidiFields(address, c.type, c.channel, c.index);
    }
}

TEST(MidiAddress, AnyChannelMatchesEveryChannel)
{
    struct Case { CMidiAddress left, right; bool equal; };
    // A channel of -1 on either side matches any channel. The message type and the index must
    // still match, and two different concrete channels do not match.
    const Case cases[] = {
        { MakeAddress(TMidiMessage::NoteOn, -1, 60), MakeAddress(TMidiMessage::NoteOn, 3, 60), true },
        { MakeAddress(TMidiMessage::NoteOn, 3, 60), MakeAddress(TMidiMessage::NoteOn, -1, 60), true },
        { MakeAddress(TMidiMessage::NoteOn, 3, 60), MakeAddress(TMidiMessage::NoteOn, 3, 60), true },
        { MakeAddress(TMidiMessage::NoteOn, 2, 60), MakeAddress(TMidiMessage::NoteOn, 3, 60), false },
        { MakeAddress(TMidiMessage::NoteOn, -1, 60), MakeAddress(TMidiMessage::NoteOff, 3, 60), false },
        { MakeAddress(TMidiMessage::NoteOn, -1, 60), MakeAddress(TMidiMessage::NoteOn, -1, 61), false },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.equal, c.left == c.right) << c.left.ToString() << " / " << c.right.ToString();
        EXPECT_EQ(!c.equal, c.left != c.right) << c.left.ToString() << " / " << c.right.ToString();
    }
}

TEST(MidiAddress, OrderByChannelOnly)
{
    // < and > look only at the channel. Channel 1 sorts below channel 2 whatever the type and
    // index, and -1 sorts below 1.
    const CMidiAddress low = MakeAddress(TMidiMessage::PitchWheel, 1, 127);
    const CMidiAddress high = MakeAddress(TMidiMessage::NoteOff, 2, 0);
    EXPECT_TRUE(low < high);
    EXPECT_TRUE(high > low);
    // Same channel with a different type and index is not "less".
    EXPECT_FALSE(low < MakeAddress(TMidiMessage::NoteOff, 1, 0));
    EXPECT_TRUE(MakeAddress(TMidiMessage::NoteOn, -1, 0) < low);
}

TEST(MidiAddress, TextRoundTrip)
{
    struct Case { CMidiAddress address; const char* text; const char* description; };
    // ToString writes the channel, the numeric message type and the index. GetDescription names
    // the type, and type 3 is named "Unknown". FromString must restore all three fields, starting
    // from AfterTouch, channel 9, index 9.
    const Case cases[] = {
        { CMidiAddress(), "Channel 0 - Message 9 - Index 0", "Note On - Index 0" },
        { MakeAddress(TMidiMessage::ControlChange, 15, 127), "Channel 15 - Message 11 - Index 127", "Control Change - Index 127" },
        { MakeAddress(TMidiMessage::NoteOff, -1, 60), "Channel -1 - Message 8 - Index 60", "Note Off - Index 60" },
        { MakeAddress(TMidiMessage::PitchWheel, -1, 255), "Channel -1 - Message 14 - Index 255", "Pitch Wheel - Index 255" },
        { MakeAddress(static_cast<TMidiMessage>(3), 4, 5), "Channel 4 - Message 3 - Index 5", "Unknown - Index 5" },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.text, c.address.ToString());
        EXPECT_EQ(c.description, c.address.GetDescription());
        CMidiAddress read = MakeAddress(TMidiMessage::AfterTouch, 9, 9);
        read.FromString(c.text);
        ExpectMidiFields(read, c.address.GetMessageType(), c.address.GetChannel(), c.address.GetIndex());
    }
}

TEST(MidiAddress, FromStringFallsBackPieceByPiece)
{
    struct Case { const char* text; TMidiMessage type; int channel, index; };
    // Traced rows: text with no recognised piece gives NoteOff, channel -1, index 0, not the
    // starting values. "channel 0x0A" reads hex 10, and index 300 keeps its low byte, 44. "010"
    // reads as octal, giving 8. "CHANNEL" in capitals is not recognised, so the channel stays -1
    // while type and index are read. "Note 12" is not recognised, so the type stays NoteOff. Extra
    // blanks around the pieces are accepted.
    const Case cases[] = {
        { "nothing here", TMidiMessage::NoteOff, -1, 0 },
        { "", TMidiMessage::NoteOff, -1, 0 },
        { "channel 0x0A - Message 11 - Index 300", TMidiMessage::ControlChange, 10, 44 },
        { "Channel 010 - Message 9", TMidiMessage::NoteOn, 8, 0 },
        { "Channel 3", TMidiMessage::NoteOff, 3, 0 },
        { "CHANNEL 3 - Message 12 - Index 1", TMidiMessage::ProgramChange, -1, 1 },
        { "Channel 3 - Note 12 - Index 1", TMidiMessage::NoteOff, 3, 1 },
        { "Channel 3 -   Message   10   -    Index    2", TMidiMessage::AfterTouch, 3, 2 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        CMidiAddress read = MakeAddress(TMidiMessage::AfterTouch, 9, 9);
        read.FromString(c.text);
        ExpectMidiFields(read, c.type, c.channel, c.index);
    }
}
