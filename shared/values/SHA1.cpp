// SHA-1 message digest over bytes fed in any number of pieces.
#include "shared/values/SHA1.h"

#include <cstring>

namespace
{

// The five words the hash state starts from; Reset copies them into mHash, and every ProcessBlock
// then adds its result onto mHash.
const std::uint32_t kInitialHash[SHA1::kWordCount] = {
    0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};

// Where the 64-bit bit length starts in the last block.
const int kLengthOffset = 56;

std::uint32_t RotateLeft(std::uint32_t value, unsigned bits)
{
    // Correct only for bits 1 to 31, because a shift of a 32-bit value by 32 is undefined; the
    // callers here pass 1, 5 and 30.
    return (value << bits) | (value >> (32 - bits));
}

} // namespace

SHA1::SHA1()
{
    // Reset sets every field, so a new object needs no other setup before Input.
    Reset();
}

void SHA1::Reset()
{
    std::memcpy(mHash, kInitialHash, sizeof(mHash));
    mLengthLow = 0;
    mLengthHigh = 0;
    std::memset(mBlock, 0, sizeof(mBlock));
    mBlockIndex = 0;
    mComputed = false;
    mCorrupted = false;
}

void SHA1::Input(const unsigned char* bytes, std::size_t length)
{
    if (length == 0 || bytes == nullptr)
    {
        return;
    }
    // After Result has padded, more bytes would be hashed behind the length trailer, so the object
    // turns corrupted instead and stays so until Reset.
    if (mComputed || mCorrupted)
    {
        mCorrupted = true;
        return;
    }
    for (std::size_t i = 0; i < length && !mCorrupted; ++i)
    {
        mBlock[mBlockIndex++] = bytes[i];
        // The length counts bits, 8 per byte, in two 32-bit halves, and a wrap of the low half to
        // 0 carries into the high half. Example: after 536870912 bytes the low half returns to 0
        // and the high half becomes 1.
        mLengthLow += 8;
        if (mLengthLow == 0)
        {
            ++mLengthHigh;
            if (mLengthHigh == 0)
            {
                // The message no longer fits the 64-bit length.
                mCorrupted = true;
            }
        }
        // A full 64-byte block is compressed at once, and ProcessBlock sets the index back to 0,
        // so between calls at most 63 bytes wait in mBlock.
        if (mBlockIndex == static_cast<std::int32_t>(kBlockSize))
        {
            ProcessBlock();
        }
    }
}

void SHA1::Input(const char* bytes, std::size_t length)
{
    Input(reinterpret_cast<const unsigned char*>(bytes), length);
}

void SHA1::Input(unsigned char byte)
{
    Input(&byte, 1);
}

void SHA1::Input(char byte)
{
    Input(reinterpret_cast<const unsigned char*>(&byte), 1);
}

SHA1& SHA1::operator<<(unsigned char byte)
{
    Input(byte);
    return *this;
}

SHA1& SHA1::operator<<(char byte)
{
    Input(byte);
    return *this;
}

SHA1& SHA1::operator<<(const unsigned char* text)
{
    if (text != nullptr)
    {
        // The NUL ends the text and is not hashed; each byte goes through the single-byte Input.
        for (; *text != 0; ++text)
        {
            Input(*text);
        }
    }
    return *this;
}

SHA1& SHA1::operator<<(const char* text)
{
    return *this << reinterpret_cast<const unsigned char*>(text);
}

bool SHA1::Result(std::uint32_t (&words)[kWordCount])
{
    if (mCorrupted)
    {
        return false;
    }
    if (!mComputed)
    {
        // Padding runs only once: a second Result skips it, since padding again would change
        // mHash.
        Pad();
        mComputed = true;
    }
    std::memcpy(words, mHash, sizeof(mHash));
    return true;
}

void SHA1::ProcessBlock()
{
    std::uint32_t w[80];
    // Words are read big-endian: the bytes 0x01 0x02 0x03 0x04 give 0x01020304.
    for (unsigned t = 0; t < 16; ++t)
    {
        w[t] = (std::uint32_t(mBlock[t * 4]) << 24) | (std::uint32_t(mBlock[t * 4 + 1]) << 16)
            | (std::uint32_t(mBlock[t * 4 + 2]) << 8) | std::uint32_t(mBlock[t * 4 + 3]);
    }
    // Each of words 16 to 79 is the XOR of four earlier words, rotated left by 1.
    for (unsigned t = 16; t < 80; ++t)
    {
        w[t] = RotateLeft(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
    }

    std::uint32_t a = mHash[0];
    std::uint32_t b = mHash[1];
    std::uint32_t c = mHash[2];
    std::uint32_t d = mHash[3];
    std::uint32_t e = mHash[4];
    // 80 rounds in four bands of 20, each band with its own mixing function f and constant k; a to
    // e shift one place per round.
    for (unsigned t = 0; t < 80; ++t)
    {
        std::uint32_t f;
        std::uint32_t k;
        if (t < 20)
        {
            f = (b & c) | (~b & d);
            k = 0x5A827999u;
        }
        else if (t < 40)
        {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1u;
        }
        else if (t < 60)
        {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDCu;
        }
        else
        {
            f = b ^ c ^ d;
            k = 0xCA62C1D6u;
        }
        const std::uint32_t temp = RotateLeft(a, 5) + f + e + w[t] + k;
        e = d;
        d = c;
        c = RotateLeft(b, 30);
        b = a;
        a = temp;
    }
    // The block's result is added, modulo 2^32, onto the running state, which chains the blocks.
    mHash[0] += a;
    mHash[1] += b;
    mHash[2] += c;
    mHash[3] += d;
    mHash[4] += e;
    mBlockIndex = 0;
}

void SHA1::Pad()
{
    // Example: with 55 bytes waiting, 0x80 lands at index 55, the index becomes 56 and one block
    // holds 0x80 and the length; with 56 bytes waiting, the index becomes 57, so this block is
    // zero-filled and compressed first.
    mBlock[mBlockIndex++] = 0x80;
    if (mBlockIndex > kLengthOffset)
    {
        // No room for the length in this block: it goes into one more.
        while (mBlockIndex < static_cast<std::int32_t>(kBlockSize))
        {
            mBlock[mBlockIndex++] = 0;
        }
        ProcessBlock();
    }
    while (mBlockIndex < kLengthOffset)
    {
        mBlock[mBlockIndex++] = 0;
    }
    // High half first, so the 64-bit length fills bytes 56 to 63 big-endian and the block is
    // exactly full for the last ProcessBlock.
    const std::uint32_t halves[2] = {mLengthHigh, mLengthLow};
    for (std::uint32_t half : halves)
    {
        mBlock[mBlockIndex++] = static_cast<unsigned char>(half >> 24);
        mBlock[mBlockIndex++] = static_cast<unsigned char>(half >> 16);
        mBlock[mBlockIndex++] = static_cast<unsigned char>(half >> 8);
        mBlock[mBlockIndex++] = static_cast<unsigned char>(half);
    }
    ProcessBlock();
}
