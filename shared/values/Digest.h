// A 20-byte digest of five 32-bit words, as cached by subjects and produced by the digest builder.
#pragma once

#include <cstdint>
#include <string>

class CDigest
{
public:
    static constexpr unsigned kWordCount = 5;

    CDigest();    // all words zero

    // Word 0 first; an index beyond the last word reads 0 and is ignored when set.
    std::uint32_t GetWord(unsigned index) const;
    void SetWord(unsigned index, std::uint32_t value);

    bool operator==(const CDigest& other) const;
    bool operator!=(const CDigest& other) const;

    // 40 upper-case hexadecimal digits, word 0 first, each word most significant digit first.
    std::string ToString() const;
    // Reads words 0 to 4 from consecutive 8-digit pieces (either letter case); text after the 40th
    // character is ignored. Reading stops at a piece that is missing or not eight hexadecimal digits:
    // words read before it keep their new values, the others stay as they were, and false is returned.
    bool FromString(const std::string& text);

private:
    std::uint32_t mWords[kWordCount];
};
