// Typed value: comparisons and arithmetic, each chosen by the type tag.
#include "shared/values/Argument.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace
{

const std::uint32_t kUnsignedMax = std::numeric_limits<std::uint32_t>::max();

// Sum and difference held at the ends of the unsigned range.
std::uint32_t AddSaturated(std::uint32_t a, std::uint32_t b)
{
    // Comparing b with the room left above a avoids computing a sum that wraps: with a =
    // 4294967290 and b = 10 the room is 5, so the result is 4294967295.
    return b > kUnsignedMax - a ? kUnsignedMax : a + b;
}

std::uint32_t SubtractSaturated(std::uint32_t a, std::uint32_t b)
{
    // A larger subtrahend gives 0 instead of wrapping, so 3 minus 5 is 0, not 4294967294.
    return b > a ? 0 : a - b;
}

// The product truncated toward zero and held in range; not a number gives 0.
std::uint32_t ScaleSaturated(std::uint32_t value, float factor)
{
    // The work is done in double because every 32-bit value converts to double exactly, which
    // float cannot promise above 2^24.
    const double product = static_cast<double>(value) * static_cast<double>(factor);
    // Written as a negated greater-than so that not-a-number, which compares false with
    // everything, lands here together with zero and negative products.
    if (!(product > 0.0))
    {
        return 0;
    }
    // Checked before the cast because converting a double beyond the unsigned range is undefined;
    // for example, 4000000000 times 2 gives 4294967295.
    if (product >= static_cast<double>(kUnsignedMax))
    {
        return kUnsignedMax;
    }
    // The cast truncates toward zero: 10 times 0.75 is 7.5, giving 7.
    return static_cast<std::uint32_t>(product);
}

// Negative, 0 or positive; 0 also when the two are unordered (not-a-number).
template <typename T>
int Order(const T& a, const T& b)
{
    // Only the less-than and greater-than operators are used, so T needs both; if neither holds
    // the result is 0, which is how not-a-number ends up neither less nor greater.
    if (a < b)
    {
        return -1;
    }
    if (a > b)
    {
        return 1;
    }
    return 0;
}

// Bytes compared as unsigned numbers, then the lengths: a proper prefix is less.
int OrderText(const std::string& a, const std::string& b)
{
    const std::size_t common = std::min(a.size(), b.size());
    // memcmp compares bytes as unsigned char; with no common bytes the comparison is skipped and
    // the lengths decide.
    const int bytes = common == 0 ? 0 : std::memcmp(a.data(), b.data(), common);
    if (bytes != 0)
    {
        return bytes;
    }
    // The common bytes are equal here, so the shorter text is less: "ab" against "abc" gives -1.
    return Order(a.size(), b.size());
}

// Red + green + blue, which cannot overflow 32 bits.
std::uint32_t Brightness(const CColour16& colour)
{
    return std::uint32_t(colour.GetRed()) + colour.GetGreen() + colour.GetBlue();
}

// By x, then by y.
int OrderCoordinate(const CCoordinate& a, const CCoordinate& b)
{
    // Only a tie on x reaches y: (1,5) against (1,2) is positive.
    const int byX = Order(a.GetX(), b.GetX());
    return byX != 0 ? byX : Order(a.GetY(), b.GetY());
}

} // namespace

bool CArgument::operator==(const CArgument& other) const
{
    // The tag check comes first, so a cue condition and an Unsigned with the same unsigned member
    // are still unequal.
    if (mType != other.mType)
    {
        return false;
    }
    // HeldAs sends the cue condition, cue state, fixture class, playback function and unnamed-17
    // tags to the Unsigned comparison.
    switch (HeldAs(mType))
    {
    case ARGUMENT_FLOAT:
        // Built-in float equality, so a not-a-number Float is unequal to itself.
        return mFloat == other.mFloat;
    case ARGUMENT_UNSIGNED:
        return mUnsigned == other.mUnsigned;
    case ARGUMENT_STRING:
        return mString == other.mString;
    case ARGUMENT_COLOUR:
        // All four slots take part here, whereas comparing with a single CColour16 looks only at
        // slot 1.
        return std::equal(std::begin(mColours), std::end(mColours), std::begin(other.mColours));
    case ARGUMENT_PLAY_STATE:
        return mPlayState == other.mPlayState;
    case ARGUMENT_BOOL:
        return mBool == other.mBool;
    case ARGUMENT_COORDINATE:
        return mCoordinate == other.mCoordinate;
    case ARGUMENT_TIME:
        return mTime == other.mTime;
    case ARGUMENT_MIDI_ADDRESS:
        return mMidiAddress == other.mMidiAddress;
    case ARGUMENT_COMMAND:
        return mCommand == other.mCommand;
    case ARGUMENT_SHAPE:
        return mShape == other.mShape;
    case ARGUMENT_FRAME:
        return mFrame == other.mFrame;
    case ARGUMENT_DATE:
        return mDate == other.mDate;
    case ARGUMENT_IP_ADDRESS:
        return mIpAddress == other.mIpAddress;
    case ARGUMENT_VERSION:
        return mVersion == other.mVersion;
    case ARGUMENT_DIGEST:
        return mDigest == other.mDigest;
    case ARGUMENT_DMX_ADDRESS:
        return mDmxAddress.universe == other.mDmxAddress.universe
            && mDmxAddress.channel == other.mDmxAddress.channel;
    case ARGUMENT_RANGE:
        return mRange == other.mRange;
    case ARGUMENT_MAC_ADDRESS:
        return mMacAddress == other.mMacAddress;
    case ARGUMENT_UNKNOWN:
        // Two "Unknown" values are equal whatever their members hold.
        return true;
    default:
        // Types 18 to 21, "Id" and numbers above 29 hold nothing to compare.
        return false;
    }
}

bool CArgument::operator!=(const CArgument& other) const
{
    return !(*this == other);
}

bool CArgument::operator==(float value) const
{
    return mType == ARGUMENT_FLOAT && mFloat == value;
}

bool CArgument::operator==(std::uint32_t value) const
{
    return mType == ARGUMENT_UNSIGNED && mUnsigned == value;
}

bool CArgument::operator==(bool value) const
{
    return mType == ARGUMENT_BOOL && mBool == value;
}

bool CArgument::operator==(const CColour16& value) const
{
    // Only slot 1 is checked; slots 2 to 4 may differ.
    return mType == ARGUMENT_COLOUR && mColours[0] == value;
}

bool CArgument::operator==(const CCoordinate& value) const
{
    return mType == ARGUMENT_COORDINATE && mCoordinate == value;
}

bool CArgument::operator==(const std::string& value) const
{
    return mType == ARGUMENT_STRING && mString == value;
}

bool CArgument::operator==(const char* value) const
{
    return mType == ARGUMENT_STRING && mString == (value != nullptr ? value : "");
}

bool CArgument::operator==(const CShape& value) const
{
    return mType == ARGUMENT_SHAPE && mShape == value;
}

bool CArgument::operator!=(float value) const
{
    return !(*this == value);
}

bool CArgument::operator!=(std::uint32_t value) const
{
    return !(*this == value);
}

bool CArgument::operator!=(bool value) const
{
    return !(*this == value);
}

bool CArgument::operator!=(const CColour16& value) const
{
    return !(*this == value);
}

bool CArgument::operator!=(const CCoordinate& value) const
{
    return !(*this == value);
}

bool CArgument::operator!=(const std::string& value) const
{
    return !(*this == value);
}

bool CArgument::operator!=(const char* value) const
{
    return !(*this == value);
}

bool CArgument::operator!=(const CShape& value) const
{
    return !(*this == value);
}

int CArgument::OrderAgainst(const CArgument& other) const
{
    // Only this value's tag is consulted: an Unsigned 5 against a String whose unsigned member is
    // 3 is greater.
    switch (HeldAs(mType))
    {
    case ARGUMENT_FLOAT:
        return Order(mFloat, other.mFloat);
    case ARGUMENT_UNSIGNED:
        return Order(mUnsigned, other.mUnsigned);
    case ARGUMENT_STRING:
        return OrderText(mString, other.mString);
    case ARGUMENT_COLOUR:
        // Only slot 1 counts, and white and intensity are ignored, so two different colours with
        // the same red, green and blue sum are neither less nor greater.
        return Order(Brightness(mColours[0]), Brightness(other.mColours[0]));
    case ARGUMENT_BOOL:
        return Order(mBool, other.mBool);
    case ARGUMENT_COORDINATE:
        return OrderCoordinate(mCoordinate, other.mCoordinate);
    case ARGUMENT_TIME:
        return Order(mTime, other.mTime);
    case ARGUMENT_MIDI_ADDRESS:
        return Order(mMidiAddress, other.mMidiAddress);
    case ARGUMENT_COMMAND:
        return Order(static_cast<std::uint32_t>(mCommand), static_cast<std::uint32_t>(other.mCommand));
    case ARGUMENT_SHAPE:
        return Order(mShape, other.mShape);
    case ARGUMENT_FRAME:
        return Order(mFrame, other.mFrame);
    case ARGUMENT_DATE:
        // Dates are compared by their day numbers.
        return Order(mDate.GetDayNumber(), other.mDate.GetDayNumber());
    default:
        // Play states, addresses, versions, digests, ranges, "Unknown" and the
        // types without a member have no order: neither less nor greater.
        return 0;
    }
}

bool CArgument::operator>(const CArgument& other) const
{
    // For types without an order, both this and less-than are false, so being neither less nor
    // greater does not imply equality.
    return OrderAgainst(other) > 0;
}

bool CArgument::operator<(const CArgument& other) const
{
    return OrderAgainst(other) < 0;
}

CArgument& CArgument::operator*=(float factor)
{
    // This switches on the raw tag, not HeldAs, so the cue condition, cue state, fixture class,
    // playback function and unnamed-17 types fall to the default and are left unchanged.
    switch (mType)
    {
    case ARGUMENT_FLOAT:
        mFloat *= factor;
        break;
    case ARGUMENT_UNSIGNED:
        mUnsigned = ScaleSaturated(mUnsigned, factor);
        break;
    case ARGUMENT_COLOUR:
        // Only slot 1 is scaled.
        mColours[0] *= factor;
        break;
    case ARGUMENT_BOOL:
        // The factor can only turn true into false: true times 0.4 gives false, and false stays
        // false for any factor.
        mBool = mBool && factor >= 0.5f;
        break;
    case ARGUMENT_COORDINATE:
        mCoordinate *= factor;
        break;
    case ARGUMENT_SHAPE:
        mShape *= factor;
        break;
    case ARGUMENT_FRAME:
        mFrame *= factor;
        break;
    default:
        break;
    }
    return *this;
}

CArgument& CArgument::operator+=(const CArgument& other)
{
    switch (mType)
    {
    case ARGUMENT_FLOAT:
        mFloat += other.mFloat;
        break;
    case ARGUMENT_UNSIGNED:
        mUnsigned = AddSaturated(mUnsigned, other.mUnsigned);
        break;
    case ARGUMENT_COLOUR:
        mColours[0] += other.mColours[0];
        break;
    case ARGUMENT_COORDINATE:
        mCoordinate += other.mCoordinate;
        break;
    case ARGUMENT_TIME:
        mTime += other.mTime;
        break;
    case ARGUMENT_SHAPE:
        mShape += other.mShape;
        break;
    case ARGUMENT_FRAME:
        mFrame += other.mFrame;
        break;
    // "Unknown" adds the float, the saturated unsigned, colour slot 1 and the coordinate, and
    // keeps its tag.
    case ARGUMENT_UNKNOWN:
        mFloat += other.mFloat;
        mUnsigned = AddSaturated(mUnsigned, other.mUnsigned);
        mColours[0] += other.mColours[0];
        mCoordinate += other.mCoordinate;
        break;
    default:
        break;
    }
    return *this;
}

CArgument& CArgument::operator-=(const CArgument& other)
{
    // Unlike +=, "Unknown" has no case here and is left unchanged.
    switch (mType)
    {
    case ARGUMENT_FLOAT:
        mFloat -= other.mFloat;
        break;
    case ARGUMENT_UNSIGNED:
        mUnsigned = SubtractSaturated(mUnsigned, other.mUnsigned);
        break;
    case ARGUMENT_COLOUR:
        mColours[0] -= other.mColours[0];
        break;
    case ARGUMENT_COORDINATE:
        mCoordinate -= other.mCoordinate;
        break;
    case ARGUMENT_TIME:
        mTime -= other.mTime;
        break;
    case ARGUMENT_SHAPE:
        mShape -= other.mShape;
        break;
    case ARGUMENT_FRAME:
        mFrame -= other.mFrame;
        break;
    default:
        break;
    }
    return *this;
}
