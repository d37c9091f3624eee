// A DMX channel range: offset, the two ends of its value range and the function of the channel.
#pragma once

#include "shared/foundation/names/ChannelFunction.h"

#include <cstdint>

class TiXmlNode;

class CRange
{
public:
    static constexpr int kLastOffset = 511;

    CRange();
    explicit CRange(TChannelFunction function);
    // Takes the values as they are and marks the range as set.
    CRange(TChannelFunction function, int offset, std::uint8_t low, std::uint8_t high);

    bool operator==(const CRange& other) const;
    bool operator!=(const CRange& other) const;

    TChannelFunction GetFunction() const { return mFunction; }
    void SetFunction(TChannelFunction function) { mFunction = function; }
    int GetOffset() const { return mOffset; }
    void SetOffset(int offset);    // limited to 0 .. 511; marks the range as set
    std::uint8_t GetLow() const { return mLow; }
    void SetLow(int low);          // limited to 0 .. 255; marks the range as set
    std::uint8_t GetHigh() const { return mHigh; }
    void SetHigh(int high);        // limited to 0 .. 255; marks the range as set
    bool IsSet() const { return mSet; }
    void SetSet(bool set) { mSet = set; }

    std::uint8_t GetMinimum() const;
    std::uint8_t GetMaximum() const;
    // True when the value lies between low and high, in whichever order they stand.
    bool Contains(int value) const;
    // 0 .. 255 mapped onto low .. high (0 gives low, 255 high).
    std::uint8_t MapByte(std::uint8_t value) const;
    // 0 .. 1 mapped onto low .. high; values outside are limited, not a number counts as 0.
    std::uint8_t MapLevel(float level) const;
    // Where the byte lies from low (0) to high (1); 0 when low equals high.
    float GetFraction(std::uint8_t value) const;

    // Appends an element "range" with the attributes "function" and "offset" and the text
    // "low,high". Nothing happens for a null node.
    void WriteXml(TiXmlNode* node) const;
    // Reads an element as WriteXml writes it and marks the range as set. A function name the
    // table lacks and an offset that is not a number leave those fields alone; low and high keep
    // their values unless the text holds two numbers. Returns false when something did not read.
    bool ReadXml(const TiXmlNode* node);

private:
    int mOffset;
    std::uint8_t mLow;
    std::uint8_t mHigh;
    bool mSet;
    TChannelFunction mFunction;
};
