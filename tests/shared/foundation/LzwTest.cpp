// LZW codec: exact code streams, round trips at every width, malformed input.
#include "shared/foundation/Lzw.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <random>
#include <string>

namespace
{

CLzw::TBytes Bytes(const std::string& text)
{
    return CLzw::TBytes(text.begin(), text.end());
}

CLzw::TBytes Encoded(const CLzw::TBytes& plain, unsigned width)
{
    CLzw::TBytes input = plain;
    CLzw::TBytes output;
    EXPECT_TRUE(CLzw().Encode(input, output, width));
    EXPECT_TRUE(input.empty());
    return output;
}

CLzw::TBytes RandomBytes(size_t count, unsigned alphabet, unsigned seed)
{
    std::mt19937 generator(seed);
    std::uniform_int_distribution<unsigned> pick(0, alphabet - 1);
    CLzw::TBytes bytes;
    for (size_t i = 0; i < count; ++i)
    {
        bytes.push_back(static_cast<unsigned char>(pick(generator)));
    }
    return bytes;
}

} // namespace

TEST(Lzw, EmptyInputWritesNothing)
{
    CLzw::TBytes input;
    CLzw::TBytes output;
    EXPECT_TRUE(CLzw().Encode(input, output, 16));
    EXPECT_TRUE(output.empty());
    EXPECT_TRUE(CLzw().Decode(input, output, 16));
    EXPECT_TRUE(output.empty());
}

TEST(Lzw, CodeStreamsAreExact)
{
    struct SCase
    {
        std::string plain;
        unsigned width;
        CLzw::TBytes codes;
    };
    const SCase cases[] = {
        // Codes 65, 66, 65; the dictionary gains "AB" and "BA".
        {"ABA", 16, {0x41, 0x00, 0x42, 0x00, 0x41, 0x00}},
        // Codes 65, 256, 257: each of 256 and 257 reaches the decoder before it
        // is in its dictionary.
        {"AAAAAA", 16, {0x41, 0x00, 0x00, 0x01, 0x01, 0x01}},
        // Two 12-bit codes fill three bytes exactly.
        {"AB", 12, {0x41, 0x20, 0x04}},
        // Three 12-bit codes take five bytes, the last with four zero fill bits.
        {"ABC", 12, {0x41, 0x20, 0x04, 0x43, 0x00}},
        // At width 8 the dictionary is full from the start: one code per byte.
        {"AAAA", 8, {0x41, 0x41, 0x41, 0x41}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.plain + " at width " + std::to_string(c.width));
        EXPECT_EQ(Encoded(Bytes(c.plain), c.width), c.codes);
        CLzw::TBytes input = c.codes;
        CLzw::TBytes output;
        EXPECT_TRUE(CLzw().Decode(input, output, c.width));
        EXPECT_EQ(output, Bytes(c.plain));
    }
}

TEST(Lzw, DecodeAppendsToExistingOutput)
{
    CLzw::TBytes input = Encoded(Bytes("hello hello"), 12);
    CLzw::TBytes output = Bytes(">");
    EXPECT_TRUE(CLzw().Decode(input, output, 12));
    EXPECT_EQ(output, Bytes(">hello hello"));
}

// Every width, with inputs large enough that the dictionary fills up and
// stays full for a long stretch afterwards.
TEST(Lzw, RoundTripsAtEveryWidthPastAFullDictionary)
{
    for (unsigned width = CLzw::kMinWidth; width <= CLzw::kMaxWidth; ++width)
    {
        SCOPED_TRACE("width " + std::to_string(width));
        const size_t dictionaryLimit = size_t(1) << width;
        // Random bytes give short strings, so about one code per byte or two.
        const CLzw::TBytes plain = RandomBytes(dictionaryLimit * 3, 256, width);
        const CLzw::TBytes encoded = Encoded(plain, width);
        const size_t codes = encoded.size() * 8 / width;
        // More codes than the dictionary has room for: it was filled.
        ASSERT_GT(codes, dictionaryLimit - 256);

        CLzw::TBytes input = encoded;
        CLzw::TBytes output;
        EXPECT_TRUE(CLzw().Decode(input, output, width));
        EXPECT_TRUE(input.empty());
        EXPECT_TRUE(output == plain);
    }
}

// A run of one byte makes every code after the first the one the encoder has
// just added, so the decoder meets each before it is in its dictionary, up to
// and including the last entry that fits the width; the run goes on well past
// that point.
TEST(Lzw, RunOfOneByteFillsTheDictionaryWithCodesNotYetKnown)
{
    const struct
    {
        unsigned width;
        size_t length;
    } cases[] = {{9, 50000}, {10, 400000}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE("width " + std::to_string(c.width));
        const CLzw::TBytes plain(c.length, 'x');
        const CLzw::TBytes encoded = Encoded(plain, c.width);
        // The codes of the run grow by one byte each until the dictionary is
        // full, then stay at the longest entry's length.
        const size_t entries = (size_t(1) << c.width) - 256;
        const size_t filled = 1 + entries * (entries + 3) / 2;
        ASSERT_LT(filled, c.length);
        const size_t codes = entries + 1 + (c.length - filled + entries) / (entries + 1);
        EXPECT_EQ((codes * c.width + 7) / 8, encoded.size());

        CLzw::TBytes input = encoded;
        CLzw::TBytes output;
        EXPECT_TRUE(CLzw().Decode(input, output, c.width));
        EXPECT_TRUE(output == plain);
    }
}

TEST(Lzw, RoundTripsRepetitiveAndSmallAlphabetInputs)
{
    std::string text;
    for (int i = 0; i < 3000; ++i)
    {
        text += "TOBEORNOTTOBEORTOBEORNOT#" + std::to_string(i % 17);
    }
    const CLzw::TBytes inputs[] = {
        Bytes("A"),
        CLzw::TBytes(5000, 'x'),
        Bytes(text),
        RandomBytes(200000, 2, 7),
        RandomBytes(200000, 5, 8),
    };
    for (const CLzw::TBytes& plain : inputs)
    {
        for (unsigned width : {9u, 12u, 16u})
        {
            SCOPED_TRACE("size " + std::to_string(plain.size()) + " width " + std::to_string(width));
            CLzw::TBytes input = Encoded(plain, width);
            CLzw::TBytes output;
            EXPECT_TRUE(CLzw().Decode(input, output, width));
            EXPECT_TRUE(output == plain);
        }
    }
}

TEST(Lzw, WidthOutsideTheSupportedRangeIsRefused)
{
    for (unsigned width : {0u, 1u, 7u, 17u, 32u})
    {
        SCOPED_TRACE("width " + std::to_string(width));
        CLzw::TBytes input = Bytes("ABC");
        CLzw::TBytes output;
        EXPECT_FALSE(CLzw().Encode(input, output, width));
        EXPECT_FALSE(CLzw().Decode(input, output, width));
        EXPECT_EQ(input, Bytes("ABC"));
        EXPECT_TRUE(output.empty());
    }
}

TEST(Lzw, CodesBeyondTheDictionaryStopDecoding)
{
    struct SCase
    {
        const char* what;
        CLzw::TBytes codes;
        std::string decodedBefore;
    };
    const SCase cases[] = {
        {"first code is not a single byte", {0x00, 0x01}, ""},
        {"first code is the next one to be added", {0x00, 0x01, 0x41, 0x00}, ""},
        {"a code two past the dictionary's end", {0x41, 0x00, 0x01, 0x01}, "A"},
        {"the largest code", {0x41, 0x00, 0x42, 0x00, 0xFF, 0xFF}, "AB"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        CLzw::TBytes input = c.codes;
        CLzw::TBytes output;
        EXPECT_FALSE(CLzw().Decode(input, output, 16));
        EXPECT_EQ(output, Bytes(c.decodedBefore));
    }
}

TEST(Lzw, InputShorterThanOneCodeDecodesToNothing)
{
    CLzw::TBytes input = {0x41};
    CLzw::TBytes output;
    EXPECT_TRUE(CLzw().Decode(input, output, 12));
    EXPECT_TRUE(output.empty());
}

// Arbitrary bytes never make the decoder read outside its dictionary; the
// sanitizer builds watch the memory accesses.
TEST(Lzw, ArbitraryInputNeverCrashesTheDecoder)
{
    for (unsigned width = CLzw::kMinWidth; width <= CLzw::kMaxWidth; ++width)
    {
        for (unsigned seed = 0; seed < 20; ++seed)
        {
            CLzw::TBytes input = RandomBytes(1 + seed * 97, 256, seed * 31 + width);
            CLzw::TBytes output;
            CLzw().Decode(input, output, width);
        }
    }
}

// Codes 256, 257, 258, ... each name the longest string so far plus one byte,
// so n codes expand to about n * n / 2 bytes. A limit keeps the output at it,
// still checks every code after it, and changes nothing below it.
TEST(Lzw, OutputLimitBoundsAnInputThatExpandsQuadratically)
{
    const unsigned width = 16;
    const CLzw::TBytes plain(2000u * 2001u / 2, 'x');
    const CLzw::TBytes encoded = Encoded(plain, width);
    for (size_t limit : {size_t(0), size_t(1), size_t(12345), plain.size() - 1, plain.size(), plain.size() + 1})
    {
        SCOPED_TRACE("limit " + std::to_string(limit));
        CLzw::TBytes input = encoded;
        CLzw::TBytes output = Bytes(">");
        EXPECT_TRUE(CLzw().Decode(input, output, width, limit));
        EXPECT_TRUE(input.empty());
        ASSERT_EQ(1 + std::min(limit, plain.size()), output.size());
        EXPECT_TRUE(std::equal(output.begin() + 1, output.end(), plain.begin()));
    }
    // A bad code past the limit still fails the input.
    CLzw::TBytes input = encoded;
    input.push_back(0xFF);
    input.push_back(0xFF);
    CLzw::TBytes output;
    EXPECT_FALSE(CLzw().Decode(input, output, width, 10));
    EXPECT_EQ(10u, output.size());
}
