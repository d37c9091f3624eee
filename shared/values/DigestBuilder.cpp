// Builds a digest from values of the system's types, each fed as its text.
#include "shared/values/DigestBuilder.h"

#include <cstdio>

#include "shared/values/Argument.h"
#include "shared/values/Colour16.h"
#include "shared/values/Colour8.h"
#include "shared/values/Date.h"
#include "shared/values/IpAddress.h"
#include "shared/values/Time.h"
#include "shared/values/Version.h"

CDigestBuilder::CDigestBuilder()
    : mDirty(true)
{
}

void CDigestBuilder::AddText(const std::string& text)
{
    mHash.Input(text.data(), text.size());
    mDirty = true;
}

void CDigestBuilder::Add(std::int32_t value)
{
    AddText(std::to_string(value));
}

void CDigestBuilder::Add(std::uint32_t value)
{
    AddText(std::to_string(value));
}

void CDigestBuilder::Add(TArgumentType value)
{
    Add(static_cast<std::uint32_t>(value));
}

void CDigestBuilder::Add(TPlaybackCommand value)
{
    Add(static_cast<std::uint32_t>(value));
}

void CDigestBuilder::Add(TPlayState value)
{
    Add(static_cast<std::uint32_t>(value));
}

void CDigestBuilder::Add(float value)
{
    // Enough room for the largest float in "%f": 39 digits and six decimals.
    char text[64];
    const int length = std::snprintf(text, sizeof(text), "%f", static_cast<double>(value));
    AddText(length > 0 ? std::string(text, static_cast<std::size_t>(length)) : std::string());
}

void CDigestBuilder::Add(const std::string& value)
{
    AddText(value);
}

void CDigestBuilder::Add(const char* value)
{
    AddText(value != nullptr ? std::string(value) : std::string());
}

void CDigestBuilder::Add(const CVersion& value)
{
    AddText(value.ToString());
}

void CDigestBuilder::Add(const CIpAddress& value)
{
    AddText(value.ToStringWithPort());
}

void CDigestBuilder::Add(const CDate& value)
{
    AddText(value.ToString());
}

void CDigestBuilder::Add(const CTime& value)
{
    AddText(value.Serialise());
}

void CDigestBuilder::Add(const CColour16& value)
{
    AddText(value.ToString());
}

void CDigestBuilder::Add(const CColour8& value)
{
    AddText(value.ToString());
}

void CDigestBuilder::Add(const CArgument& value)
{
    AddText(value.ToDisplayString());
}

void CDigestBuilder::Add(const CDigest& value)
{
    AddText(value.ToString());
}

CDigest CDigestBuilder::GetDigest()
{
    if (mDirty)
    {
        // Complete a copy, so the running computation stays open for more values.
        SHA1 completed = mHash;
        std::uint32_t words[SHA1::kWordCount] = {};
        // Only a message of 2^64 bits or more fails; its digest is all zeros.
        completed.Result(words);
        for (unsigned i = 0; i < SHA1::kWordCount; ++i)
        {
            mDigest.SetWord(i, words[i]);
        }
        mDirty = false;
    }
    return mDigest;
}
