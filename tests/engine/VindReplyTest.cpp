// Tests of the unit object's reply parser and stored values: each reply's conversion, the
// malformed replies that change nothing, and the fixed parts of a new unit.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ActionList.h"
#include "engine/LabelItem.h"
#include "engine/Vind.h"
#include "engine/VindTestSupport.h"
#include "shared/foundation/Globals.h"

namespace
{
struct CReplyCase
{
    std::vector<std::string> replies;
    std::function<std::string(const CVind&)> field;
    std::string expected;
};

std::string Label(const CVind& u) { return u.GetLabel(); }
std::string Mask(const CVind& u) { return u.GetSubnetMask().ToStringWithPort(); }
std::string Mac(const CVind& u) { return u.GetMacAddress().ToString(); }
std::string Oem(const CVind& u) { return std::to_string(u.GetOem()); }
std::string Serial(const CVind& u) { return std::to_string(u.GetPcbSerial()); }
std::string Memories(const CVind& u) { return std::to_string(u.GetMemories()); }
std::string Duplicate(const CVind& u) { return u.GetDuplicate() ? "true" : "false"; }
std::string Seup(const CVind& u) { return std::to_string(u.GetSeup()); }
std::string Seop(const CVind& u) { return std::to_string(u.GetSeop()); }
std::string Sela(const CVind& u) { return std::to_string(u.GetSela()); }
std::string Selo(const CVind& u) { return std::to_string(u.GetSelo()); }
std::string Seut(const CVind& u) { return std::to_string(u.GetSeut()); }
std::string Version(const CVind& u) { return u.GetVersion().ToString(); }
std::string VersionPcb(const CVind& u) { return u.GetVersionPcb().ToString(); }
std::string Time(const CVind& u) { return u.GetTime().ToString(true, true, true); }
std::string Date(const CVind& u) { return u.GetDate().ToString(); }

const CReplyCase kReplyCases[] = {
    // Label: the value as it stands, blanks included.
    {{"glablStage left"}, Label, "Stage left"},
    {{"glabl  two  blanks "}, Label, "  two  blanks "},
    {{"glablX", "glabl"}, Label, ""},
    // Words match exactly: case matters, four characters match nothing, set acknowledgements
    // are not read.
    {{"GLABLX"}, Label, ""},
    {{"gLablX"}, Label, ""},
    {{"glab"}, Label, ""},
    {{"slablX"}, Label, ""},
    {{""}, Label, ""},
    // Subnet mask: up to five numbers; a bad piece leaves the mask as it was.
    {{"gsubn255.255.255.0"}, Mask, "255.255.255.0:0"},
    {{"gsubn255.255.255.0:80"}, Mask, "255.255.255.0:80"},
    {{"gsubn300.1.2.3"}, Mask, "44.1.2.3:0"},
    {{"gsubn255.255.255.0", "gsubn255.x.255.0"}, Mask, "255.255.255.0:0"},
    {{"gsubn255.255.255.0", "gsubn"}, Mask, "255.255.255.0:0"},
    {{"gsubn255.255.255.0", "gsubn 1.2.3.4"}, Mask, "255.255.255.0:0"},
    // MAC address: six hexadecimal fields; anything less is ignored (the address is kept).
    {{"gmaca00:1a:2B:3c:4D:5e"}, Mac, "00:1A:2B:3C:4D:5E"},
    {{"gmaca 1:2:3:4:5:1FF"}, Mac, "01:02:03:04:05:FF"},
    {{"gmaca00:1a:2B:3c:4D:5e", "gmacaxx"}, Mac, "00:1A:2B:3C:4D:5E"},
    {{"gmaca00:1a:2B:3c:4D:5e", "gmaca01:02:03:04:05"}, Mac, "00:1A:2B:3C:4D:5E"},
    {{"gmaca00:1a:2B:3c:4D:5e", "gmaca01-02-03-04-05-06"}, Mac, "00:1A:2B:3C:4D:5E"},
    {{"gmaca00:1a:2B:3c:4D:5e", "gmaca"}, Mac, "00:1A:2B:3C:4D:5E"},
    // "%u" values.
    {{"gtoem7"}, Oem, "7"},
    {{"gtoem7", "gtoem"}, Oem, "7"},
    {{"gtoem7", "gtoemx"}, Oem, "7"},
    {{"gpser1234"}, Serial, "1234"},
    {{"gpser 42abc"}, Serial, "42"},
    {{"gpser1234", "gpser-1"}, Serial, "1234"},
    {{"gseme8"}, Memories, "8"},
    {{"gseme"}, Memories, "16"},
    {{"gseup70000"}, Seup, "4464"},
    {{"gseop5"}, Seop, "5"},
    {{"gseop5", "gseop-"}, Seop, "5"},
    // Flag: the first character decides.
    {{"gsedu1"}, Duplicate, "true"},
    {{"gsedu10"}, Duplicate, "true"},
    {{"gsedu1", "gsedu0"}, Duplicate, "false"},
    {{"gsedu1", "gsedu"}, Duplicate, "false"},
    {{"gsedu1", "gsedu 1"}, Duplicate, "false"},
    // "%f" and "%i" values.
    {{"gsela12.5"}, Sela, std::to_string(12.5f)},
    {{"gselaabc"}, Sela, std::to_string(50.0f)},
    // Not-a-number, infinities and numbers beyond a float are refused like unreadable text; a
    // negative value is a value like any other here.
    {{"gselanan"}, Sela, std::to_string(50.0f)},
    {{"gselaNAN(1)"}, Sela, std::to_string(50.0f)},
    {{"gselainf"}, Sela, std::to_string(50.0f)},
    {{"gselo-infinity"}, Selo, std::to_string(4.0f)},
    {{"gselo1e40"}, Selo, std::to_string(4.0f)},
    {{"gselo-12.5"}, Selo, std::to_string(-12.5f)},
    {{"gselo0.25"}, Selo, std::to_string(0.25f)},
    {{"gseut0x10"}, Seut, "16"},
    {{"gseut010"}, Seut, "8"},
    {{"gseut-5"}, Seut, "-5"},
    {{"gseut-5", "gseutz"}, Seut, "-5"},
    // Versions: an empty value is 0.00.0, a bad one is ignored.
    {{"gverf1.2"}, Version, "1.02.2"},
    {{"gverf1.2", "gverf"}, Version, "0.00.0"},
    {{"gverf1.2", "gverf1.x.3"}, Version, "1.02.2"},
    {{"gverp2.1.0"}, VersionPcb, "2.01.0"},
    // Date and time are never rejected; what the text does not reach stays zero.
    {{"gtime10:20"}, Time, "10:20:00.00"},
    {{"gtime23:59:58"}, Time, "23:59:58.00"},
    {{"gdate2024-03-05"}, Date, "2024-03-05"},
};

TEST(VindReplyTest, EachReplyStoresItsConvertedValue)
{
    for (const CReplyCase& c : kReplyCases)
    {
        CVind unit(nullptr, kNowhere);
        std::string trace;
        for (const std::string& reply : c.replies)
        {
            unit.ParseReply(reply);
            trace += "\"" + reply + "\" ";
        }
        EXPECT_EQ(c.field(unit), c.expected) << trace;
    }
}

TEST(VindReplyTest, NewUnitHasItsInitialValues)
{
    CVind unit(nullptr, kNowhere);
    EXPECT_EQ(unit.GetIpAddress(), kNowhere);
    EXPECT_EQ(unit.GetVersion(), CVersion());
    EXPECT_EQ(unit.GetSubnetMask(), CIpAddress());
    EXPECT_EQ(unit.GetMacAddress(), CMacAddress());
    EXPECT_EQ(unit.GetDate(), CDate());
    EXPECT_EQ(unit.GetTime(), CTime());
    EXPECT_EQ(unit.GetLabel(), "");
    EXPECT_EQ(unit.GetMemories(), 16u);
    EXPECT_EQ(unit.GetSela(), 50.0f);
    EXPECT_EQ(unit.GetSelo(), 4.0f);
    EXPECT_EQ(unit.GetUpgradeState(), UPGRADE_IDLE);
    EXPECT_EQ(unit.GetProgress(), 0.0f);
    EXPECT_EQ(unit.GetTypeName(), "Kalvind");
    EXPECT_EQ(unit.GetIndex(), -1);
}

TEST(VindReplyTest, OemFlagStartsFromTheApplicationIdentity)
{
    const TApplication saved = gApplication;
    for (TApplication application : {APPLICATION_TARVO, APPLICATION_HOVRIK})
    {
        gApplication = application;
        CVind unit(nullptr, kNowhere);
        EXPECT_EQ(unit.GetOem(), application == APPLICATION_TARVO ? 0u : 1u) << application;
    }
    gApplication = saved;
}

TEST(VindReplyTest, SceneSlotsAndActionLists)
{
    CVind unit(nullptr, kNowhere);
    EXPECT_EQ(unit.GetSceneCount(), 256u);
    ASSERT_NE(unit.GetScene(255), nullptr);
    EXPECT_EQ(unit.GetScene(256), nullptr);
    EXPECT_EQ(unit.GetScene(0)->GetOwner(), &unit);
    EXPECT_EQ(unit.GetScene(0)->GetIndex(), 0);
    EXPECT_EQ(unit.GetScene(255)->GetIndex(), 255);
    EXPECT_EQ(unit.GetScene(17)->GetLabel(), "");

    CLabelItem stranger(&unit);
    EXPECT_EQ(stranger.GetIndex(), -1);

    EXPECT_EQ(unit.GetActionListCount(), 0u);
    EXPECT_EQ(unit.GetActionList(0), nullptr);
    CActionList foreign(&unit);
    EXPECT_EQ(foreign.GetIndex(), -1);
}

TEST(VindReplyTest, ProgressIsCappedAtOneAndStateChangeResetsIt)
{
    CVind unit(nullptr, kNowhere);
    unit.SetProgress(1.5f);
    EXPECT_EQ(unit.GetProgress(), 1.0f);
    unit.SetProgress(-0.5f);
    EXPECT_EQ(unit.GetProgress(), -0.5f);

    unit.SetProgress(0.3f);
    unit.SetUpgradeState(UPGRADE_IDLE);  // the same state changes nothing
    EXPECT_EQ(unit.GetProgress(), 0.3f);
    unit.SetUpgradeState(UPGRADE_PREPARING);
    EXPECT_EQ(unit.GetUpgradeState(), UPGRADE_PREPARING);
    EXPECT_EQ(unit.GetProgress(), 0.0f);
}
}
