// A MIDI channel message to match: message type, channel (-1 for any) and first data byte.
#pragma once

#include "shared/foundation/names/MidiMessage.h"

#include <cstdint>
#include <string>

class CMidiAddress
{
public:
    static constexpr int kAnyChannel = -1;

    CMidiAddress();    // Note On, channel 0, index 0

    // From status byte x 256 + first data byte; bits above 15 are ignored.
    void SetFromWord(std::uint32_t word);

    TMidiMessage GetMessageType() const { return mMessageType; }
    void SetMessageType(TMidiMessage type) { mMessageType = type; }
    int GetChannel() const { return mChannel; }
    void SetChannel(int channel) { mChannel = channel; }
    std::uint8_t GetIndex() const { return mIndex; }
    void SetIndex(std::uint8_t index) { mIndex = index; }

    // Equal when type and index agree and the channels agree or either is any channel.
    bool operator==(const CMidiAddress& other) const;
    bool operator!=(const CMidiAddress& other) const;
    // Order by channel only.
    bool operator<(const CMidiAddress& other) const;
    bool operator>(const CMidiAddress& other) const;

    std::string ToString() const;          // "Channel 1 - Message 9 - Index 60"
    std::string GetDescription() const;    // "Note On - Index 60"
    // Reads the text of ToString; a piece that does not read gives channel -1, message type
    // Note Off or index 0. A hyphen followed by a digit is a minus sign, not a separator, so
    // the any-channel address reads back.
    void FromString(const std::string& text);

private:
    TMidiMessage mMessageType;
    int mChannel;
    std::uint8_t mIndex;
};
