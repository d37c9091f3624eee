// A DMX channel range: offset, the two ends of its value range and the function of the channel.
#include "shared/values/Range.h"

#include "shared/values/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tinyxml.h>

static const int kLastByte = 255;

// A byte mapped from 0 .. 1 onto low .. high, truncated toward zero.
static std::uint8_t MapFraction(double fraction, std::uint8_t low, std::uint8_t high)
{
    const double value = fraction * (static_cast<int>(high) - static_cast<int>(low)) + low;
    return static_cast<std::uint8_t>(std::trunc(value));
}

CRange::CRange()
    : CRange(TChannelFunction::Unknown)
{
}

CRange::CRange(TChannelFunction function)
    : mOffset(0), mLow(0), mHigh(kLastByte), mSet(false), mFunction(function)
{
}

CRange::CRange(TChannelFunction function, int offset, std::uint8_t low, std::uint8_t high)
    : mOffset(offset), mLow(low), mHigh(high), mSet(true), mFunction(function)
{
}

bool CRange::operator==(const CRange& other) const
{
    return mFunction == other.mFunction && mLow == other.mLow && mHigh == other.mHigh
        && mOffset == other.mOffset && mSet == other.mSet;
}

bool CRange::operator!=(const CRange& other) const
{
    return !(*this == other);
}

void CRange::SetOffset(int offset)
{
    mOffset = std::min(std::max(offset, 0), kLastOffset);
    mSet = true;
}

void CRange::SetLow(int low)
{
    mLow = static_cast<std::uint8_t>(std::min(std::max(low, 0), kLastByte));
    mSet = true;
}

void CRange::SetHigh(int high)
{
    mHigh = static_cast<std::uint8_t>(std::min(std::max(high, 0), kLastByte));
    mSet = true;
}

std::uint8_t CRange::GetMinimum() const
{
    return std::min(mLow, mHigh);
}

std::uint8_t CRange::GetMaximum() const
{
    return std::max(mLow, mHigh);
}

bool CRange::Contains(int value) const
{
    return value >= GetMinimum() && value <= GetMaximum();
}

std::uint8_t CRange::MapByte(std::uint8_t value) const
{
    return MapFraction(value / static_cast<double>(kLastByte), mLow, mHigh);
}

std::uint8_t CRange::MapLevel(float level) const
{
    const double fraction = std::isnan(level) ? 0.0 : std::min(std::max(static_cast<double>(level), 0.0), 1.0);
    return MapFraction(fraction, mLow, mHigh);
}

float CRange::GetFraction(std::uint8_t value) const
{
    const int span = static_cast<int>(mHigh) - static_cast<int>(mLow);
    if (span == 0)
    {
        return 0.0f;
    }
    return static_cast<float>(static_cast<int>(value) - static_cast<int>(mLow)) / static_cast<float>(span);
}

void CRange::WriteXml(TiXmlNode* node) const
{
    if (!node)
    {
        return;
    }
    TiXmlElement* element = new TiXmlElement("range");
    element->SetAttribute("function", GetChannelFunctionName(mFunction));
    element->SetAttribute("offset", mOffset);
    char text[32];
    std::snprintf(text, sizeof(text), "%u,%u", static_cast<unsigned>(mLow), static_cast<unsigned>(mHigh));
    element->LinkEndChild(new TiXmlText(text));
    node->LinkEndChild(element);
}

bool CRange::ReadXml(const TiXmlNode* node)
{
    const TiXmlElement* element = node ? node->ToElement() : nullptr;
    if (!element)
    {
        return false;
    }
    bool complete = true;
    if (const char* name = element->Attribute("function"))
    {
        const TChannelFunction function = GetChannelFunctionFromName(name);
        if (function != TChannelFunction::Unknown)
        {
            mFunction = function;
        }
    }
    if (const char* offset = element->Attribute("offset"))
    {
        complete = ReadIntPrefix(offset, 10, mOffset) && complete;
    }
    // "low,high"; each number keeps its low 8 bits.
    const char* text = element->GetText();
    const std::string values = text ? text : "";
    unsigned low = 0;
    unsigned high = 0;
    std::size_t end = 0;
    if (ReadUnsignedPrefix(values, low, &end) && end < values.size() && values[end] == ','
        && ReadUnsignedPrefix(values.substr(end + 1), high))
    {
        mLow = static_cast<std::uint8_t>(low & 0xFF);
        mHigh = static_cast<std::uint8_t>(high & 0xFF);
    }
    else
    {
        complete = false;
    }
    mSet = true;
    return complete;
}
