// Defaults and firmware-image helpers of a fake unit's state.
#include "tools/fakeunit/FakeUnitState.h"

#include <cstdio>

CFakeUnitState CFakeUnitState::MakeDefault(unsigned number, uint32_t address)
{
    CFakeUnitState state;
    state.label = "Fake unit " + std::to_string(number);
    state.ip = address;
    state.mac = {{0x02, 0x00, 0x00, static_cast<uint8_t>(number >> 16), static_cast<uint8_t>(number >> 8),
                  static_cast<uint8_t>(number)}};
    state.pcbSerial = 1000 + number;
    return state;
}

void CFakeUnitState::AddSampleActionLists()
{
    actionLists.clear();

    CFakeActionList panel;
    panel.source = "Kestrivanol";
    CFakeAction start;
    start.label = "Start";
    start.type = "2";
    start.colour = "0xFF8000";
    start.triggerFlank = "1";
    start.tasks.push_back(CFakeTask{"3", "4", "5", "6", "7"});
    panel.actions.push_back(start);
    actionLists.push_back(panel);

    CFakeActionList show;
    show.source = "Show";
    show.enabled = false;
    CFakeAction go;
    go.label = "Go";
    go.triggerType = "1";
    go.triggerValue = "12";
    go.triggerFlank = "0";
    go.tasks.push_back(CFakeTask{"3", "4", "5", "6", "7"});
    go.tasks.push_back(CFakeTask{"8", "9", "10", "11", "12"});
    show.actions.push_back(go);
    actionLists.push_back(show);
}

bool CFakeUnitState::GetImage(std::string& image) const
{
    image.clear();
    bool valid = !chunks.empty();
    unsigned expected = 1;
    size_t seen = 0;
    for (const auto& chunk : chunks)
    {
        bool last = ++seen == chunks.size();
        if (chunk.first != expected || (!last && chunk.second.size() != kChunkBytes))
        {
            valid = false;
        }
        image += chunk.second;
        ++expected;
    }
    return valid;
}

uint32_t CFakeUnitState::GetByteSum() const
{
    uint32_t sum = 0;
    for (const auto& chunk : chunks)
    {
        for (unsigned char byte : chunk.second)
        {
            sum += byte;
        }
    }
    return sum;
}

std::string CFakeUnitState::FormatVersion(const std::array<uint32_t, 3>& version)
{
    char text[40];
    std::snprintf(text, sizeof(text), "%u.%02u.%u", version[0], version[1], version[2]);
    return text;
}
