// Whatever a unit holds, its backup restores: generated unit states with values of every kind go
// through a whole read and the writer, and the file's restore carries every value back.
#include "engine/Backup.h"
#include "engine/BackupText.h"
#include "engine/Engine.h"
#include "engine/Vind.h"
#include "engine/VindManager.h"
#include "engine/VindTestSupport.h"
#include "engine/BackupFixture.h"
#include "engine/FakeUnitLists.h"

#include "EngineProbe.h"
#include "support/Files.h"
#include "support/TempDir.h"

#include "shared/foundation/Globals.h"
#include "tools/fakeunit/FakeAddress.h"
#include "tools/fakeunit/FakeUnitHost.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace fs = boost::filesystem;

namespace
{
// Longest value of a reply: the receive buffer less the word and the indexes before the value.
std::size_t LongestValue(const std::string& before)
{
    return CVind::kReceiveBufferBytes - before.size();
}

// Values of every kind a unit may give: numbers in every form, words, markup characters,
// references, UTF-8, the code points the writer escapes with, stray and control bytes, blanks
// around and alone; empty; the longest a reply can carry.
class CValueMaker
{
public:
    explicit CValueMaker(std::uint32_t seed) : mRandom(seed) {}

    std::string Make(std::size_t longest)
    {
        static const char* const kPieces[] = {
            "Red 0", "0x10", "+1", " 1", "1 ", "1e3", "4abc", "note C", "-0.5", "12", "<tag>", "&amp;", "&#x41;",
            "&", "\"'", "]]>", "<![CDATA[", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x8E\xB5", "\xEF\x9E\x80",
            "\xEF\x9F\xBF", "\xEF\xBB\xBF", "\xEF\xBF\xBE", "\xFF", "\x80", "\xC3", "\xE9t\xE9", "\x01", "\x1F",
            "\x7F", "\t", "\r\n", "\n", " ", "  ", "Kestrivanol",
        };
        const unsigned kind = Below(10);
        if (kind == 0)
        {
            return std::string();
        }
        if (kind == 1)
        {
            // Blanks alone: the writer keeps them in a CDATA section.
            return std::string(1 + Below(3), " \t\n"[Below(3)]);
        }
        if (kind == 2)
        {
            // The longest a reply carries, of any bytes but the zero that ends it.
            std::string text(longest, ' ');
            for (char& c : text)
            {
                c = static_cast<char>(1 + Below(255));
            }
            return text;
        }
        std::string text;
        const unsigned pieces = 1 + Below(4);
        for (unsigned i = 0; i < pieces; ++i)
        {
            text += kPieces[Below(sizeof(kPieces) / sizeof(kPieces[0]))];
        }
        return text.substr(0, longest);
    }

    unsigned Below(unsigned bound) { return std::uniform_int_distribution<unsigned>(0, bound - 1)(mRandom); }

private:
    std::mt19937 mRandom;
};

// A unit state of up to three lists, some touch-panel lists, with generated values.
CFakeUnitState MakeState(CValueMaker& maker, const CFakeUnitState& base)
{
    CFakeUnitState state = base;
    state.label = maker.Make(LongestValue("glabl"));
    state.memories = (maker.Below(0x10000) << 16) | maker.Below(0x10000);
    state.duplicate = maker.Below(2) == 1;
    state.actionLists.clear();
    const unsigned lists = maker.Below(4);
    for (unsigned l = 0; l < lists; ++l)
    {
        CFakeActionList list;
        const unsigned kind = maker.Below(3);
        list.source = kind == 0 ? "Kestrivanol" : kind == 1 ? "kESTRIVANOL" : maker.Make(LongestValue("galso0 "));
        list.enabled = maker.Below(2) == 1;
        for (unsigned a = maker.Below(3); a > 0; --a)
        {
            CFakeAction action;
            const std::string at = "0 0 ";
            action.label = maker.Make(LongestValue("gacla" + at));
            action.type = maker.Make(LongestValue("gacty" + at));
            char colour[16];
            std::snprintf(colour, sizeof(colour), "0x%06X", maker.Below(0x1000000));
            action.colour = colour;
            action.triggerType = maker.Make(LongestValue("gactt" + at));
            action.triggerValue = maker.Make(LongestValue("gactv" + at));
            action.triggerFlank = maker.Make(LongestValue("gactf" + at));
            for (unsigned t = maker.Below(3); t > 0; --t)
            {
                const std::string task = at + "0 ";
                action.tasks.push_back(CFakeTask{maker.Make(LongestValue("gatty" + task)),
                                                 maker.Make(LongestValue("gatfe" + task)),
                                                 maker.Make(LongestValue("gatfu" + task)),
                                                 maker.Make(LongestValue("gatp0" + task)),
                                                 maker.Make(LongestValue("gatp1" + task))});
            }
            list.actions.push_back(action);
        }
        state.actionLists.push_back(list);
    }
    return state;
}

class BackupPropertyTest : public CBackupFixture
{
protected:
    void AddUnits() override
    {
        ASSERT_EQ(mHost.AddUnit(CFakeUnitState::MakeDefault(1, CFakeAddress::FromText("127.0.0.2"))), 0)
            << mHost.GetLastError();
    }

    // The operator's backup of the fake unit, through a whole read; the outcomes shown.
    std::vector<std::string> Backup()
    {
        CVind unit(mManager.get(), AddressOf(0));
        return Run(unit, TMessageId::ccBackup);
    }
};
}

TEST_F(BackupPropertyTest, EveryUnitStateTheProgramBacksUpRestoresWhole)
{
    const CFakeUnitState base = mHost.GetUnit(0);
    for (std::uint32_t seed = 1; seed <= 40; ++seed)
    {
        SCOPED_TRACE("seed " + std::to_string(seed));
        CValueMaker maker(seed);
        const CFakeUnitState state = MakeState(maker, base);
        ASSERT_TRUE(mHost.ChangeUnit(0, [&](CFakeUnitState& unit) { unit = state; }));
        const std::vector<std::string> outcomes = Backup();
        ASSERT_EQ(outcomes.size(), 1u);
        ASSERT_EQ(outcomes[0].find("success: Backup written: "), 0u) << outcomes[0];
        EXPECT_EQ(FileCommands(), RestoreCommandsOf(state));
    }
}

// A stray byte the writer escapes, wherever it stands in a value, comes back as itself.
TEST_F(BackupPropertyTest, AStrayByteInAnyValueComesBackAsItself)
{
    CValueMaker maker(7);
    CFakeUnitState state = mHost.GetUnit(0);
    FillLists(state, 2, 1, 1);
    for (unsigned byte = 0x80; byte <= 0xFF; ++byte)
    {
        const std::string stray(1, static_cast<char>(byte));
        const std::string value = maker.Make(8) + stray + maker.Make(8);
        state.label = value;
        state.actionLists[0].actions[0].type = value;
        state.actionLists[1].actions[0].triggerValue = stray;
        state.actionLists[1].actions[0].tasks[0].parameter1 = stray + value;
        ASSERT_TRUE(mHost.ChangeUnit(0, [&](CFakeUnitState& unit) { unit = state; }));
        SCOPED_TRACE(byte);
        ASSERT_EQ(Backup().size(), 1u);
        EXPECT_EQ(FileCommands(), RestoreCommandsOf(state));
    }
}
