// Tests of the module ids and their printed names.
#include "shared/foundation/names/ModuleId.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

namespace
{

// One expected pairing of a raw id with its printed name, where an empty name means none.
struct ModuleIdCase
{
    std::uint32_t id;
    const char* name;
};

TEST(ModuleIdTest, NamesOfTableIdsAndEmptyForTheRest)
{
    // Names run without a gap up to 88, then Unknown stands alone at 93.
    const ModuleIdCase cases[] = {
        {0, "ColourManager"},
        {1, "ColourLibrary"},
        {69, "Engine"},
        {88, "UploadManager"},
        {89, ""},  // this program's modules have no printed name
        {90, ""},
        {92, ""},
        {93, "Unknown"},
        {94, ""},
        {0xFFFFFFFFu, ""},
    };
    for (const ModuleIdCase& c : cases)
    {
        EXPECT_EQ(c.name, GetModuleName(c.id)) << "id " << c.id;
    }
}

TEST(ModuleIdTest, TableHoldsNinetyDistinctNames)
{
    std::set<std::string> names;
    for (std::uint32_t id = 0; id < 1000; ++id)
    {
        const std::string name = GetModuleName(id);
        if (!name.empty())
        {
            EXPECT_TRUE(names.insert(name).second) << "duplicate " << name;
            // Only ids 0 to 88 and 93 may have names.
            EXPECT_TRUE(id <= 88 || id == 93) << id;
        }
    }
    // Ids 0 to 88 are 89 values, plus 93 gives 90, so every id up to 88 must be named and no name
    // may repeat.
    EXPECT_EQ(90u, names.size());
}

TEST(ModuleIdTest, EnumeratorsMatchTheirValues)
{
    // Ids 89 to 92 are real enumerators that print empty.
    const struct
    {
        TModuleId id;
        std::uint32_t value;
        const char* name;
    } cases[] = {
        {TModuleId::ColourManager, 0, "ColourManager"},
        {TModuleId::Engine, 69, "Engine"},
        {TModuleId::VindManager, 89, ""},
        {TModuleId::Vind, 90, ""},
        {TModuleId::FirmwareManager, 91, ""},
        {TModuleId::Firmware, 92, ""},
        {TModuleId::Unknown, 93, "Unknown"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.value, static_cast<std::uint32_t>(c.id));
        EXPECT_EQ(c.name, GetModuleName(c.id)) << "id " << c.value;
    }
}

}  // namespace
