// Tests of the notification codes and their printed names.
#include "shared/foundation/names/Notify.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

namespace
{

// One expected pairing of a raw code with its printed name.
struct NotifyCodeCase
{
    std::uint32_t code;
    const char* name;
};

TEST(NotifyTest, NamesOfTableCodesAndDigitsOfTheRest)
{
    // A code outside the table prints as its decimal digits, never empty, including own codes such
    // as 105 that the table leaves out.
    const NotifyCodeCase cases[] = {
        {0, "NOTIFY_UNKNOWN"},
        {1, "NOTIFY_LABEL"},
        {21, "NOTIFY_MANUFACTURER"},
        {22, "22"},  // first gap
        {25, "25"},
        {26, "NOTIFY_FADE_IN"},
        {37, "37"},
        {104, "104"},
        {105, "105"},  // own code, outside the printed table
        {141, "NOTIFY_CATAGORY"},
        {159, "NOTIFY_24HOURS_CLOCK"},
        {163, "NOTIFY_INSERT"},
        {218, "218"},
        {300, "NOTIFY_POSITION"},
        {331, "331"},
        {334, "NOTIFY_PRISM_SHAKE"},
        {335, "335"},
        {1000, "1000"},
        {0xFFFFFFFFu, "4294967295"},
    };
    for (const NotifyCodeCase& c : cases)
    {
        EXPECT_EQ(c.name, GetNotifyName(c.code)) << "code " << c.code;
    }
}

TEST(NotifyTest, NegativeCodeIsPrintedAsUnsigned)
{
    // Converting -1 to uint32_t wraps it to 4294967295, which is then printed as a number.
    EXPECT_EQ("4294967295", GetNotifyName(static_cast<std::uint32_t>(-1)));
}

TEST(NotifyTest, TableHoldsNinetyTwoDistinctNames)
{
    std::set<std::string> names;
    for (std::uint32_t code = 0; code < 2000; ++code)
    {
        const std::string name = GetNotifyName(code);
        // A name counts as a table name when it differs from the code's own digits, and then it
        // must begin with NOTIFY_; rfind from position 0 returns 0 only for that prefix.
        if (name != std::to_string(code))
        {
            EXPECT_EQ(0u, name.rfind("NOTIFY_", 0)) << name;
            EXPECT_TRUE(names.insert(name).second) << "duplicate " << name;
            EXPECT_LE(code, 334u);
        }
    }
    // All 92 table names are distinct and sit at codes no higher than 334.
    EXPECT_EQ(92u, names.size());
}

TEST(NotifyTest, EnumeratorsPrintTheirOwnNames)
{
    EXPECT_EQ("NOTIFY_LABEL", GetNotifyName(NOTIFY_LABEL));
    EXPECT_EQ("NOTIFY_RELEASE", GetNotifyName(NOTIFY_RELEASE));
    EXPECT_EQ("NOTIFY_SELECTION", GetNotifyName(NOTIFY_SELECTION));
    EXPECT_EQ("NOTIFY_PROGRESS", GetNotifyName(NOTIFY_PROGRESS));
    EXPECT_EQ("NOTIFY_PRISM_SHAKE", GetNotifyName(NOTIFY_PRISM_SHAKE));
}

TEST(NotifyTest, OwnCodesKeepTheirValuesAndPrintAsNumbers)
{
    const struct
    {
        TNotify code;
        int value;
    } cases[] = {
        {NOTIFY_DATE, 105},
        {NOTIFY_SIZE, 106},
        {NOTIFY_IP_ADDRESS, 207},
        {NOTIFY_OEM, 212},
        {NOTIFY_SELA_SELO_SEUT, 218},
    };
    for (const auto& c : cases)
    {
        // The enumerator converts to int for the comparison, checking that its value stays fixed.
        EXPECT_EQ(c.value, c.code);
        // For example NOTIFY_DATE, which is 105, prints as "105".
        EXPECT_EQ(std::to_string(c.value), GetNotifyName(c.code));
    }
}

}  // namespace
