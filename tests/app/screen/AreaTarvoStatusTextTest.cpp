// The Firmware Version cell at the program's size: every status text of an upgrade, a backup or a restore is shown in full, measured against the cell.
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

// A backup's or restore's share shows as a band along the cell's foot, an upgrade's does not.
TEST_F(AreaTarvoStatusTextTest, EveryUpgradeAndServiceStatusFitsTheFirmwareVersionCellWhole)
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
        TServiceWork work;
        float share;
        std::string text;
    };
    const TCase cases[] = {
        {UPGRADE_IDLE, 0.0f, SERVICE_IDLE, 0.0f, "1.12"},
        {UPGRADE_PREPARING, 1.0f, SERVICE_IDLE, 0.0f, "Preparing... 100%"},
        {UPGRADE_UPLOADING, 1.0f, SERVICE_IDLE, 0.0f, "Uploading... 100%"},
        {UPGRADE_UPLOADING, 0.5f, SERVICE_IDLE, 0.0f, "Uploading... 50%"},
        {UPGRADE_VERIFYING, 0.0f, SERVICE_IDLE, 0.0f, "Verifying..."},
        {UPGRADE_REBOOTING, 0.0f, SERVICE_IDLE, 0.0f, "Wait for Kalvind to reboot..."},
        {UPGRADE_TIMEOUT, 0.0f, SERVICE_IDLE, 0.0f, "Error: time-out"},
        {UPGRADE_BAD_CHECKSUM, 0.0f, SERVICE_IDLE, 0.0f, "Error: bad checksum"},
        {UPGRADE_IDLE, 0.0f, SERVICE_BACKUP, 0.45f, "Backing up... 45%"},
        {UPGRADE_IDLE, 0.0f, SERVICE_RESTORE, 0.45f, "Restoring... 45%"},
        {UPGRADE_IDLE, 0.0f, SERVICE_CHECK, 0.45f, "Checking... 45%"},
        {UPGRADE_IDLE, 0.0f, SERVICE_RESTORE, 1.0f, "Restoring... 100%"},
        {UPGRADE_IDLE, 0.0f, SERVICE_IDLE, 0.45f, "1.12"},
    };
    // A point on the cell's foot near its left end, inside any band, and one near its right end.
    const CPoint origin = cell.GetPosition() + grid->GetScreenPosition();
    const CPoint bandStart = origin + CPoint(2, std::int32_t(cell.GetHeight()) - 2);
    const CPoint bandEnd = origin + CPoint(std::int32_t(cell.GetWidth()) - 3, std::int32_t(cell.GetHeight()) - 2);
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        Feed(Reply(TModuleId::Vind, TMessageId::ccGetProgress, 0, CArgument(c.progress)));
        Feed(Reply(TModuleId::Vind, TMessageId::GetState, 0, CArgument(std::uint32_t(c.state))));
        Feed(Reply(TModuleId::Vind, TMessageId::ccGetServiceProgress, 0, CArgument(c.share)));
        Feed(Reply(TModuleId::Vind, TMessageId::ccGetServiceWork, 0, CArgument(std::uint32_t(c.work))));
        screen.Invalidate();
        Render();
        const bool banded = c.work != SERVICE_IDLE;
        EXPECT_EQ(banded ? grid->GetForeground() : grid->GetBackground(),
                  guitest::PixelAt(offscreen.surface, bandStart.x, bandStart.y));
        EXPECT_EQ(banded && c.share >= 1.0f ? grid->GetForeground() : grid->GetBackground(),
                  guitest::PixelAt(offscreen.surface, bandEnd.x, bandEnd.y));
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
