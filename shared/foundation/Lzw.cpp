// LZW codec: compresses and expands byte queues with fixed-width codes.
#include "shared/foundation/Lzw.h"

#include <algorithm>

// Seeds codes 0 to 255 with the one-byte strings, so a byte's code equals its value; these are
// never put in mIndex, because Encode starts each string from the byte itself.
CLzw::CLzw()
    : mPending(0)
{
    mDictionary.reserve(256);
    for (uint32_t b = 0; b < 256; ++b)
    {
        mDictionary.push_back(SEntry{kNoPrefix, static_cast<unsigned char>(b), 1, static_cast<unsigned char>(b)});
    }
}

void CLzw::AddEntry(uint32_t code, unsigned char byte)
{
    const uint32_t added = static_cast<uint32_t>(mDictionary.size());
    // The new code is the current size, so codes are handed out in order; length and first byte
    // come from the prefix, e.g. adding (65, 'B') gives length 2 and first byte 'A'.
    mDictionary.push_back(SEntry{code, byte, mDictionary[code].length + 1, mDictionary[code].first});
    mIndex.emplace(Key(code, byte), added);
}

int32_t CLzw::FindCode(uint32_t code, unsigned char byte) const
{
    const auto found = mIndex.find(Key(code, byte));
    return found == mIndex.end() ? -1 : static_cast<int32_t>(found->second);
}

unsigned char CLzw::AppendEntry(uint32_t code, TBytes& output, size_t limit) const
{
    const size_t start = output.size();
    if (start < limit)
    {
        // Walk the prefixes from the last byte back to the first; an entry is at
        // most 2^kMaxWidth bytes, so the cut comes after.
        const size_t length = mDictionary[code].length;
        output.resize(start + length);
        size_t at = start + length;
        uint32_t walk = code;
        while (walk != kNoPrefix)
        {
            output[--at] = mDictionary[walk].last;
            walk = mDictionary[walk].prefix;
        }
        if (output.size() > limit)
        {
            output.resize(limit);
        }
    }
    // The first byte is returned even when the limit left nothing to append, so Decode keeps
    // growing its dictionary the same way past maxOutput.
    return mDictionary[code].first;
}

void CLzw::WriteCode(uint32_t code, TBytes& output, unsigned width)
{
    uint32_t value = 0;
    // The output's last byte already holds mPending bits; it is taken back and the new code is
    // placed above them.
    if (mPending >= 1 && !output.empty())
    {
        value = output.back();
        output.pop_back();
    }
    value |= (code & 0xFFFFu) << mPending;
    // Example at width 9 from 0 pending: 65 gives bytes 0x41 and 0x00 with 1 pending; then 66
    // takes back 0x00, shifts to 0x84, and writes 0x84 and 0x00 with 2 pending.
    unsigned bits = mPending + width;
    while (bits >= 8)
    {
        output.push_back(static_cast<unsigned char>(value & 0xFFu));
        value >>= 8;
        bits -= 8;
    }
    if (bits >= 1)
    {
        output.push_back(static_cast<unsigned char>(value & 0xFFu));
    }
    mPending = bits;
}

size_t CLzw::AvailableBits(const TBytes& input) const
{
    if (input.empty())
    {
        return 0;
    }
    // When the front byte is partly read, its 8 - mPending read bits do not count, e.g. 3 bytes
    // with 5 pending give 21.
    return input.size() * 8 - (mPending != 0 ? 8 - mPending : 0);
}

uint32_t CLzw::ReadCode(TBytes& input, unsigned width)
{
    uint32_t value = 0;
    unsigned got = 0;
    while (got < width && !input.empty())
    {
        // start is the bit offset of the first unread bit in the front byte.
        const unsigned start = mPending != 0 ? 8 - mPending : 0;
        const unsigned available = 8 - start;
        // Example at width 9 on whole bytes: 8 bits are taken and the byte is popped, then 1 bit
        // of the next, leaving mPending 7 so the next read starts at bit 1.
        const unsigned take = available < width - got ? available : width - got;
        const uint32_t bits = (uint32_t(input.front()) >> start) & ((1u << take) - 1u);
        value |= bits << got;
        got += take;
        if (take == available)
        {
            input.pop_front();
            mPending = 0;
        }
        else
        {
            mPending = available - take;
        }
    }
    return value;
}

bool CLzw::Encode(TBytes& input, TBytes& output, unsigned width)
{
    if (!IsValidWidth(width))
    {
        return false;
    }
    if (input.empty())
    {
        return true;
    }
    // w holds the code of the longest string read so far that is in the dictionary.
    uint32_t w = input.front();
    input.pop_front();
    while (!input.empty())
    {
        const unsigned char c = input.front();
        input.pop_front();
        const int32_t extended = FindCode(w, c);
        if (extended >= 0)
        {
            w = static_cast<uint32_t>(extended);
            continue;
        }
        // Example: "ABAB" at width 9 writes 65, 66 and 256, adding 256 = "AB" and 257 = "BA".
        WriteCode(w, output, width);
        // Once the dictionary is full it stays as it is: a larger code would
        // not fit the width.
        if (CanAdd(width))
        {
            // At width 8 the 256 seeded entries already fill 2^8, so nothing is added and each
            // byte goes out as its own code.
            AddEntry(w, c);
        }
        w = c;
    }
    WriteCode(w, output, width);
    return true;
}

bool CLzw::Decode(TBytes& input, TBytes& output, unsigned width, size_t maxOutput)
{
    if (!IsValidWidth(width))
    {
        return false;
    }
    // Fewer bits than one code, empty input included, hold no code, so nothing is read.
    if (AvailableBits(input) < width)
    {
        return true;
    }
    uint32_t previous = ReadCode(input, width);
    // The first code has no previous string, so it must already be in the dictionary; a rejected
    // code stays consumed.
    if (!IsCode(previous))
    {
        return false;
    }
    // Counted from the output's size on entry.
    const size_t limit = output.size() + std::min(maxOutput, output.max_size() - output.size());
    // With the default maxOutput, the min keeps the sum from overflowing and the limit becomes
    // max_size.
    unsigned char first = AppendEntry(previous, output, limit);
    while (AvailableBits(input) >= width)
    {
        const uint32_t code = ReadCode(input, width);
        if (IsCode(code))
        {
            first = AppendEntry(code, output, limit);
            if (CanAdd(width))
            {
                // The decoder adds entries one code behind the encoder. For example, decoding 65,
                // 66, 256 adds 256 = "AB" on reading 66, then appends "AB", giving "ABAB".
                AddEntry(previous, first);
            }
        }
        else if (code == mDictionary.size() && CanAdd(width))
        {
            // The string the encoder added just before writing it: the
            // previous string followed by its own first byte.
            AddEntry(previous, first);
            // Example: "AAA" encodes to 65, 256; on reading 256 the dictionary holds 256 entries,
            // so "AA" is added and then appended.
            first = AppendEntry(code, output, limit);
        }
        else
        {
            // A code above the dictionary size, or equal to it once the dictionary is full, cannot
            // come from the encoder.
            return false;
        }
        previous = code;
    }
    // Fewer than width bits left over are the encoder's zero fill.
    input.clear();
    // The input is gone, so the partial-byte count is reset and the next Decode starts on a byte
    // boundary.
    mPending = 0;
    return true;
}
