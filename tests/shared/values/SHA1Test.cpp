// SHA-1: published test vectors, block boundaries and the corrupted state.
#include "shared/values/SHA1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{

// Formats each of the kWordCount result words as eight uppercase hex digits, most significant
// first, so the string compares directly with published digests.
std::string Hex(const std::uint32_t (&words)[SHA1::kWordCount])
{
    std::string text;
    for (std::uint32_t word : words)
    {
        char piece[16];
        std::snprintf(piece, sizeof(piece), "%08X", word);
        text += piece;
    }
    return text;
}

// Fails the test if Result reports no digest; the words are zeroed first so the returned text is
// defined either way.
std::string HexResult(SHA1& hash)
{
    std::uint32_t words[SHA1::kWordCount] = {};
    EXPECT_TRUE(hash.Result(words));
    return Hex(words);
}

// Hashes the whole message in a single Input call on a fresh object.
std::string DigestOf(const std::string& message)
{
    SHA1 hash;
    hash.Input(message.data(), message.size());
    return HexResult(hash);
}

} // namespace

TEST(SHA1, PublishedTestVectors)
{
    struct SCase
    {
        std::string message;
        const char* digest;
    };
    const SCase cases[] = {
        {"abc", "A9993E364706816ABA3E25717850C26C9CD0D89D"},
        {"", "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
            "84983E441C3BD26EBAAE4AA1F95129E5E54670F1"},
        {std::string(1000000, 'a'), "34AA973CD4C4DAA4F61EEB2BDBAD27316534016F"},
        {"The quick brown fox jumps over the lazy dog", "2FD4E1C67A2D28FCED849EE1BB76E7391B93EB12"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE("message of " + std::to_string(c.message.size()) + " bytes");
        EXPECT_EQ(c.digest, DigestOf(c.message));
    }
}

// The million 'a' fed one byte at a time and in uneven pieces gives the same
// digest as in one piece.
TEST(SHA1, PiecesDoNotMatter)
{
    SHA1 byBytes;
    for (int i = 0; i < 1000000; ++i)
    {
        byBytes << 'a';
    }
    EXPECT_EQ("34AA973CD4C4DAA4F61EEB2BDBAD27316534016F", HexResult(byBytes));

    const std::string message(1000000, 'a');
    SHA1 byPieces;
    std::size_t at = 0;
    // Piece lengths follow piece * 3 % 997 + 1, giving 1, 4, 13, 40, 121, 364, 97 and so on, so
    // pieces start and end at varied offsets within the 64-byte blocks; the min trims the last
    // piece to what remains.
    for (std::size_t piece = 1; at < message.size(); piece = piece * 3 % 997 + 1)
    {
        const std::size_t length = std::min(piece, message.size() - at);
        byPieces.Input(message.data() + at, length);
        at += length;
    }
    EXPECT_EQ("34AA973CD4C4DAA4F61EEB2BDBAD27316534016F", HexResult(byPieces));

    SHA1 text;
    // The string, the single unsigned char and the empty unsigned char string together make "abc",
    // so the empty one must add nothing.
    text << "ab" << static_cast<unsigned char>('c') << reinterpret_cast<const unsigned char*>("");
    EXPECT_EQ("A9993E364706816ABA3E25717850C26C9CD0D89D", HexResult(text));
}

// Lengths around the padding limits: 55 bytes pad within one block, 56 to 63
// need a second block, 64 fill a block that is processed during input. Each
// is checked against the same message fed byte by byte across a Reset.
TEST(SHA1, PaddingAtBlockBoundaries)
{
    const struct
    {
        std::size_t length;
        const char* digest;
    } cases[] = {
        {55, "C1C8BBDC22796E28C0E15163D20899B65621D65A"},
        {56, "C2DB330F6083854C99D4B5BFB6E8F29F201BE699"},
        {63, "03F09F5B158A7A8CDAD920BDDC29B81C18A551F5"},
        {64, "0098BA824B5C16427BD7A1122A5A442A25EC644D"},
        {65, "11655326C708D70319BE2610E8A57D9A5B959D3B"},
    };
    // One object serves every length, so each Reset must clear all state left by the previous
    // message, whether that message was longer or shorter.
    SHA1 hash;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.length) + " bytes");
        EXPECT_EQ(c.digest, DigestOf(std::string(c.length, 'a')));
        hash.Reset();
        for (std::size_t i = 0; i < c.length; ++i)
        {
            hash.Input(static_cast<unsigned char>('a'));
        }
        EXPECT_EQ(c.digest, HexResult(hash));
    }
}

// Once Result has finalised, further bytes put the hash into a failed state: Result then returns
// false and does not write the output, until Reset starts over.
TEST(SHA1, InputAfterResultCorruptsUntilReset)
{
    SHA1 hash;
    hash << "abc";
    std::uint32_t words[SHA1::kWordCount] = {};
    ASSERT_TRUE(hash.Result(words));
    // Asking again gives the same words.
    EXPECT_EQ("A9993E364706816ABA3E25717850C26C9CD0D89D", HexResult(hash));

    // Nothing fed: still computed.
    hash.Input("x", 0);
    // A null pointer with a nonzero length and a null char string are both taken as no input, so
    // they do not count as input after the result.
    hash.Input(static_cast<const unsigned char*>(nullptr), 5);
    hash << static_cast<const char*>(nullptr);
    EXPECT_EQ("A9993E364706816ABA3E25717850C26C9CD0D89D", HexResult(hash));

    hash << 'x';
    // The words 1 to 5 show that a failing Result leaves the caller's buffer untouched.
    std::uint32_t untouched[SHA1::kWordCount] = {1, 2, 3, 4, 5};
    EXPECT_FALSE(hash.Result(untouched));
    EXPECT_EQ("0000000100000002000000030000000400000005", Hex(untouched));
    hash.Input("more", 4);
    EXPECT_FALSE(hash.Result(untouched));

    hash.Reset();
    hash << "abc";
    EXPECT_EQ("A9993E364706816ABA3E25717850C26C9CD0D89D", HexResult(hash));
}

TEST(SHA1, CopiesAreIndependent)
{
    SHA1 original;
    original << "ab";
    // The copy takes the state after "ab", and then each object finishes a different message, so
    // any shared state would spoil one of the two digests.
    SHA1 copy = original;
    copy << 'c';
    original << "cdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
    EXPECT_EQ("A9993E364706816ABA3E25717850C26C9CD0D89D", HexResult(copy));
    EXPECT_EQ("84983E441C3BD26EBAAE4AA1F95129E5E54670F1", HexResult(original));
}
