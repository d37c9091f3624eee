// Defaults and firmware-image helpers of a fake unit's state.
#include "tools/fakeunit/FakeUnitState.h"

#include <cstdio>

CFakeUnitState CFakeUnitState::MakeDefault(unsigned number, uint32_t address)
{
    CFakeUnitState state;
    state.label = "Fake unit " + std::to_string(number);
    state.ip = address;
    // The MAC starts 02:00:00 and ends with the low 24 bits of `number`. Unit 258 (0x000102) gets
    // 02:00:00:00:01:02, and numbers from 2^24 on repeat the addresses of lower ones.
    state.mac = {{0x02, 0x00, 0x00, static_cast<uint8_t>(number >> 16), static_cast<uint8_t>(number >> 8),
                  static_cast<uint8_t>(number)}};
    state.pcbSerial = 1000 + number;
    return state;
}

void CFakeUnitState::AddSampleActionLists()
{
    // Cleared first so that no earlier list stays behind. The panel list gets one action of one
    // task, and the disabled show list gets one action of two tasks.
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

// Task t of an action: numbers as a unit stores them, the parameters telling tasks apart.
static CFakeTask MakeTask(unsigned list, unsigned action, unsigned t)
{
    // Each value cycles with its own period (7, 16, 32), and the last one encodes list and action.
    // For list 1, action 2, task 3 the values are 4, 6, 5, 4 and 2003.
    return CFakeTask{std::to_string(1 + t % 7), std::to_string(1 + (action + t) % 16),
                     std::to_string(1 + (list + t) % 32), std::to_string(t + 1),
                     std::to_string((list + 1) * 1000 + action + 1)};
}

// A trigger action: the fields a restore sends for an action of a list that is not a touch panel.
static CFakeAction MakeTriggerAction(unsigned list, unsigned action, unsigned tasks)
{
    CFakeAction made;
    made.label = "L" + std::to_string(list + 1) + " A" + std::to_string(action + 1);
    // For list 0, action 1 this gives label "L1 A2", trigger type 2, value 1 and flank 1.
    made.triggerType = std::to_string(1 + action % 3);
    made.triggerValue = std::to_string(list * 100 + action);
    made.triggerFlank = std::to_string(action % 2);
    for (unsigned t = 0; t < tasks; ++t)
    {
        made.tasks.push_back(MakeTask(list, action, t));
    }
    return made;
}

void CFakeUnitState::AddActionLists(unsigned lists, unsigned actions, unsigned tasks)
{
    // assign replaces every list with an empty one before filling, so a call with fewer lists
    // shrinks the vector and no old action survives.
    actionLists.assign(lists, CFakeActionList());
    for (unsigned l = 0; l < lists; ++l)
    {
        CFakeActionList& list = actionLists[l];
        const bool touchPanel = l == 0;
        list.source = touchPanel ? "Kestrivanol" : "List " + std::to_string(l + 1);
        // Lists 3, 6, 9 and so on (counted from 1) are disabled.
        list.enabled = l % 3 != 2;
        for (unsigned a = 0; a < actions; ++a)
        {
            CFakeAction action = MakeTriggerAction(l, a, tasks);
            if (touchPanel)
            {
                // A touch-panel action has a type and a colour instead of a trigger.
                action.triggerType.clear();
                action.triggerValue.clear();
                action.triggerFlank.clear();
                action.type = std::to_string(1 + a % 4);
                char colour[16];
                // The colour steps by 0x102030 per action and keeps 24 bits, so action 0 gives
                // "0x102030" and action 1 gives "0x204060".
                std::snprintf(colour, sizeof(colour), "0x%06X", ((a + 1) * 0x102030u) & 0xFFFFFFu);
                action.colour = colour;
            }
            list.actions.push_back(action);
        }
    }
}

void CFakeUnitState::UseTextValues()
{
    static const char* const kTexts[] = {"Red 0", "0x10", " +1", "1e3", "4abc", "note C", "\xff", "", "a&b <c>",
                                         "  ", "Stra\xc3\x9f" "e", "-7"};
    std::size_t next = 0;
    // One counter runs across all lists, actions and fields and wraps over the table, so
    // neighbouring fields get different texts and the pattern shifts from action to action.
    const auto text = [&]() { return std::string(kTexts[next++ % (sizeof(kTexts) / sizeof(kTexts[0]))]); };
    for (CFakeActionList& list : actionLists)
    {
        for (CFakeAction& action : list.actions)
        {
            action.triggerType = text();
            action.triggerValue = text();
            action.triggerFlank = text();
            for (CFakeTask& task : action.tasks)
            {
                task.type = text();
                task.feature = text();
                task.function = text();
                task.parameter0 = text();
                task.parameter1 = text();
            }
        }
    }
}

void CFakeUnitState::AddLargestActionLists()
{
    CFakeActionList list;
    list.source = "Show";
    list.enabled = false;
    list.actions.push_back(MakeTriggerAction(0, 0, kLargestFirstTasks));
    list.actions.push_back(MakeTriggerAction(0, 1, kLargestSecondTasks));
    // One list plus two actions of 1023 and 1022 tasks make 2048 items. The vector is replaced,
    // not appended to.
    actionLists = {list};
}

bool CFakeUnitState::GetImage(std::string& image) const
{
    image.clear();
    // With no chunks the result is false and the image is empty.
    bool valid = !chunks.empty();
    unsigned expected = 1;
    size_t seen = 0;
    for (const auto& chunk : chunks)
    {
        bool last = ++seen == chunks.size();
        // std::map iterates in index order. Chunks 1, 2, 4 fail at 4 because 3 was expected, and a
        // short chunk fails unless it is the last. The image is still joined in full when it is
        // invalid.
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
            // Bytes are read as unsigned char so that values above 127 add as positive numbers;
            // the sum wraps in uint32_t.
            sum += byte;
        }
    }
    return sum;
}

std::string CFakeUnitState::FormatVersion(const std::array<uint32_t, 3>& version)
{
    char text[40];
    // {1, 5, 2} prints as "1.05.2". The 40 bytes hold three 10-digit numbers, two dots and the
    // terminator.
    std::snprintf(text, sizeof(text), "%u.%02u.%u", version[0], version[1], version[2]);
    return text;
}
