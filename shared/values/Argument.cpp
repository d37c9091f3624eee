// Typed value: construction, setters, getters, text forms and XML element.
#include "shared/values/Argument.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <typeinfo>
#include <utility>

#include <boost/lexical_cast.hpp>
#include <tinyxml.h>

// The colour list has four slots; an all-zero colour marks its end, so at most four colours are
// stored and none can be all zero.
static const unsigned kColourSlots = 4;

// A colour whose five channels are 0: the end marker of the colour list.
static CColour16 AllZeroColour()
{
    return CColour16(CColour8(0, 0, 0, 0));
}

static bool IsAllZero(const CColour16& colour)
{
    return colour == AllZeroColour();
}

static std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

static std::string Format(const char* format, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, format);
    // vsnprintf returns the length the full text needs, not counting the terminator, even when the
    // buffer truncated it; a negative result means a formatting error.
    int length = std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    if (length < 0)
    {
        return std::string();
    }
    if (static_cast<size_t>(length) < sizeof(buffer))
    {
        return std::string(buffer, static_cast<size_t>(length));
    }
    // Too long for the buffer (a float of huge magnitude): format again at full size.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    // The va_list was used up by the first vsnprintf, so it must be started again before the
    // second pass.
    va_start(args, format);
    std::vsnprintf(&text[0], text.size(), format, args);
    va_end(args);
    // The string was sized one larger to hold vsnprintf's terminator; resize drops that byte.
    text.resize(static_cast<size_t>(length));
    return text;
}

static bool EqualsIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
    {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i)
    {
        // Each char is cast to unsigned char first, because toupper on a negative char value is
        // undefined.
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
        {
            return false;
        }
    }
    return true;
}

// Splits off the text before the first "." or ":"; the rest follows the separator.
// Returns false when the text holds no separator (the whole text is the piece).
static bool SplitAtSeparator(const std::string& text, std::string& piece, std::string& rest)
{
    // ParseAs passes the same string as text and rest. Each branch reads piece from text before
    // writing rest, so the text is copied before it is overwritten.
    size_t at = text.find_first_of(".:");
    if (at == std::string::npos)
    {
        piece = text;
        rest.clear();
        return false;
    }
    piece = text.substr(0, at);
    rest = text.substr(at + 1);
    return true;
}

// ---------------------------------------------------------------------------
// Construction

CArgument::CArgument()
    : mType(ARGUMENT_UNKNOWN),
      mCommand(TPlaybackCommand::Unknown),
      mPlayState(TPlayState::Unknown),
      mCoordinate(0.0f, 0.0f),
      mFloat(0.0f),
      mExtraFloat1(0.0f),
      mExtraFloat2(1.0f),
      mExtraFloat3(0.5f),
      mUnsigned(0),
      mBool(false)
{
    // Clear sets the defaults again; members it does not touch keep their member initialisers or
    // their own default constructors.
    Clear();
}

CArgument::CArgument(TArgumentType type)
    : CArgument()
{
    // Only the type is set; the value members keep the cleared defaults.
    mType = type;
}

// Delegating first initialises every member, which matters because operator= copies only the
// members the other's type uses.
CArgument::CArgument(const CArgument& other)
    : CArgument()
{
    *this = other;
}

CArgument::CArgument(std::uint32_t value) : CArgument() { Hold(ARGUMENT_UNSIGNED, mUnsigned, value); }
CArgument::CArgument(float value) : CArgument() { Hold(ARGUMENT_FLOAT, mFloat, value); }
CArgument::CArgument(const std::string& value) : CArgument() { Hold(ARGUMENT_STRING, mString, value); }
CArgument::CArgument(const char* value) : CArgument()
{
    // A null pointer gives an empty string.
    Hold(ARGUMENT_STRING, mString, std::string(value ? value : ""));
}
CArgument::CArgument(const CDate& value) : CArgument() { Hold(ARGUMENT_DATE, mDate, value); }
CArgument::CArgument(const CTime& value) : CArgument() { Hold(ARGUMENT_TIME, mTime, value); }
CArgument::CArgument(const CCoordinate& value) : CArgument() { Hold(ARGUMENT_COORDINATE, mCoordinate, value); }
CArgument::CArgument(const CColour8& value) : CArgument() { Hold(ARGUMENT_COLOUR, mColours[0], CColour16(value)); }
CArgument::CArgument(const CColour16& value) : CArgument() { Hold(ARGUMENT_COLOUR, mColours[0], value); }
CArgument::CArgument(const CFrame& value) : CArgument() { Hold(ARGUMENT_FRAME, mFrame, value); }
CArgument::CArgument(const CShape& value) : CArgument() { Hold(ARGUMENT_SHAPE, mShape, value); }
CArgument::CArgument(TPlaybackCommand value) : CArgument() { Hold(ARGUMENT_COMMAND, mCommand, value); }
CArgument::CArgument(TPlayState value) : CArgument() { Hold(ARGUMENT_PLAY_STATE, mPlayState, value); }
CArgument::CArgument(TCueCondition value) : CArgument()
{
    // Cue condition, cue state, fixture class, playback function and unnamed-17 values all live in
    // mUnsigned; HeldAs treats them as unsigned for text.
    Hold(ARGUMENT_CUE_CONDITION, mUnsigned, std::uint32_t(value));
}
CArgument::CArgument(TCueState value) : CArgument() { Hold(ARGUMENT_CUE_STATE, mUnsigned, std::uint32_t(value)); }
CArgument::CArgument(TFixtureClass value) : CArgument()
{
    Hold(ARGUMENT_FIXTURE_CLASS, mUnsigned, std::uint32_t(value));
}
CArgument::CArgument(TPlaybackFunction value) : CArgument()
{
    Hold(ARGUMENT_PLAYBACK_FUNCTION, mUnsigned, std::uint32_t(value));
}
CArgument::CArgument(TUnnamed17 value) : CArgument()
{
    Hold(ARGUMENT_UNNAMED_17, mUnsigned, std::uint32_t(value));
}
CArgument::CArgument(bool value) : CArgument() { Hold(ARGUMENT_BOOL, mBool, value); }
CArgument::CArgument(const CMidiAddress& value) : CArgument() { Hold(ARGUMENT_MIDI_ADDRESS, mMidiAddress, value); }
CArgument::CArgument(const CIpAddress& value) : CArgument() { Hold(ARGUMENT_IP_ADDRESS, mIpAddress, value); }
CArgument::CArgument(const CVersion& value) : CArgument() { Hold(ARGUMENT_VERSION, mVersion, value); }
CArgument::CArgument(const CDigest& value) : CArgument() { Hold(ARGUMENT_DIGEST, mDigest, value); }
CArgument::CArgument(const TDmxAddress& value) : CArgument() { Hold(ARGUMENT_DMX_ADDRESS, mDmxAddress, value); }
CArgument::CArgument(const CRange& value) : CArgument() { Hold(ARGUMENT_RANGE, mRange, value); }
CArgument::CArgument(const CMacAddress& value) : CArgument() { Hold(ARGUMENT_MAC_ADDRESS, mMacAddress, value); }

// ---------------------------------------------------------------------------
// Assignment and clearing

CArgument& CArgument::operator=(const CArgument& other)
{
    // A string copies only mString, and a colour copies only the four slots. Any other type copies
    // every plain member but leaves mString and the colours as they were in this object.
    mType = other.mType;
    if (mType == ARGUMENT_STRING)
    {
        mString = other.mString;
    }
    else if (mType == ARGUMENT_COLOUR)
    {
        for (unsigned i = 0; i < kColourSlots; ++i)
        {
            mColours[i] = other.mColours[i];
        }
    }
    else
    {
        CopyPlainMembers(other);
    }
    return *this;
}

void CArgument::CopyPlainMembers(const CArgument& other)
{
    mFloat = other.mFloat;
    mUnsigned = other.mUnsigned;
    mBool = other.mBool;
    mCoordinate = other.mCoordinate;
    mTime = other.mTime;
    mDate = other.mDate;
    mExtraFloat1 = other.mExtraFloat1;
    mExtraFloat2 = other.mExtraFloat2;
    mExtraFloat3 = other.mExtraFloat3;
    mMidiAddress = other.mMidiAddress;
    mCommand = other.mCommand;
    mPlayState = other.mPlayState;
    mShape = other.mShape;
    mFrame = other.mFrame;
    mIpAddress = other.mIpAddress;
    mMacAddress = other.mMacAddress;
    mDmxAddress = other.mDmxAddress;
    mVersion = other.mVersion;
    mDigest = other.mDigest;
    mRange = other.mRange;
}

void CArgument::AssignAll(const CArgument& other)
{
    // Unlike operator=, every member is copied whatever the type.
    mType = other.mType;
    mString = other.mString;
    for (unsigned i = 0; i < kColourSlots; ++i)
    {
        mColours[i] = other.mColours[i];
    }
    CopyPlainMembers(other);
}

void CArgument::SwapAll(CArgument& other) noexcept
{
    using std::swap;
    swap(mType, other.mType);
    swap(mCommand, other.mCommand);
    swap(mPlayState, other.mPlayState);
    for (unsigned i = 0; i < kColourSlots; ++i)
    {
        swap(mColours[i], other.mColours[i]);
    }
    swap(mMidiAddress, other.mMidiAddress);
    swap(mCoordinate, other.mCoordinate);
    swap(mFloat, other.mFloat);
    swap(mExtraFloat1, other.mExtraFloat1);
    swap(mExtraFloat2, other.mExtraFloat2);
    swap(mExtraFloat3, other.mExtraFloat3);
    mString.swap(other.mString);
    swap(mUnsigned, other.mUnsigned);
    swap(mBool, other.mBool);
    swap(mTime, other.mTime);
    swap(mDate, other.mDate);
    swap(mShape, other.mShape);
    swap(mFrame, other.mFrame);
    swap(mIpAddress, other.mIpAddress);
    swap(mMacAddress, other.mMacAddress);
    swap(mDmxAddress, other.mDmxAddress);
    swap(mVersion, other.mVersion);
    swap(mDigest, other.mDigest);
    swap(mRange, other.mRange);
}

void CArgument::Clear()
{
    // The string, coordinate, time, date, shape, frame and address members are not reset here and
    // keep their values.
    mType = ARGUMENT_UNKNOWN;
    mFloat = 0.0f;
    mUnsigned = 0;
    for (unsigned i = 0; i < kColourSlots; ++i)
    {
        mColours[i] = AllZeroColour();
    }
    mBool = false;
    mExtraFloat1 = 0.0f;
    mExtraFloat3 = 0.5f;
    mExtraFloat2 = 1.0f;
    mCommand = TPlaybackCommand::Unknown;
    mPlayState = TPlayState::Unknown;
}

// ---------------------------------------------------------------------------
// Setters

void CArgument::SetType(TArgumentType type)
{
    mType = type;
}

void CArgument::SetFloat(float value) { Hold(ARGUMENT_FLOAT, mFloat, value); }
void CArgument::SetUnsigned(std::uint32_t value) { Hold(ARGUMENT_UNSIGNED, mUnsigned, value); }
CArgument& CArgument::SetString(const std::string& value) { return Hold(ARGUMENT_STRING, mString, value); }
CArgument& CArgument::SetColour(const CColour16& value) { return Hold(ARGUMENT_COLOUR, mColours[0], value); }
CArgument& CArgument::SetColour(const CColour8& value) { return Hold(ARGUMENT_COLOUR, mColours[0], CColour16(value)); }

void CArgument::AddColour(const CColour16& value)
{
    // The type becomes colour without clearing the list. The value fills the first all-zero slot,
    // and is dropped when all four slots are used.
    mType = ARGUMENT_COLOUR;
    for (unsigned i = 0; i < kColourSlots; ++i)
    {
        if (IsAllZero(mColours[i]))
        {
            mColours[i] = value;
            return;
        }
    }
}

void CArgument::ClearColours()
{
    // Sets the type as well, so an emptied list is still a colour argument.
    mType = ARGUMENT_COLOUR;
    for (unsigned i = 0; i < kColourSlots; ++i)
    {
        mColours[i] = AllZeroColour();
    }
}

void CArgument::SetBool(bool value) { Hold(ARGUMENT_BOOL, mBool, value); }
CArgument& CArgument::SetCoordinate(const CCoordinate& value) { return Hold(ARGUMENT_COORDINATE, mCoordinate, value); }
CArgument& CArgument::SetTime(const CTime& value) { return Hold(ARGUMENT_TIME, mTime, value); }
CArgument& CArgument::SetMidiAddress(const CMidiAddress& value)
{
    return Hold(ARGUMENT_MIDI_ADDRESS, mMidiAddress, value);
}
void CArgument::SetCommand(TPlaybackCommand value) { Hold(ARGUMENT_COMMAND, mCommand, value); }
void CArgument::SetFrame(const CFrame& value) { Hold(ARGUMENT_FRAME, mFrame, value); }
void CArgument::SetDate(const CDate& value) { Hold(ARGUMENT_DATE, mDate, value); }

void CArgument::SetExtraFloat1(float value)
{
    // The extra floats are stored without changing the type.
    mExtraFloat1 = value;
}

void CArgument::SetExtraFloat2(float value)
{
    mExtraFloat2 = value;
}

void CArgument::SetExtraFloat3(float value)
{
    mExtraFloat3 = value;
}

// ---------------------------------------------------------------------------
// Getters

TArgumentType CArgument::GetType() const
{
    return mType;
}

float CArgument::GetFloat() const
{
    return mFloat;
}

std::uint32_t CArgument::GetUnsigned() const
{
    return mUnsigned;
}

TCueCondition CArgument::GetCueCondition() const
{
    // These getters reinterpret mUnsigned whatever the current type is.
    return static_cast<TCueCondition>(mUnsigned);
}

TCueState CArgument::GetCueState() const
{
    return static_cast<TCueState>(mUnsigned);
}

TFixtureClass CArgument::GetFixtureClass() const
{
    return static_cast<TFixtureClass>(mUnsigned);
}

TPlaybackFunction CArgument::GetPlaybackFunction() const
{
    return static_cast<TPlaybackFunction>(mUnsigned);
}

TUnnamed17 CArgument::GetUnnamed17() const
{
    return static_cast<TUnnamed17>(mUnsigned);
}

std::string CArgument::GetString() const
{
    return mString;
}

bool CArgument::GetBool() const
{
    return mBool;
}

CColour16 CArgument::GetColour() const
{
    return mColours[0];
}

CColour16 CArgument::GetColour(int index) const
{
    // An index outside 0 to 3 returns slot 0 rather than failing.
    if (index < 0 || index >= static_cast<int>(kColourSlots))
    {
        return mColours[0];
    }
    return mColours[index];
}

unsigned CArgument::GetColourCount() const
{
    unsigned count = 0;
    // Counting stops at the first end marker: slots red, all-zero, blue, all-zero give a count of
    // 1.
    while (count < kColourSlots && !IsAllZero(mColours[count]))
    {
        ++count;
    }
    return count;
}

TPlayState CArgument::GetPlayState() const
{
    return mPlayState;
}

TPlaybackCommand CArgument::GetCommand() const
{
    return mCommand;
}

CCoordinate CArgument::GetCoordinate() const
{
    return mCoordinate;
}

CTime CArgument::GetTime() const
{
    return mTime;
}

CDate CArgument::GetDate() const
{
    return mDate;
}

CMidiAddress CArgument::GetMidiAddress() const
{
    return mMidiAddress;
}

CShape CArgument::GetShape() const
{
    return mShape;
}

CFrame CArgument::GetFrame() const
{
    return mFrame;
}

CIpAddress CArgument::GetIpAddress() const
{
    return mIpAddress;
}

CMacAddress CArgument::GetMacAddress() const
{
    return mMacAddress;
}

TDmxAddress CArgument::GetDmxAddress() const
{
    return mDmxAddress;
}

CVersion CArgument::GetVersion() const
{
    return mVersion;
}

CDigest CArgument::GetDigest() const
{
    return mDigest;
}

CRange CArgument::GetRange() const
{
    return mRange;
}

float CArgument::GetExtraFloat1() const
{
    return mExtraFloat1;
}

float CArgument::GetExtraFloat2() const
{
    return mExtraFloat2;
}

float CArgument::GetExtraFloat3() const
{
    return mExtraFloat3;
}

// ---------------------------------------------------------------------------
// Type names

TArgumentType CArgument::HeldAs(TArgumentType type)
{
    // The five enum types stored in mUnsigned are handled as unsigned for text and parsing.
    switch (type)
    {
    case ARGUMENT_CUE_CONDITION:
    case ARGUMENT_CUE_STATE:
    case ARGUMENT_FIXTURE_CLASS:
    case ARGUMENT_PLAYBACK_FUNCTION:
    case ARGUMENT_UNNAMED_17:
        return ARGUMENT_UNSIGNED;
    default:
        return type;
    }
}

// The table is indexed by type value and has one entry per type up to and including Unknown.
static const char* const kTypeNames[ARGUMENT_UNKNOWN + 1] = {
    "Float", "Unsigned", "String", "Colour", "Play State", "Bool", "Coordinate", "Time",
    "Midi Address", "Command", "Cue Condition", "Cue State", "Fixture Class",
    "Playback Function", "Shape", "Frame", "Date", "", "", "", "", "", "IpAddress",
    "Version", "Digest", "DmxAddress", "Range", "Id", "MacAddress", "Unknown",
};

std::string CArgument::GetTypeName(TArgumentType type)
{
    // A value beyond Unknown has no table entry and gets an empty name.
    if (type > ARGUMENT_UNKNOWN)
    {
        return std::string();
    }
    return kTypeNames[type];
}

TArgumentType CArgument::GetTypeFromName(const std::string& name)
{
    // The search ends before Unknown and the first match ignoring case wins; the name "Unknown"
    // still gives ARGUMENT_UNKNOWN through the fallback return.
    for (std::uint32_t type = 0; type < ARGUMENT_UNKNOWN; ++type)
    {
        if (EqualsIgnoringCase(name, kTypeNames[type]))
        {
            return static_cast<TArgumentType>(type);
        }
    }
    return ARGUMENT_UNKNOWN;
}

// ---------------------------------------------------------------------------
// Text forms

std::string CArgument::ToDisplayString() const
{
    switch (mType)
    {
    case ARGUMENT_FLOAT:
        // Fractions are shown as whole percentages: 0.5 shows as "50%", and 0.004 rounds to "0%".
        return Format("%.0f%%", static_cast<double>(mFloat * 100.0f));
    case ARGUMENT_COLOUR:
        return mColours[0].ToString();
    case ARGUMENT_BOOL:
        return mBool ? "On" : "Off";
    case ARGUMENT_COORDINATE:
        // The coordinate (0.25, 0.75) shows as "25% : 75%".
        return Format("%.0f%% : %.0f%%", static_cast<double>(mCoordinate.GetX() * 100.0f),
                      static_cast<double>(mCoordinate.GetY() * 100.0f));
    case ARGUMENT_TIME:
        return mTime.ToShortString();
    case ARGUMENT_MIDI_ADDRESS:
        return mMidiAddress.GetDescription();
    case ARGUMENT_SHAPE:
        // Shown by its fields, as stored: a Shape value sets no other member.
        return mShape.ToString();
    default:
        // Every other type shows its ToString form.
        return ToString();
    }
}

std::string CArgument::ToString() const
{
    switch (HeldAs(mType))
    {
    case ARGUMENT_FLOAT:
        // Four decimals: 0.5 becomes "0.5000", which lexical_cast reads back as 0.5.
        return Format("%0.04f", static_cast<double>(mFloat));
    case ARGUMENT_UNSIGNED:
        // Through HeldAs, a cue state stored as 3 also prints as "3".
        return Format("%u", mUnsigned);
    case ARGUMENT_STRING:
        return mString;
    case ARGUMENT_COLOUR:
    {
        std::string text = mColours[0].ToString();
        // Colours are joined by single blanks up to the first end marker, which is the form
        // ParseAs reads back.
        for (unsigned i = 1; i < kColourSlots && !IsAllZero(mColours[i]); ++i)
        {
            text += ' ';
            text += mColours[i].ToString();
        }
        return text;
    }
    case ARGUMENT_PLAY_STATE:
        return GetPlayStateName(mPlayState);
    case ARGUMENT_BOOL:
        return mBool ? "On" : "Off";
    case ARGUMENT_COORDINATE:
    {
        std::string text;
        return mCoordinate.ToString(text);
    }
    case ARGUMENT_TIME:
        return mTime.Serialise();
    case ARGUMENT_MIDI_ADDRESS:
        return mMidiAddress.ToString();
    case ARGUMENT_COMMAND:
        return GetPlaybackCommandName(mCommand);
    case ARGUMENT_SHAPE:
        return mShape.ToString();
    case ARGUMENT_FRAME:
        return mFrame.ToString();
    case ARGUMENT_DATE:
        return mDate.ToString();
    case ARGUMENT_IP_ADDRESS:
        return mIpAddress.ToStringWithPort();
    case ARGUMENT_VERSION:
        return mVersion.ToString();
    case ARGUMENT_DIGEST:
        return mDigest.ToString();
    case ARGUMENT_DMX_ADDRESS:
        // The universe is shown counted from 1: universe 0, channel 17 gives "1:17", and ParseAs
        // reads "1:17" back as universe 0.
        return Format("%u:%u", static_cast<unsigned>(mDmxAddress.universe) + 1u,
                      static_cast<unsigned>(mDmxAddress.channel));
    case ARGUMENT_UNKNOWN:
        return "-";
    default:
        // 18 to 21, Range, Id, MacAddress and numbers above 29 have no text.
        return std::string();
    }
}

void CArgument::Parse(const std::string& text)
{
    // Parse reads by the current type; ParseAs can read as another type and never changes mType.
    ParseAs(mType, text);
}

// Each branch reads into a local copy and stores it only when the whole text was
// read, so a failure (an exception) leaves the value as it was.
void CArgument::ParseAs(TArgumentType type, const std::string& text)
{
    switch (HeldAs(type))
    {
    case ARGUMENT_FLOAT:
        // lexical_cast throws bad_lexical_cast unless the whole text is a number, such as "0.5x",
        // and mFloat is then left unchanged.
        mFloat = boost::lexical_cast<float>(text);
        break;
    case ARGUMENT_UNSIGNED:
        mUnsigned = boost::lexical_cast<std::uint32_t>(text);
        break;
    case ARGUMENT_STRING:
        mString = text;
        break;
    case ARGUMENT_COLOUR:
    {
        // Up to four colours separated by single blanks; slots beyond the last keep theirs.
        CColour16 colours[kColourSlots];
        for (unsigned i = 0; i < kColourSlots; ++i)
        {
            colours[i] = mColours[i];
        }
        std::string remaining = text;
        for (unsigned i = 0; i < kColourSlots; ++i)
        {
            size_t blank = remaining.find(' ');
            // For "c1 c2", slot 0 reads c1 and slot 1 reads c2, and the loop stops at slot 1
            // because no blank follows.
            colours[i].Parse(remaining.substr(0, blank));
            if (blank == std::string::npos)
            {
                break;
            }
            remaining = remaining.substr(blank + 1);
        }
        for (unsigned i = 0; i < kColourSlots; ++i)
        {
            mColours[i] = colours[i];
        }
        break;
    }
    case ARGUMENT_PLAY_STATE:
        mPlayState = GetPlayStateFromName(text);
        break;
    case ARGUMENT_BOOL:
        // Only "on" in any case gives true; any other text, including "1" or "true", gives false.
        mBool = EqualsIgnoringCase(text, "on");
        break;
    case ARGUMENT_COORDINATE:
    {
        // Both axes or nothing: a text that does not begin with two numbers changes nothing.
        float x = 0.0f;
        float y = 0.0f;
        // "0.25 0.75" sets both axes; "0.25" alone matches one number and leaves the coordinate
        // unchanged.
        if (std::sscanf(text.c_str(), "%f %f", &x, &y) == 2)
        {
            CCoordinate coordinate = mCoordinate;
            coordinate.SetX(x);
            coordinate.SetY(y);
            mCoordinate = coordinate;
        }
        break;
    }
    case ARGUMENT_TIME:
    {
        CTime time = mTime;
        time.Parse(text);
        mTime = time;
        break;
    }
    case ARGUMENT_MIDI_ADDRESS:
    {
        CMidiAddress address = mMidiAddress;
        address.FromString(text);
        mMidiAddress = address;
        break;
    }
    case ARGUMENT_COMMAND:
        mCommand = GetPlaybackCommandFromName(text);
        break;
    case ARGUMENT_SHAPE:
    {
        // A piece that is no number fails the whole text; keep the old shape then.
        CShape shape = mShape;
        if (shape.FromString(text))
        {
            mShape = shape;
        }
        break;
    }
    case ARGUMENT_FRAME:
    {
        CFrame frame = mFrame;
        frame.FromString(text);
        mFrame = frame;
        break;
    }
    case ARGUMENT_DATE:
    {
        CDate date = mDate;
        date.Parse(text);
        mDate = date;
        break;
    }
    case ARGUMENT_IP_ADDRESS:
    {
        // The address starts fresh rather than from mIpAddress, so fields the text lacks do not
        // carry over from the old value.
        CIpAddress address;
        address.Parse(text);
        mIpAddress = address;
        break;
    }
    case ARGUMENT_VERSION:
        mVersion = CVersion(text);
        break;
    case ARGUMENT_DIGEST:
    {
        // The digest reader reports a short or malformed text; keep the old digest then.
        CDigest digest = mDigest;
        if (digest.FromString(text))
        {
            mDigest = digest;
        }
        break;
    }
    case ARGUMENT_DMX_ADDRESS:
    {
        // Up to five pieces; the first is the universe counted from 1, the second
        // the channel, further pieces are checked and dropped.
        TDmxAddress address = mDmxAddress;
        std::string remaining = text;
        std::string piece;
        for (unsigned i = 0; i < 5; ++i)
        {
            // Pieces may be split by "." or ":", so "3.17" reads the same as "3:17".
            bool more = SplitAtSeparator(remaining, piece, remaining);
            // An empty or non-numeric piece throws before mDmxAddress is written, leaving the old
            // address.
            std::uint32_t number = boost::lexical_cast<std::uint32_t>(piece);
            if (i == 0)
            {
                // "3:17" gives universe 2 and channel 17; "3" alone sets universe 2 and keeps the
                // old channel.
                address.universe = static_cast<std::uint8_t>(number - 1u);
            }
            else if (i == 1)
            {
                address.channel = static_cast<std::uint16_t>(number);
            }
            // After the fifth piece the loop ends even if more text follows, and that text is
            // never read.
            if (!more)
            {
                break;
            }
        }
        mDmxAddress = address;
        break;
    }
    default:
        // 18 to 21, Range, Id, MacAddress, Unknown and numbers above 29 read nothing.
        break;
    }
}

// ---------------------------------------------------------------------------
// XML element

void CArgument::WriteXml(TiXmlNode* parent) const
{
    if (!parent)
    {
        return;
    }
    // After LinkEndChild the parent node owns the new element and its text child.
    TiXmlElement* element = new TiXmlElement("argument");
    element->SetAttribute("type", GetTypeName(mType).c_str());
    if (mType == ARGUMENT_SHAPE)
    {
        // The shape writes itself into the element; every other type is written as one text node
        // holding ToString.
        mShape.WriteXml(element);
    }
    else
    {
        element->LinkEndChild(new TiXmlText(ToString()));
    }
    parent->LinkEndChild(element);
}

void CArgument::ReadXml(const TiXmlNode* node)
{
    if (!node)
    {
        return;
    }
    const TiXmlElement* element = node->ToElement();
    if (!element)
    {
        return;
    }
    const char* typeName = element->Attribute("type");
    if (!typeName)
    {
        return;
    }
    // Names match ignoring case; a missing or unmatched type name returns without changing the
    // argument.
    TArgumentType type = GetTypeFromName(typeName);
    if (type == ARGUMENT_UNKNOWN)
    {
        return;
    }
    if (type == ARGUMENT_SHAPE)
    {
        // The shape reader reports a number that does not convert by its result;
        // callers of this reader expect the conversion error, as from Parse.
        CShape shape = mShape;
        if (!shape.ReadXml(element))
        {
            throw boost::bad_lexical_cast(typeid(std::string), typeid(float));
        }
        mShape = shape;
    }
    else
    {
        const char* text = element->GetText();
        // An element without text is parsed as an empty string, which throws for number types
        // through lexical_cast.
        ParseAs(type, text ? text : "");
    }
    // Only once the value has been read, so a failure leaves the type too.
    mType = type;
}
