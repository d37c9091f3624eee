// SHA-1 message digest over bytes fed in any number of pieces.
#pragma once

#include <cstddef>
#include <cstdint>

// Input after a result has been read, or a message of 2^64 bits or more,
// corrupts the computation: Result then returns false and writes nothing.
// Reset starts over.
class SHA1
{
public:
    static constexpr unsigned kWordCount = 5;
    static constexpr unsigned kBlockSize = 64;

    SHA1();
    SHA1(const SHA1& other) = default;
    SHA1& operator=(const SHA1& other) = default;
    virtual ~SHA1() = default;

    void Reset();

    // A length of 0 changes nothing, in any state; so does a null pointer.
    void Input(const unsigned char* bytes, std::size_t length);
    void Input(const char* bytes, std::size_t length);
    void Input(unsigned char byte);
    void Input(char byte);

    SHA1& operator<<(unsigned char byte);
    SHA1& operator<<(char byte);
    // Every byte of a NUL-terminated text, without the NUL; a null pointer
    // feeds nothing.
    SHA1& operator<<(const unsigned char* text);
    SHA1& operator<<(const char* text);

    // Completes the message on first use and writes H0 to H4; asking again
    // gives the same words. False, with nothing written, when corrupted.
    bool Result(std::uint32_t (&words)[kWordCount]);

private:
    // Compresses the full block into the hash words; the block index returns to 0.
    void ProcessBlock();
    // Appends 0x80, zero bytes and the 64-bit bit length, big-endian.
    void Pad();

    std::uint32_t mHash[kWordCount];
    std::uint32_t mLengthLow;
    std::uint32_t mLengthHigh;
    unsigned char mBlock[kBlockSize];
    std::int32_t mBlockIndex;
    bool mComputed;
    bool mCorrupted;
};
