// LZW codec: compresses and expands byte queues with fixed-width codes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

// One codec serves one encoding or one decoding. The dictionary starts with
// the 256 one-byte strings and grows by one string per code after the first,
// until the next code would no longer fit the code width; from then on it stays
// as it is, on both sides, so every input decodes back to itself.
// Codes are packed into bytes least significant bit first; the last byte is
// filled up with zero bits at the top.
class CLzw
{
public:
    typedef std::deque<unsigned char> TBytes;

    // Smallest and largest code width in bits.
    static const unsigned kMinWidth = 8;
    static const unsigned kMaxWidth = 16;

    CLzw();

    // Takes every byte from the front of the input and appends its codes to the
    // output. Returns false, touching nothing, when the width is outside
    // kMinWidth..kMaxWidth.
    bool Encode(TBytes& input, TBytes& output, unsigned width);

    // Takes the codes from the front of the input and appends their bytes to the
    // output. Returns false when the width is outside kMinWidth..kMaxWidth
    // (nothing is touched) or when the input holds a code that the encoder
    // cannot have written; decoding stops at that code, the bytes decoded before
    // it stay in the output. At most maxOutput bytes are appended: the codes
    // after that are still checked, but cost no memory, so a small input made
    // to expand without bound cannot exhaust it.
    bool Decode(TBytes& input, TBytes& output, unsigned width, size_t maxOutput = static_cast<size_t>(-1));

private:
    // A dictionary string is the string of its prefix code followed by one byte.
    struct SEntry
    {
        uint32_t prefix;
        unsigned char last;
        uint32_t length;
        unsigned char first;
    };
    static const uint32_t kNoPrefix = 0xFFFFFFFFu;

    static uint32_t Key(uint32_t code, unsigned char byte) { return (code << 8) | byte; }
    static bool IsValidWidth(unsigned width) { return width >= kMinWidth && width <= kMaxWidth; }

    bool IsCode(uint32_t code) const { return code < mDictionary.size(); }
    bool CanAdd(unsigned width) const { return mDictionary.size() < (size_t(1) << width); }
    // Appends the string of the code followed by the byte.
    void AddEntry(uint32_t code, unsigned char byte);
    // The dictionary code of the string of the code followed by the byte, or -1.
    int32_t FindCode(uint32_t code, unsigned char byte) const;
    // Appends the string of the code to the output, cut at limit bytes of
    // output; returns its first byte.
    unsigned char AppendEntry(uint32_t code, TBytes& output, size_t limit) const;

    void WriteCode(uint32_t code, TBytes& output, unsigned width);
    // Bits of the input not yet read.
    size_t AvailableBits(const TBytes& input) const;
    uint32_t ReadCode(TBytes& input, unsigned width);

    std::vector<SEntry> mDictionary;
    // Encoder's index of the strings added so far: (prefix code, byte) to code.
    std::unordered_map<uint32_t, uint32_t> mIndex;
    // Encoding: valid bits in the output's last byte; decoding: unread bits in
    // the input's front byte (0 when it is whole).
    unsigned mPending;
};
