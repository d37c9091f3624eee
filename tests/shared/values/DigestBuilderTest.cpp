// Digest builder: the text each value type feeds, joining, and reading the digest.
#include "shared/values/DigestBuilder.h"

#include "shared/values/Argument.h"
#include "shared/values/Colour16.h"
#include "shared/values/Colour8.h"
#include "shared/values/Date.h"
#include "shared/values/IpAddress.h"
#include "shared/values/Time.h"
#include "shared/values/Version.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{

// Reference digests in the uppercase 40-character form of CDigest::ToString; kAbcDigest is
// expected for the text abc.
const char* const kEmptyDigest = "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709";
const char* const kAbcDigest = "A9993E364706816ABA3E25717850C26C9CD0D89D";

// The digest of the text, fed straight to the SHA-1.
std::string DigestOfText(const std::string& text)
{
    // Hashes the text directly and copies the words into a CDigest, so the result compares with
    // the builder's text form. EXPECT_TRUE makes the calling test fail if the hash cannot produce
    // a result.
    SHA1 hash;
    hash.Input(text.data(), text.size());
    std::uint32_t words[SHA1::kWordCount] = {};
    EXPECT_TRUE(hash.Result(words));
    CDigest digest;
    for (unsigned i = 0; i < SHA1::kWordCount; ++i)
    {
        digest.SetWord(i, words[i]);
    }
    return digest.ToString();
}

} // namespace

TEST(DigestBuilder, EmptyBuilderAndEmptyTextGiveTheEmptyMessageDigest)
{
    // An empty std::string, an empty C string and a null char pointer each feed nothing, so all
    // three must leave the digest the same as an untouched builder's.
    CDigestBuilder builder;
    EXPECT_EQ(kEmptyDigest, builder.GetDigest().ToString());
    CDigestBuilder withEmpty;
    withEmpty.Add(std::string());
    withEmpty.Add("");
    withEmpty.Add(static_cast<const char*>(nullptr));
    EXPECT_EQ(kEmptyDigest, withEmpty.GetDigest().ToString());
}

TEST(DigestBuilder, EachTypeFeedsItsText)
{
    CDate date;
    date.SetYear(2011);
    date.SetMonth(12);
    date.SetDay(5);
    CTime time;
    time.SetHour(13);
    time.SetMinute(5);
    time.SetSecond(9);
    time.SetHundredths(42);

    struct SCase
    {
        const char* what;
        std::function<void(CDigestBuilder&)> add;
        std::string text;
    };
    // Each case gives the exact text the builder must hash. Integers are decimal and enums are
    // their numbers. Floats get six decimals and no exponent, even at 1e30. A std::string is
    // hashed at full length, past its embedded NUL. Colours are 0x plus six hex digits, and the
    // 8-bit colour's fourth value is left out. A float argument appears as a percentage, and a
    // digest as its hex text.
    const SCase cases[] = {
        {"signed", [](CDigestBuilder& b) { b.Add(std::int32_t(-5)); }, "-5"},
        {"signed minimum", [](CDigestBuilder& b) { b.Add(std::int32_t(INT32_MIN)); }, "-2147483648"},
        {"unsigned", [](CDigestBuilder& b) { b.Add(std::uint32_t(4294967295u)); }, "4294967295"},
        {"argument type", [](CDigestBuilder& b) { b.Add(ARGUMENT_UNKNOWN); }, "29"},
        {"playback command", [](CDigestBuilder& b) { b.Add(TPlaybackCommand::Flash); }, "7"},
        {"play state", [](CDigestBuilder& b) { b.Add(TPlayState::Stopped); }, "3"},
        {"float", [](CDigestBuilder& b) { b.Add(0.5f); }, "0.500000"},
        {"negative float", [](CDigestBuilder& b) { b.Add(-1.25f); }, "-1.250000"},
        {"huge float", [](CDigestBuilder& b) { b.Add(1e30f); }, "1000000015047466219876688855040.000000"},
        {"text", [](CDigestBuilder& b) { b.Add(std::string("ab\0c", 4)); }, std::string("ab\0c", 4)},
        {"C text", [](CDigestBuilder& b) { b.Add("abc"); }, "abc"},
        {"version", [](CDigestBuilder& b) { b.Add(CVersion(1, 1, 3)); }, "1.01.3"},
        {"IP address", [](CDigestBuilder& b) { b.Add(CIpAddress(192, 168, 1, 10, 16945)); },
            "192.168.1.10:16945"},
        {"date", [&](CDigestBuilder& b) { b.Add(date); }, "2011-12-05"},
        {"time", [&](CDigestBuilder& b) { b.Add(time); }, "13-05-09-42"},
        {"16-bit colour", [](CDigestBuilder& b) { b.Add(CColour16(255, 128, 0)); }, "0xFF8000"},
        {"8-bit colour", [](CDigestBuilder& b) { b.Add(CColour8(1, 2, 254, 7)); }, "0x0102FE"},
        {"typed value", [](CDigestBuilder& b) { b.Add(CArgument(std::uint32_t(7))); }, "7"},
        {"typed float", [](CDigestBuilder& b) { b.Add(CArgument(0.5f)); }, "50%"},
        {"digest", [](CDigestBuilder& b) { b.Add(CDigest()); }, std::string(40, '0')},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        CDigestBuilder builder;
        c.add(builder);
        // Comparing against the direct hash of the expected text ties each value to its text
        // without needing stored digest constants.
        EXPECT_EQ(DigestOfText(c.text), builder.GetDigest().ToString());
    }
}

// Values are joined without separators: stored digests rely on "12" and
// "1", "2" giving the same digest.
TEST(DigestBuilder, JoinedValuesCollide)
{
    CDigestBuilder twelve;
    twelve.Add(std::uint32_t(12));
    CDigestBuilder oneTwo;
    oneTwo.Add(std::uint32_t(1));
    oneTwo.Add(std::int32_t(2));
    CDigestBuilder text;
    text.Add("12");
    // Signed and unsigned numbers feed the same decimal text, so mixing the two types still joins
    // into "12".
    EXPECT_EQ(twelve.GetDigest(), oneTwo.GetDigest());
    EXPECT_EQ(twelve.GetDigest(), text.GetDigest());
    EXPECT_EQ(DigestOfText("12"), twelve.GetDigest().ToString());
}

TEST(DigestBuilder, ReadingTheDigestTwiceGivesTheSameDigest)
{
    CDigestBuilder builder;
    builder.Add("abc");
    // GetDigest does not reset or consume the builder, so a second call gives the same digest.
    const CDigest first = builder.GetDigest();
    EXPECT_EQ(kAbcDigest, first.ToString());
    EXPECT_EQ(first, builder.GetDigest());
}

// Reading the digest leaves the builder usable: later values extend the same
// message, so the new digest covers everything added.
TEST(DigestBuilder, ValuesAddedAfterReadingGiveACorrectNewDigest)
{
    CDigestBuilder builder;
    builder.Add("ab");
    EXPECT_EQ(DigestOfText("ab"), builder.GetDigest().ToString());
    builder.Add("c");
    EXPECT_EQ(kAbcDigest, builder.GetDigest().ToString());
    // Numbers are appended in their text forms, "12" and "0.500000", after "abc".
    builder.Add(std::uint32_t(12));
    builder.Add(0.5f);
    EXPECT_EQ(DigestOfText("abc120.500000"), builder.GetDigest().ToString());
    // An empty text still counts as an addition and changes nothing.
    builder.Add("");
    EXPECT_EQ(DigestOfText("abc120.500000"), builder.GetDigest().ToString());
}

TEST(DigestBuilder, AssignmentCopiesTheComputation)
{
    // Assignment fully replaces the earlier "unrelated" input. After it, the two builders are
    // independent: adding "c" to the copy does not change the original's digest.
    CDigestBuilder original;
    original.Add("ab");
    CDigestBuilder copy;
    copy.Add("unrelated");
    copy = original;
    copy.Add("c");
    EXPECT_EQ(kAbcDigest, copy.GetDigest().ToString());
    EXPECT_EQ(DigestOfText("ab"), original.GetDigest().ToString());
}
