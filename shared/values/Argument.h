// Typed value of the object protocol: a type tag and one member for every kind of value.
#pragma once

#include <cstdint>
#include <string>

#include "shared/foundation/names/CueCondition.h"
#include "shared/foundation/names/FixtureClass.h"
#include "shared/foundation/names/PlaybackCommand.h"
#include "shared/foundation/names/PlayState.h"
#include "shared/values/ArgumentType.h"
#include "shared/values/Colour16.h"
#include "shared/values/Colour8.h"
#include "shared/values/Coordinate.h"
#include "shared/values/CueState.h"
#include "shared/values/Date.h"
#include "shared/values/Digest.h"
#include "shared/values/DmxAddress.h"
#include "shared/values/Frame.h"
#include "shared/values/IpAddress.h"
#include "shared/values/MacAddress.h"
#include "shared/values/MidiAddress.h"
#include "shared/values/PlaybackFunction.h"
#include "shared/values/Range.h"
#include "shared/values/Shape.h"
#include "shared/values/Time.h"
#include "shared/values/Unnamed17.h"
#include "shared/values/Version.h"

class TiXmlNode;

// Not a union: every member exists in every value and keeps its content when
// the type changes. A setter sets the type and its one member; a getter returns
// its member whatever the type says.
//
// Copies are deliberately partial (the family's messages rely on it): the
// assignment copies the type and, for a String only the string, for a Colour
// only the four colour slots, for any other type every member except the string
// and the colour slots. The copy constructor is the default constructor followed
// by that assignment, so a copy holds only the members of its type.
//
// Exceptions: Parse and ReadXml throw boost::bad_lexical_cast on a number that
// does not convert (Float, the unsigned types, IpAddress, Version, DmxAddress,
// and a Shape element read from XML). When they throw, the value is left
// exactly as it was. A Shape or Digest text that does not read, and a
// Coordinate text that does not begin with two numbers, change nothing and
// raise nothing. No other operation throws (apart from running out of memory).
class CArgument
{
public:
    CArgument();
    CArgument(TArgumentType type);
    CArgument(const CArgument& other);
    CArgument(std::uint32_t value);
    CArgument(float value);
    CArgument(const std::string& value);
    CArgument(const char* value);
    CArgument(const CDate& value);
    CArgument(const CTime& value);
    CArgument(const CCoordinate& value);
    CArgument(const CColour8& value);
    CArgument(const CColour16& value);
    CArgument(const CFrame& value);
    CArgument(const CShape& value);
    CArgument(TPlaybackCommand value);
    CArgument(TPlayState value);
    CArgument(TCueCondition value);
    CArgument(TCueState value);
    CArgument(TFixtureClass value);
    CArgument(TPlaybackFunction value);
    CArgument(TUnnamed17 value);
    CArgument(bool value);
    CArgument(const CMidiAddress& value);
    CArgument(const CIpAddress& value);
    CArgument(const CVersion& value);
    CArgument(const CDigest& value);
    CArgument(const TDmxAddress& value);
    CArgument(const CRange& value);
    CArgument(const CMacAddress& value);

    CArgument& operator=(const CArgument& other);

    // Comparisons and arithmetic, each chosen by this value's type tag
    // (ArgumentOperators.cpp). None changes a type tag or the right value.
    // Equal: same type and equal members of that type; "Id" and types 18 to 21
    // equal nothing, not even themselves; "Unknown" equals every "Unknown".
    bool operator==(const CArgument& other) const;
    bool operator!=(const CArgument& other) const;
    // True when this value has the plain value's type (Float, Unsigned, Bool,
    // Colour slot 1, Coordinate, String, Shape) and that member equals it.
    bool operator==(float value) const;
    bool operator==(std::uint32_t value) const;
    bool operator==(bool value) const;
    bool operator==(const CColour16& value) const;
    bool operator==(const CCoordinate& value) const;
    bool operator==(const std::string& value) const;
    bool operator==(const char* value) const;    // a null text counts as empty
    bool operator==(const CShape& value) const;
    bool operator!=(float value) const;
    bool operator!=(std::uint32_t value) const;
    bool operator!=(bool value) const;
    bool operator!=(const CColour16& value) const;
    bool operator!=(const CCoordinate& value) const;
    bool operator!=(const std::string& value) const;
    bool operator!=(const char* value) const;
    bool operator!=(const CShape& value) const;
    // This value's type chooses the member; the other's member of the same
    // kind is compared whatever its type. Within one type the order is a strict
    // weak order (floats apart from not-a-number); types without an order give
    // false both ways.
    bool operator>(const CArgument& other) const;
    bool operator<(const CArgument& other) const;
    // This value's type chooses the member; unsigned results are held at 0
    // and 4294967295. Types without the operation are left unchanged.
    CArgument& operator*=(float factor);
    CArgument& operator+=(const CArgument& other);
    CArgument& operator-=(const CArgument& other);

    // Back to "Unknown": resets type, float, unsigned, colour slots, bool, the
    // extra floats, command and play state; every other member keeps its content.
    void Clear();

    void SetType(TArgumentType type);
    void SetFloat(float value);
    void SetUnsigned(std::uint32_t value);
    CArgument& SetString(const std::string& value);
    CArgument& SetColour(const CColour16& value);
    CArgument& SetColour(const CColour8& value);
    // Stores the colour in the first all-zero slot; a full list stays as it is.
    void AddColour(const CColour16& value);
    void ClearColours();
    void SetBool(bool value);
    CArgument& SetCoordinate(const CCoordinate& value);
    CArgument& SetTime(const CTime& value);
    CArgument& SetMidiAddress(const CMidiAddress& value);
    void SetCommand(TPlaybackCommand value);
    void SetFrame(const CFrame& value);
    void SetDate(const CDate& value);
    void SetExtraFloat1(float value);
    void SetExtraFloat2(float value);
    void SetExtraFloat3(float value);

    TArgumentType GetType() const;
    float GetFloat() const;
    std::uint32_t GetUnsigned() const;
    TCueCondition GetCueCondition() const;
    TCueState GetCueState() const;
    TFixtureClass GetFixtureClass() const;
    TPlaybackFunction GetPlaybackFunction() const;
    TUnnamed17 GetUnnamed17() const;
    std::string GetString() const;
    bool GetBool() const;
    CColour16 GetColour() const;
    // Slot index + 1 for index 0 to 3; any other index gives slot 1.
    CColour16 GetColour(int index) const;
    // The number of slots before the first all-zero slot, 0 to 4.
    unsigned GetColourCount() const;
    TPlayState GetPlayState() const;
    TPlaybackCommand GetCommand() const;
    CCoordinate GetCoordinate() const;
    CTime GetTime() const;
    CDate GetDate() const;
    CMidiAddress GetMidiAddress() const;
    CShape GetShape() const;
    CFrame GetFrame() const;
    CIpAddress GetIpAddress() const;
    CMacAddress GetMacAddress() const;
    TDmxAddress GetDmxAddress() const;
    CVersion GetVersion() const;
    CDigest GetDigest() const;
    CRange GetRange() const;
    float GetExtraFloat1() const;
    float GetExtraFloat2() const;
    float GetExtraFloat3() const;

    // Type names ("Float" .. "Unknown"); 17 to 21 and numbers above 29 have none.
    static std::string GetTypeName(TArgumentType type);
    // Case-insensitive; the empty text gives 17, a text naming no type 29.
    static TArgumentType GetTypeFromName(const std::string& name);

    // Text for people.
    std::string ToDisplayString() const;
    // Text for files and messages; read back by Parse.
    std::string ToString() const;
    // Sets the member of the current type from its stored text; never changes
    // the type. Throws as described above, leaving the value unchanged.
    void Parse(const std::string& text);

    // Appends one element "argument" to the parent; nothing when it is null.
    void WriteXml(TiXmlNode* parent) const;
    // Sets type and value from an "argument" element. A null node, a node that
    // is no element, a missing "type" attribute or a type name of 29 change
    // nothing. Throws as Parse does, leaving the value, type included, unchanged.
    void ReadXml(const TiXmlNode* node);

private:
    friend class CMessage;

    // Sets the type and the one member that holds a value of it.
    template <typename T>
    CArgument& Hold(TArgumentType type, T& member, const T& value)
    {
        mType = type;
        member = value;
        return *this;
    }
    // The type whose member holds a value of the given type: Unsigned for the cue condition,
    // cue state, fixture class, playback function and unnamed-17 types, otherwise the type itself.
    static TArgumentType HeldAs(TArgumentType type);

    // Negative when this value's member of its type is less than the other's
    // member of the same kind, positive when greater, 0 when neither.
    int OrderAgainst(const CArgument& other) const;

    // Sets the member of the given type from text, all or nothing.
    void ParseAs(TArgumentType type, const std::string& text);
    // Every member but the string and the colour slots.
    void CopyPlainMembers(const CArgument& other);
    // Full copy and full exchange, for staging a parse without touching the target.
    void AssignAll(const CArgument& other);
    void SwapAll(CArgument& other) noexcept;

    TArgumentType mType;
    TPlaybackCommand mCommand;
    TPlayState mPlayState;
    CColour16 mColours[4];
    CMidiAddress mMidiAddress;
    CCoordinate mCoordinate;
    float mFloat;
    float mExtraFloat1;
    float mExtraFloat2;
    float mExtraFloat3;
    std::string mString;
    std::uint32_t mUnsigned;
    bool mBool;
    CTime mTime;
    CDate mDate;
    CShape mShape;
    CFrame mFrame;
    CIpAddress mIpAddress;
    CMacAddress mMacAddress;
    TDmxAddress mDmxAddress;
    CVersion mVersion;
    CDigest mDigest;
    CRange mRange;
};
