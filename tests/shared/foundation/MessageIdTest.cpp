// Tests of the message ids and their printed names.
#include "shared/foundation/names/MessageId.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

namespace
{

// One expected pairing of a raw id with its printed name, where an empty name means GetMessageName
// has none for that id.
struct MessageIdCase
{
    std::uint32_t id;
    const char* name;
};

TEST(MessageIdTest, NamesOfTableIdsAndEmptyForTheRest)
{
    // The cases probe the table's edges: 49 just before the gap at 50, 184 between named ids, 345
    // as the last name before 373, and the largest uint32.
    const MessageIdCase cases[] = {
        {0, "Notify"},
        {1, "GetCount"},
        {5, "ccGetCountChange"},
        {49, "ccMoveWheel"},
        {50, ""},  // gap
        {51, "SetAttribute"},
        {183, "ccGetDate"},
        {184, ""},  // named enumerator, but outside the printed table
        {185, "ccGetSize"},
        {345, "ccGetPersonality"},
        {346, ""},
        {369, ""},
        {372, ""},
        {373, "Unknown"},
        {374, ""},
        {375, ""},
        {389, ""},
        {0xFFFFFFFFu, ""},
    };
    for (const MessageIdCase& c : cases)
    {
        EXPECT_EQ(c.name, GetMessageName(c.id)) << "id " << c.id;
    }
}

TEST(MessageIdTest, TableHoldsDistinctNamesOnlyUpToUnknown)
{
    std::set<std::string> names;
    // The scan runs far past 373, so a name anywhere above it fails the check on id.
    for (std::uint32_t id = 0; id < 2000; ++id)
    {
        const std::string name = GetMessageName(id);
        if (!name.empty())
        {
            // insert returns false in second when the name is already in the set, which flags a
            // name printed for two ids.
            EXPECT_TRUE(names.insert(name).second) << "duplicate " << name;
            EXPECT_LE(id, 373u);
        }
    }
    // Ids 0 to 373 are 374 values, so 268 names means 106 of those ids print empty.
    EXPECT_EQ(268u, names.size());
}

TEST(MessageIdTest, EnumeratorsMatchTheirValues)
{
    // Enumerators paired with an empty name exist in TMessageId but have no printed name.
    const struct
    {
        TMessageId id;
        std::uint32_t value;
        const char* name;
    } cases[] = {
        {TMessageId::Notify, 0, "Notify"},
        {TMessageId::GetLabel, 13, "GetLabel"},
        {TMessageId::SetLabel, 14, "SetLabel"},
        {TMessageId::ccBeepSuccess, 225, "ccBeepSuccess"},
        {TMessageId::ccGetVersion, 318, "ccGetVersion"},
        {TMessageId::Unknown, 373, "Unknown"},
        {TMessageId::ccSetDate, 184, ""},
        {TMessageId::ccGetProgress, 369, ""},
        {TMessageId::ccGetIpAddress, 375, ""},
        {TMessageId::ccGetOem, 385, ""},
        {TMessageId::ccToggleOem, 387, ""},
        {TMessageId::ccRestore, 389, ""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.value, static_cast<std::uint32_t>(c.id));
        // Here GetMessageName gets the enumerator itself, not its number.
        EXPECT_EQ(c.name, GetMessageName(c.id)) << "id " << c.value;
    }
}

}  // namespace
