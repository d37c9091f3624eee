// A MIDI channel message to match: message type, channel (-1 for any) and first data byte.
#include "shared/values/MidiAddress.h"

#include "shared/values/NumberText.h"

#include <cctype>
#include <cstdio>

// The position of the first hyphen from start on that separates pieces, or npos.
static std::string::size_type FindSeparator(const std::string& text, std::string::size_type start)
{
    for (std::string::size_type i = text.find('-', start); i != std::string::npos; i = text.find('-', i + 1))
    {
        const bool sign = i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]));
        if (!sign)
        {
            return i;
        }
    }
    return std::string::npos;
}

// The text after the keyword at the start of the piece (white space before it skipped when
// asked), or false when the piece does not start with it.
static bool AfterKeyword(const std::string& piece, const char* keyword, bool skipSpace, std::string& rest)
{
    std::string::size_type start = 0;
    if (skipSpace)
    {
        while (start < piece.size() && std::isspace(static_cast<unsigned char>(piece[start])))
        {
            ++start;
        }
    }
    const std::string word = keyword;
    if (piece.compare(start, word.size(), word) != 0)
    {
        return false;
    }
    rest = piece.substr(start + word.size());
    return true;
}

CMidiAddress::CMidiAddress()
    : mMessageType(TMidiMessage::NoteOn), mChannel(0), mIndex(0)
{
}

void CMidiAddress::SetFromWord(std::uint32_t word)
{
    mMessageType = static_cast<TMidiMessage>((word >> 12) & 0xF);
    mChannel = static_cast<int>((word >> 8) & 0xF);
    mIndex = static_cast<std::uint8_t>(word & 0xFF);
}

bool CMidiAddress::operator==(const CMidiAddress& other) const
{
    if (mChannel != kAnyChannel && other.mChannel != kAnyChannel && mChannel != other.mChannel)
    {
        return false;
    }
    return mMessageType == other.mMessageType && mIndex == other.mIndex;
}

bool CMidiAddress::operator!=(const CMidiAddress& other) const
{
    return !(*this == other);
}

bool CMidiAddress::operator<(const CMidiAddress& other) const
{
    return mChannel < other.mChannel;
}

bool CMidiAddress::operator>(const CMidiAddress& other) const
{
    return mChannel > other.mChannel;
}

std::string CMidiAddress::ToString() const
{
    char text[80];
    std::snprintf(text, sizeof(text), "Channel %i - Message %u - Index %u", mChannel,
        static_cast<unsigned>(mMessageType), static_cast<unsigned>(mIndex));
    return text;
}

std::string CMidiAddress::GetDescription() const
{
    char text[32];
    std::snprintf(text, sizeof(text), " - Index %u", static_cast<unsigned>(mIndex));
    return GetMidiMessageName(mMessageType) + text;
}

void CMidiAddress::FromString(const std::string& text)
{
    const std::string::size_type first = FindSeparator(text, 0);
    const std::string messagePiece = first == std::string::npos ? text : text.substr(first + 1);
    const std::string::size_type second = FindSeparator(messagePiece, 0);
    const std::string indexPiece = second == std::string::npos ? messagePiece : messagePiece.substr(second + 1);

    std::string rest;
    int channel = kAnyChannel;
    if (!((AfterKeyword(text, "Channel", false, rest) || AfterKeyword(text, "channel", false, rest))
            && ReadIntPrefix(rest, 0, channel)))
    {
        channel = kAnyChannel;
    }
    mChannel = channel;

    unsigned type = 0;
    const bool typeRead = AfterKeyword(messagePiece, "Message", true, rest) && ReadUnsignedPrefix(rest, type);
    mMessageType = typeRead ? static_cast<TMidiMessage>(type) : TMidiMessage::NoteOff;

    unsigned index = 0;
    const bool indexRead = AfterKeyword(indexPiece, "Index", true, rest) && ReadUnsignedPrefix(rest, index);
    mIndex = static_cast<std::uint8_t>(indexRead ? index & 0xFF : 0);
}
