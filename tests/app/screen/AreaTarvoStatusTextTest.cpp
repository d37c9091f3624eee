// The Firmware Version cell at the program's size: every status text of an upgrade is shown in full, measured against the cell.
#include "app/ProxyFixture.h"

#include <string>
#include <vector>

#include "app/screen/AreaTarvo.h"
#include "gui/DrawText.h"
#include "gui/Grid.h"
#include "gui/Screen.h"
#include "gui/WidgetTestSupport.h"
#include "shared/values/Version.h"

namespace
{
class AreaTarvoStatusTextTest : public ProxyFixture
{
protected:
    void SetUp() override
    {
        if (!widgettest::LoadResourceSet())
            GTEST_SKIP() << "the resource set is not built (target tarvo_resource_set)";
        ASSERT_TRUE(trueType.ok);
    }

    guitest::CTrueType trueType;
    guitest::COffscreenScreen offscreen{800, 600, 32};
};

TEST_F(AreaTarvoStatusTextTest, EveryUpgradeStatusFitsTheFirmwareVersionCellWhole)
{
    GiveUnits(1);
    GiveAddress(0, CIpAddress(10, 0, 0, 1, 4001));
    Feed(Reply(TModuleId::Vind, TMessageId::ccGetVersion, 0, CArgument(CVersion(1, 12, 0))));
    CAreaTarvo screen(nullptr, &proxy);
    screen.SetRect(CRect(0, 0, 800, 600));
    SetRootArea(&screen);
    screen.GetSelection()->SelectList({Units()->GetPrxVind(0)});
    CGrid* grid = screen.GetPropertiesGrid();
    const CRect cell = grid->CellRect(1, PROPERTY_FIRMWARE_VERSION);
    // The room a cell's text has: the cell less the indent and margin.
    const int32_t room = int32_t(cell.GetWidth()) - 8;

    struct TCase
    {
        TUpgradeState state;
        float progress;
        std::string text;
    };
    const TCase cases[] = {
        {UPGRADE_IDLE, 0.0f, "1.12"},
        {UPGRADE_PREPARING, 1.0f, "Preparing... 100%"},
        {UPGRADE_UPLOADING, 1.0f, "Uploading... 100%"},
        {UPGRADE_UPLOADING, 0.5f, "Uploading... 50%"},
        {UPGRADE_VERIFYING, 0.0f, "Verifying..."},
        {UPGRADE_REBOOTING, 0.0f, "Wait for Kalvind to reboot..."},
        {UPGRADE_TIMEOUT, 0.0f, "Error: time-out"},
        {UPGRADE_BAD_CHECKSUM, 0.0f, "Error: bad checksum"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        Feed(Reply(TModuleId::Vind, TMessageId::ccGetProgress, 0, CArgument(c.progress)));
        Feed(Reply(TModuleId::Vind, TMessageId::GetState, 0, CArgument(std::uint32_t(c.state))));
        screen.Invalidate();
        Render();
        const std::vector<std::string> lines = grid->GetShownLines(1, PROPERTY_FIRMWARE_VERSION);
        ASSERT_FALSE(lines.empty());
        std::string joined;
        int32_t lineHeight = 0;
        for (const std::string& line : lines)
        {
            joined += (joined.empty() ? "" : " ") + line;
            int32_t width = 0;
            MeasureText(line, grid->GetFont(), grid->GetFontSize(), width, lineHeight);
            EXPECT_LE(width, room) << line;
        }
        // Whole, never shortened, and the lines inside the row.
        EXPECT_EQ(c.text, joined);
        EXPECT_LE(lineHeight * int32_t(lines.size()), int32_t(cell.GetHeight()));
    }
    SetRootArea(nullptr);
}
}  // namespace
