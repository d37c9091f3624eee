// A 20-byte digest of five 32-bit words, as cached by subjects and produced by the digest builder.
#include "shared/values/Digest.h"

#include <cctype>
#include <cstdio>

static const unsigned kDigitsPerWord = 8;

CDigest::CDigest()
    : mWords{ 0, 0, 0, 0, 0 }
{
}

std::uint32_t CDigest::GetWord(unsigned index) const
{
    return index < kWordCount ? mWords[index] : 0;
}

void CDigest::SetWord(unsigned index, std::uint32_t value)
{
    if (index < kWordCount)
    {
        mWords[index] = value;
    }
}

bool CDigest::operator==(const CDigest& other) const
{
    for (unsigned i = 0; i < kWordCount; ++i)
    {
        if (mWords[i] != other.mWords[i])
        {
            return false;
        }
    }
    return true;
}

bool CDigest::operator!=(const CDigest& other) const
{
    return !(*this == other);
}

std::string CDigest::ToString() const
{
    std::string text;
    for (unsigned i = 0; i < kWordCount; ++i)
    {
        char word[16];
        std::snprintf(word, sizeof(word), "%08X", static_cast<unsigned>(mWords[i]));
        text += word;
    }
    return text;
}

bool CDigest::FromString(const std::string& text)
{
    for (unsigned i = 0; i < kWordCount; ++i)
    {
        const std::string::size_type start = i * kDigitsPerWord;
        if (text.size() < start + kDigitsPerWord)
        {
            return false;
        }
        std::uint32_t word = 0;
        for (unsigned d = 0; d < kDigitsPerWord; ++d)
        {
            const unsigned char c = static_cast<unsigned char>(text[start + d]);
            if (!std::isxdigit(c))
            {
                return false;
            }
            const unsigned digit = std::isdigit(c) ? c - '0' : std::toupper(c) - 'A' + 10;
            word = (word << 4) | digit;
        }
        mWords[i] = word;
    }
    return true;
}
