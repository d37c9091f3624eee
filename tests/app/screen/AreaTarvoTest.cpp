// Tests of the main screen against mirrors fed by hand: layout, titles, cells and colours, buttons, selection.
#include "app/AppTestSupport.h"
#include "app/ProxyFixture.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "app/screen/AreaTarvo.h"
#include "app/screen/MakerIdentity.h"
#include "gui/AreaImage.h"
#include "gui/Label.h"
#include "gui/Screen.h"
#include "gui/ViewButton.h"
#include "shared/foundation/Clock.h"
#include "shared/foundation/Globals.h"
#include "shared/resources/GlyphManager.h"

namespace
{
// Cell presets every colour to this value before asking a model, so a case that expects kNormal
// passes only when the model leaves the colour alone or writes this same value.
const CColour8 kNormal(1, 2, 3, 255);  // the grid's preset, to see that a cell leaves it alone

// Each test builds its screen through Screen, so the service-mode switch can be set before
// construction; mGlobals pins the clock to 2026-12-14 12:00:00, which the date and time cases
// measure against.
class AreaTarvoTest : public ProxyFixture
{
public:
    // Builds the screen at 800 x 600 (after the service-mode switch is set).
    CAreaTarvo& Screen(bool superuser = false)
    {
        // Set before the screen is built, since the layout test reads the buttons' visibility
        // straight after construction with no other step in between.
        gSuperuser = superuser ? 1 : 0;
        // The new screen is built before reset destroys any earlier one, so a test that calls
        // Screen in a loop gets a fresh screen each round.
        mScreen.reset(new CAreaTarvo(nullptr, &proxy));
        // The layout expectations are measured against this size; for example, the buttons at x
        // 700 with width 100 end on the right edge at 800.
        mScreen->SetRect(CRect(0, 0, 800, 600));
        return *mScreen;
    }

    void Give(std::int32_t index, TMessageId id, const CArgument& value)
    {
        // Each value arrives as a Vind module reply for that unit index; the tests read the mirror
        // right after, with no tick in between.
        Feed(Reply(TModuleId::Vind, id, index, value));
    }

    // A unit with plausible values at the index: its address 10.0.0.(index+1), firmware
    // 1.12, MAC and serial of the maker that belong together, the PC's date and time.
    void GiveSoundUnit(std::int32_t index)
    {
        const std::uint32_t number = std::uint32_t(index) + 1;
        GiveAddress(index, CIpAddress(10, 0, 0, std::uint8_t(number), std::uint16_t(4000 + number)));
        Give(index, TMessageId::ccGetVersion, CArgument(CVersion(1, 12, 0)));
        Give(index, TMessageId::ccGetVersionPcb, CArgument(CVersion(2, 1, 0)));
        Give(index, TMessageId::ccGetMacAddress, CArgument(CMacAddress(0x02, 0, 0, 0, 0, std::uint8_t(number))));
        Give(index, TMessageId::ccGetPcbSerial, CArgument(std::uint32_t(1000 + number)));
        // The unit's date and time equal the PC's, so the date and time cells start without a
        // warning colour until a case moves one of them.
        Give(index, TMessageId::ccGetDate, CArgument(gClock->GetDate()));
        Give(index, TMessageId::ccGetTime, CArgument(gClock->GetTime()));
        // Clearing here means later checks of sent, such as Blinks, count only messages from the
        // step under test.
        sent.clear();
    }

    // A cell as the grid's model gives it (the grids' wiring is proved by what they draw).
    void Cell(CGrid* grid, std::uint32_t column, std::uint32_t row, std::string& text, CColour8& colour,
        bool& highlighted, std::vector<CImage>& images)
    {
        // The outputs are reset first, so a model that writes nothing leaves known values: empty
        // text, kNormal, no highlight and no images.
        text.clear();
        colour = kNormal;
        highlighted = false;
        images.clear();
        // Any grid other than Devices is taken to be the Properties grid. Reading the models
        // directly keeps these checks free of rendering.
        if (grid == mScreen->GetDevicesGrid())
            mScreen->GetDevicesModel().Cell(column, row, text, colour, highlighted, images);
        else
            mScreen->GetPropertiesModel().Cell(column, row, text, colour, highlighted, images);
    }

    // A left click on a Devices row through the loop's one-event function, at that time of the click clock.
    void ClickRow(std::uint32_t row, std::uint32_t at)
    {
        // The click clock that the tests install returns mNow, so at is the time the loop sees.
        // Clicks 100 apart form a double click in these tests, while clicks 10000 apart do not.
        mNow = at;
        CGrid* grid = mScreen->GetDevicesGrid();
        // CellRect is relative to the grid; adding the grid's screen position gives the window
        // coordinates that the event function hit-tests.
        const CPoint point = grid->CellRect(0, row).GetCentre() + grid->GetScreenPosition();
        // A press and a release at the same point make one full click.
        HandleEvent(guitest::ButtonEvent(true, SDL_BUTTON_LEFT, point.x, point.y));
        HandleEvent(guitest::ButtonEvent(false, SDL_BUTTON_LEFT, point.x, point.y));
    }

    std::string PropertyText(std::uint32_t row, CColour8* colourOut = nullptr)
    {
        std::string text;
        CColour8 colour;
        bool highlighted = false;
        std::vector<CImage> images;
        // Column 1 is the value column; column 0 holds the property names.
        Cell(mScreen->GetPropertiesGrid(), 1, row, text, colour, highlighted, images);
        if (colourOut != nullptr)
            *colourOut = colour;
        return text;
    }

    std::vector<bool> Enabled() const
    {
        std::vector<bool> enabled;
        // There is one flag per button, in TScreenButton order from 0 up to BUTTON_COUNT, which is
        // the same order as the expected vectors in the button test.
        for (std::uint32_t i = 0; i < BUTTON_COUNT; ++i)
            enabled.push_back(mScreen->GetButton(TScreenButton(i))->IsEnabled());
        return enabled;
    }

    // Every ccBlink sent since the last clear, as (first index, the unit's identity).
    std::vector<std::pair<std::int32_t, std::int32_t>> Blinks() const
    {
        // Every macro and every message in it is scanned, so two blinks in one macro count as two.
        std::vector<std::pair<std::int32_t, std::int32_t>> blinks;
        for (const CMacro& macro : sent)
        {
            for (unsigned i = 0; i < macro.GetCount(); ++i)
            {
                const CMessage message = macro.GetMessageAt(i);
                if (message.GetId() == TMessageId::ccBlink)
                    blinks.emplace_back(message.GetIndex1(), message.GetIndex2());
            }
        }
        // After unit B leaves, the blink for unit C shows as (1, 3): list index 1 with identity 3.
        return blinks;
    }

    // Both hooks are reset because the click clock lambdas capture this fixture and the root area
    // points at the fixture's screen, and both die with the test.
    void TearDown() override
    {
        SetClickClock(nullptr);
        SetRootArea(nullptr);
    }

    // The case loop in the colour test sets the date and time again each round, because some cases
    // move this clock.
    CScopedGlobals mGlobals{MakeDate(2026, 12, 14), MakeTime(12, 0, 0)};
    std::unique_ptr<CAreaTarvo> mScreen;
    // Only the click clock reads mNow, and ClickRow is the only place that sets it.
    std::uint32_t mNow = 0;
};

TEST_F(AreaTarvoTest, ChildrenAndLayoutOfTheWindow)
{
    // The layout must be the same in both modes; only the visibility of the last three buttons
    // changes.
    for (bool superuser : {false, true})
    {
        CAreaTarvo& screen = Screen(superuser);
        // The twelve children are two grids, eight buttons, the version label and the sidebar, in
        // the order the checks below walk.
        ASSERT_EQ(12u, screen.GetChildCount());
        EXPECT_EQ(screen.GetDevicesGrid(), screen.GetChild(0));
        EXPECT_EQ(screen.GetPropertiesGrid(), screen.GetChild(1));
        const char* captions[] = {"Change", "Upgrade Firmware", "Set Date & Time", "Blink",
                                  "Factory Defaults", "Backup", "Restore", "Toggle OEM"};
        for (std::uint32_t i = 0; i < BUTTON_COUNT; ++i)
        {
            CViewButton* button = screen.GetButton(TScreenButton(i));
            SCOPED_TRACE(captions[i]);
            // The buttons follow the two grids as children 2 to 9.
            EXPECT_EQ(button, screen.GetChild(2 + i));
            EXPECT_EQ(captions[i], button->GetText());
            // Hidden buttons keep their slot.
            EXPECT_EQ(CRect(700, std::int32_t(54 * i), 100, 50), button->GetRect());
            // Buttons before Backup always show; Backup, Restore and Toggle OEM show only in
            // service mode.
            EXPECT_EQ(i < BUTTON_BACKUP || superuser, button->IsVisible());
        }
        EXPECT_EQ(screen.GetVersionLabel(), screen.GetChild(10));
        EXPECT_EQ("1.01.3", screen.GetVersionLabel()->GetText());
        EXPECT_EQ(CRect(700, 566, 100, 30), screen.GetVersionLabel()->GetRect());
        EXPECT_EQ(screen.GetSidebar(), screen.GetChild(11));
        EXPECT_EQ(CRect(0, 0, 50, 600), screen.GetSidebar()->GetRect());
        // The sidebar spans 0 to 50, the Devices grid spans 54 to 352 and the Properties grid
        // spans 356 to 696, so each gap is 4 pixels and the buttons start at 700.
        EXPECT_EQ(CRect(54, 0, 298, 600), screen.GetDevicesGrid()->GetRect());
        EXPECT_EQ(CRect(356, 0, 340, 600), screen.GetPropertiesGrid()->GetRect());
        // There is one row per property name checked in the titles test, and two columns for the
        // name and the value.
        EXPECT_EQ(9u, screen.GetPropertiesGrid()->GetRowCount());
        EXPECT_EQ(2u, screen.GetPropertiesGrid()->GetColumnCount());
    }
}

TEST_F(AreaTarvoTest, TitlesAndPropertyNames)
{
    CAreaTarvo& screen = Screen();
    // As the grids ask their models.
    EXPECT_EQ("DEVICES", screen.GetDevicesGrid()->GetColumnTitle(0));
    EXPECT_EQ("PROPERTIES", screen.GetPropertiesGrid()->GetColumnTitle(0));
    // The value column has an empty title.
    EXPECT_EQ("", screen.GetPropertiesGrid()->GetColumnTitle(1));

    // Without a selected unit only the names show.
    GiveUnits(1);
    const char* names[] = {"MAC Address", "PCB Serial Number", "IP Address", "Subnet Mask", "Label",
                           "PCB Version", "Firmware Version", "Date", "Time"};
    for (std::uint32_t row = 0; row < 9; ++row)
    {
        std::string text;
        CColour8 colour;
        bool highlighted = false;
        std::vector<CImage> images;
        // Column 0 gives the names even with no unit selected, while column 1 stays empty.
        Cell(screen.GetPropertiesGrid(), 0, row, text, colour, highlighted, images);
        EXPECT_EQ(names[row], text);
        EXPECT_EQ("", PropertyText(row));
    }
}

TEST_F(AreaTarvoTest, DevicesCellsShowAddressSelectionAndIcon)
{
    CAreaTarvo& screen = Screen();
    GiveUnits(2);
    GiveSoundUnit(0);
    GiveSoundUnit(1);
    // An OEM flag of 1 makes unit 1 draw with the plenro icon; unit 0 keeps the kalvind icon.
    Give(1, TMessageId::ccGetOem, CArgument(std::uint32_t(1)));
    screen.GetSelection()->Select(Units()->GetPrxVind(1));

    const CImage kalvind = gGlyphManager.GetGlyph("device", "kalvind", 32);
    const CImage plenro = gGlyphManager.GetGlyph("device", "plenro", 32);
    std::string text;
    CColour8 colour;
    // Starting true shows that Cell resets the flag, so the false read for row 0 comes from the
    // model.
    bool highlighted = true;
    std::vector<CImage> images;
    Cell(screen.GetDevicesGrid(), 0, 0, text, colour, highlighted, images);
    EXPECT_EQ("10.0.0.1", text);
    EXPECT_FALSE(highlighted);
    ASSERT_EQ(1u, images.size());
    EXPECT_TRUE(images[0] == kalvind);
    Cell(screen.GetDevicesGrid(), 0, 1, text, colour, highlighted, images);
    EXPECT_EQ("10.0.0.2", text);
    EXPECT_TRUE(highlighted);
    ASSERT_EQ(1u, images.size());
    EXPECT_TRUE(images[0] == plenro);
    // A row without a mirror stays empty.
    Cell(screen.GetDevicesGrid(), 0, 2, text, colour, highlighted, images);
    EXPECT_EQ("", text);
    EXPECT_TRUE(images.empty());
    // The row count follows the number of mirrors.
    EXPECT_EQ(2u, screen.GetDevicesGrid()->GetRowCount());
}

// Unit replies against the value cells of the first selected unit, with their colours.
TEST_F(AreaTarvoTest, PropertyCellsAndWarningColours)
{
    // These colours are taken from the model's own constants, so the cases do not depend on their
    // values.
    const CColour8 red = CPropertiesModel::kRed;
    const CColour8 orange = CPropertiesModel::kOrange;
    struct TCase
    {
        const char* what;
        std::function<void(AreaTarvoTest&)> give;
        std::uint32_t row;
        std::string text;
        CColour8 colour;
    };
    // Each case changes one thing on unit 0 after GiveSoundUnit and then reads a single row; a
    // case whose lambda is empty checks the plain value.
    const std::vector<TCase> cases = {
        {"sound MAC", [](AreaTarvoTest&) {}, PROPERTY_MAC_ADDRESS, "02:00:00:00:00:01", kNormal},
        {"MAC outside the block, serial matching",
         [](AreaTarvoTest& t) { t.Give(0, TMessageId::ccGetMacAddress, CArgument(CMacAddress(0x00, 0x11, 0x22, 0, 0, 1))); },
         PROPERTY_MAC_ADDRESS, "00:11:22:00:00:01", red},
        {"MAC low bits past the block",
         [](AreaTarvoTest& t) { t.Give(0, TMessageId::ccGetMacAddress, CArgument(CMacAddress(0x02, 0, 0, 0x10, 0, 0))); },
         PROPERTY_MAC_ADDRESS, "02:00:00:10:00:00", red},
        {"MAC inside the block, serial of another unit",
         [](AreaTarvoTest& t) { t.Give(0, TMessageId::ccGetPcbSerial, CArgument(std::uint32_t(1005))); },
         PROPERTY_MAC_ADDRESS, "02:00:00:00:00:01", orange},
        {"serial of another unit", [](AreaTarvoTest& t) { t.Give(0, TMessageId::ccGetPcbSerial, CArgument(std::uint32_t(1005))); },
         PROPERTY_PCB_SERIAL, "1005", orange},
        {"serial outside the range", [](AreaTarvoTest& t) { t.Give(0, TMessageId::ccGetPcbSerial, CArgument(std::uint32_t(7))); },
         PROPERTY_PCB_SERIAL, "7", red},
        {"serial from the single table",
         [](AreaTarvoTest& t) {
             // MAC low bits 0x0F0001 with serial 500001 fall in the single-serial entry of the
             // maker table (see the maker test), so the serial shows in the normal colour.
             t.Give(0, TMessageId::ccGetMacAddress, CArgument(CMacAddress(0x02, 0, 0, 0x0F, 0, 1)));
             t.Give(0, TMessageId::ccGetPcbSerial, CArgument(std::uint32_t(500001)));
         },
         PROPERTY_PCB_SERIAL, "500001", kNormal},
        {"sound serial", [](AreaTarvoTest&) {}, PROPERTY_PCB_SERIAL, "1001", kNormal},
        {"address", [](AreaTarvoTest&) {}, PROPERTY_IP_ADDRESS, "10.0.0.1", kNormal},
        {"mask", [](AreaTarvoTest& t) { t.Give(0, TMessageId::ccGetSubnetMask, CArgument(CIpAddress(255, 255, 254, 0))); },
         PROPERTY_SUBNET_MASK, "255.255.254.0", kNormal},
        {"label as text, never a format",
         [](AreaTarvoTest& t) { t.Give(0, TMessageId::GetLabel, CArgument(std::string("Stage %s %n 100%"))); },
         PROPERTY_LABEL, "Stage %s %n 100%", kNormal},
        {"PCB 0.99", [](AreaTarvoTest& t) { t.Give(0, TMessageId::ccGetVersionPcb, CArgument(CVersion(0, 99, 0))); },
         PROPERTY_PCB_VERSION, "0.99", red},
        {"PCB 1.00", [](AreaTarvoTest& t) { t.Give(0, TMessageId::ccGetVersionPcb, CArgument(CVersion(1, 0, 0))); },
         PROPERTY_PCB_VERSION, "1.00", kNormal},
        {"firmware 0.99", [](AreaTarvoTest& t) { t.Give(0, TMessageId::ccGetVersion, CArgument(CVersion(0, 99, 4))); },
         PROPERTY_FIRMWARE_VERSION, "0.99", red},
        {"firmware 1.00", [](AreaTarvoTest& t) { t.Give(0, TMessageId::ccGetVersion, CArgument(CVersion(1, 0, 0))); },
         PROPERTY_FIRMWARE_VERSION, "1.00", kNormal},
        {"firmware 1.09", [](AreaTarvoTest& t) { t.Give(0, TMessageId::ccGetVersion, CArgument(CVersion(1, 9, 0))); },
         PROPERTY_FIRMWARE_VERSION, "1.09", kNormal},
        {"uploading",
         [](AreaTarvoTest& t) {
             // Firmware 0.50 alone would show red, but during an upgrade the cell shows the state
             // and progress instead, in the normal colour; 0.42 shows as 42%.
             t.Give(0, TMessageId::ccGetVersion, CArgument(CVersion(0, 50, 0)));
             t.Give(0, TMessageId::GetState, CArgument(std::uint32_t(UPGRADE_UPLOADING)));
             t.Give(0, TMessageId::ccGetProgress, CArgument(0.42f));
         },
         PROPERTY_FIRMWARE_VERSION, "Uploading... 42%", kNormal},
        {"preparing",
         [](AreaTarvoTest& t) {
             // Preparing uses the same progress reply, so 0.5 shows as 50%.
             t.Give(0, TMessageId::GetState, CArgument(std::uint32_t(UPGRADE_PREPARING)));
             t.Give(0, TMessageId::ccGetProgress, CArgument(0.5f));
         },
         PROPERTY_FIRMWARE_VERSION, "Preparing... 50%", kNormal},
        {"verifying", [](AreaTarvoTest& t) { t.Give(0, TMessageId::GetState, CArgument(std::uint32_t(UPGRADE_VERIFYING))); },
         PROPERTY_FIRMWARE_VERSION, "Verifying...", kNormal},
        {"rebooting", [](AreaTarvoTest& t) { t.Give(0, TMessageId::GetState, CArgument(std::uint32_t(UPGRADE_REBOOTING))); },
         PROPERTY_FIRMWARE_VERSION, "Wait for Kalvind to reboot...", kNormal},
        {"time-out", [](AreaTarvoTest& t) { t.Give(0, TMessageId::GetState, CArgument(std::uint32_t(UPGRADE_TIMEOUT))); },
         PROPERTY_FIRMWARE_VERSION, "Error: time-out", kNormal},
        {"bad checksum", [](AreaTarvoTest& t) { t.Give(0, TMessageId::GetState, CArgument(std::uint32_t(UPGRADE_BAD_CHECKSUM))); },
         PROPERTY_FIRMWARE_VERSION, "Error: bad checksum", kNormal},
        {"unknown state", [](AreaTarvoTest& t) { t.Give(0, TMessageId::GetState, CArgument(std::uint32_t(9))); },
         PROPERTY_FIRMWARE_VERSION, "", kNormal},
        {"today", [](AreaTarvoTest&) {}, PROPERTY_DATE, "2026-12-14", kNormal},
        {"yesterday", [](AreaTarvoTest& t) { t.Give(0, TMessageId::ccGetDate, CArgument(MakeDate(2026, 12, 13))); },
         PROPERTY_DATE, "2026-12-13", kNormal},
        {"two days off", [](AreaTarvoTest& t) { t.Give(0, TMessageId::ccGetDate, CArgument(MakeDate(2026, 12, 16))); },
         PROPERTY_DATE, "2026-12-16", red},
        {"before 2011 on a PC of 2010",
         [](AreaTarvoTest& t) {
             // The unit agrees with the PC, yet the date is still red because it lies before 2011.
             t.mGlobals.Clock().SetDate(MakeDate(2010, 12, 31));
             t.Give(0, TMessageId::ccGetDate, CArgument(MakeDate(2010, 12, 31)));
         },
         PROPERTY_DATE, "2010-12-31", red},
        {"2021 when the PC says so",
         [](AreaTarvoTest& t) {
             // A date that the PC shares is accepted here, unlike the 2010 case above.
             t.mGlobals.Clock().SetDate(MakeDate(2021, 1, 1));
             t.Give(0, TMessageId::ccGetDate, CArgument(MakeDate(2021, 1, 1)));
         },
         PROPERTY_DATE, "2021-01-01", kNormal},
        {"180 s off", [](AreaTarvoTest& t) { t.Give(0, TMessageId::ccGetTime, CArgument(MakeTime(12, 3, 0))); },
         PROPERTY_TIME, "12:03:00", kNormal},
        {"181 s off", [](AreaTarvoTest& t) { t.Give(0, TMessageId::ccGetTime, CArgument(MakeTime(11, 56, 59))); },
         PROPERTY_TIME, "11:56:59", red},
        {"15 s across midnight",
         [](AreaTarvoTest& t) {
             // PC 00:00:05 against unit 23:59:50 is 15 seconds apart across midnight, inside the
             // 180 seconds that the 12:03:00 case allows, so the colour stays normal.
             t.mGlobals.Clock().SetTime(MakeTime(0, 0, 5));
             t.Give(0, TMessageId::ccGetTime, CArgument(MakeTime(23, 59, 50)));
         },
         PROPERTY_TIME, "23:59:50", kNormal},
        {"PC before midnight, unit after",
         [](AreaTarvoTest& t) {
             // Unit 00:01:00 against PC 23:59:00 is 120 seconds apart across midnight, so the
             // colour stays normal.
             t.mGlobals.Clock().SetTime(MakeTime(23, 59, 0));
             t.Give(0, TMessageId::ccGetTime, CArgument(MakeTime(0, 1, 0)));
         },
         PROPERTY_TIME, "00:01:00", kNormal},
        {"ten minutes across midnight",
         [](AreaTarvoTest& t) {
             // 23:55:00 against 00:05:00 is 600 seconds apart across midnight, past 180, so the
             // time shows red.
             t.mGlobals.Clock().SetTime(MakeTime(23, 55, 0));
             t.Give(0, TMessageId::ccGetTime, CArgument(MakeTime(0, 5, 0)));
         },
         PROPERTY_TIME, "00:05:00", red},
    };
    // The 181 second case (11:56:59 against 12:00:00) is the first that turns red, which puts the
    // bound at 180 seconds.
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case gets a new screen, so no selection or state from an earlier case carries over.
        CAreaTarvo& screen = Screen();
        // The list drops to no units and comes back with two, and GiveSoundUnit then sets their
        // usual values again, so each case starts from the same two units.
        GiveUnits(0);
        GiveUnits(2);
        GiveSoundUnit(0);
        GiveSoundUnit(1);
        // The clock is set back here because some cases move it.
        mGlobals.Clock().SetDate(MakeDate(2026, 12, 14));
        mGlobals.Clock().SetTime(MakeTime(12, 0, 0));
        // The case's change comes before the selection, so the cell shows the new value as soon as
        // it is selected.
        c.give(*this);
        // The first selected unit gives the values, not the last clicked one.
        screen.GetSelection()->SelectList({Units()->GetPrxVind(0), Units()->GetPrxVind(1)});
        CColour8 colour;
        EXPECT_EQ(c.text, PropertyText(c.row, &colour));
        // On failure the red and green components are printed to show which colour came.
        EXPECT_TRUE(colour == c.colour) << int(colour.GetRed()) << "," << int(colour.GetGreen());
    }
}

TEST_F(AreaTarvoTest, LongLabelsAreCutAtAWholeCharacter)
{
    CAreaTarvo& screen = Screen();
    GiveUnits(1);
    GiveSoundUnit(0);
    // The a's fill kMaxLabelBytes - 1 bytes, and the two-byte é would end one byte past the bound,
    // so the cut falls before it rather than through it.
    std::string label(CPropertiesModel::kMaxLabelBytes - 1, 'a');
    label += "\xC3\xA9";  // é straddles the bound
    // The long tail shows that an oversized label does not get past the bound.
    label += std::string(100000, 'b');
    Give(0, TMessageId::GetLabel, CArgument(label));
    screen.GetSelection()->Select(Units()->GetPrxVind(0));
    EXPECT_EQ(std::string(CPropertiesModel::kMaxLabelBytes - 1, 'a'), PropertyText(PROPERTY_LABEL));
    // A label under the bound passes through unchanged.
    EXPECT_EQ("short", CPropertiesModel::BoundedLabel("short"));
}

TEST(MakerIdentityTest, MacAndSerialBelongTogetherByTheTable)
{
    struct TCase
    {
        std::uint32_t macLow;
        std::uint32_t serial;
        bool matching;
    };
    // Each case pairs the low bits of a MAC with a serial; matching holds only where both fall in
    // the same table entry.
    const TCase cases[] = {
        {0x000001, 1001, true},     // first batch: serial = low bits + 1000
        {0x000002, 1001, false},
        {0x000001, 1000, false},    // below every entry
        {0x018000, 99999, false},   // inside the first batch, other MAC
        {0x0182B7, 99999, true},
        {0x020000, 200000, true},   // second batch
        {0x0F0000, 500000, true},   // single serials
        {0x0F0001, 500000, false},
        {0x0F0001, 500001, true},
        {0x000001, 999999, false},  // in the serial range, in no entry
    };
    for (const TCase& c : cases)
        EXPECT_EQ(c.matching, IsMacMatchingSerial(c.macLow, c.serial)) << c.macLow << " " << c.serial;
    // The serial bounds must stay below 0x80000000, and the default serial must lie inside them.
    EXPECT_LT(MakerIdentity::kSerialLast, 0x80000000u);
    EXPECT_LE(MakerIdentity::kSerialFirst, MakerIdentity::kSerialDefault);
    EXPECT_GE(MakerIdentity::kSerialLast, MakerIdentity::kSerialDefault);
    // With the leading bytes 02:00:00, low bits up to 0x0FFFFF count as maker MACs, while low bits
    // of zero do not.
    EXPECT_TRUE(IsMakerMac(CMacAddress(0x02, 0, 0, 0x0F, 0xFF, 0xFF)));
    EXPECT_FALSE(IsMakerMac(CMacAddress(0x02, 0, 0, 0, 0, 0)));
    // A change in the third byte takes the MAC out of the maker's block.
    EXPECT_FALSE(IsMakerMac(CMacAddress(0x02, 0, 1, 0, 0, 1)));
}

// Enabled buttons, in the order Change, Upgrade, Date & Time, Blink, Factory Defaults, Backup, Restore, OEM.
TEST_F(AreaTarvoTest, ButtonsFollowSelectionFirmwareRowAndServiceMode)
{
    struct TCase
    {
        const char* what;
        bool superuser;
        // With 2, unit 1 is selected first, so the first selected unit is not list row 0.
        int selected;  // 0, 1 or 2 units
        CVersion firmware;
        CRect cells;   // Properties selection
        std::vector<bool> enabled;
    };
    // An empty rect selects no Properties cell.
    const CRect none;
    // row(r) selects the single value cell of row r.
    auto row = [](std::int32_t r) { return CRect(1, r, 1, 1); };
    // Read the cases by firmware: 1.09 and 0.99 enable only Upgrade and Set Date & Time; 1.10 and
    // 1.11 add Blink, Factory Defaults and Toggle OEM; 1.12 adds Backup and Restore. Upgrade and
    // Change need exactly one unit; Change needs one selected cell in an editable row, or the name
    // column, and MAC or serial count as editable only in service mode.
    const std::vector<TCase> cases = {
        {"nothing selected", false, 0, CVersion(1, 12, 0), row(2), {0, 0, 0, 0, 0, 0, 0, 0}},
        {"one unit 1.09", false, 1, CVersion(1, 9, 0), none, {0, 1, 1, 0, 0, 0, 0, 0}},
        {"one unit 1.10", false, 1, CVersion(1, 10, 0), none, {0, 1, 1, 1, 1, 0, 0, 1}},
        {"one unit 1.11", false, 1, CVersion(1, 11, 0), none, {0, 1, 1, 1, 1, 0, 0, 1}},
        {"one unit 1.12", false, 1, CVersion(1, 12, 0), none, {0, 1, 1, 1, 1, 1, 1, 1}},
        {"one unit 0.99", false, 1, CVersion(0, 99, 0), none, {0, 1, 1, 0, 0, 0, 0, 0}},
        {"two units 1.12", false, 2, CVersion(1, 12, 0), row(2), {0, 0, 1, 1, 1, 0, 0, 1}},
        {"two units 1.09", false, 2, CVersion(1, 9, 0), row(2), {0, 0, 1, 0, 0, 0, 0, 0}},
        {"row MAC", false, 1, CVersion(1, 12, 0), row(0), {0, 1, 1, 1, 1, 1, 1, 1}},
        {"row serial", false, 1, CVersion(1, 12, 0), row(1), {0, 1, 1, 1, 1, 1, 1, 1}},
        {"row MAC in service mode", true, 1, CVersion(1, 12, 0), row(0), {1, 1, 1, 1, 1, 1, 1, 1}},
        {"row serial in service mode", true, 1, CVersion(1, 12, 0), row(1), {1, 1, 1, 1, 1, 1, 1, 1}},
        {"row IP", false, 1, CVersion(1, 0, 0), row(2), {1, 1, 1, 0, 0, 0, 0, 0}},
        {"row mask", false, 1, CVersion(1, 12, 0), row(3), {1, 1, 1, 1, 1, 1, 1, 1}},
        {"row label", false, 1, CVersion(1, 12, 0), row(4), {1, 1, 1, 1, 1, 1, 1, 1}},
        {"row PCB version", true, 1, CVersion(1, 12, 0), row(5), {0, 1, 1, 1, 1, 1, 1, 1}},
        {"row firmware", true, 1, CVersion(1, 12, 0), row(6), {0, 1, 1, 1, 1, 1, 1, 1}},
        {"row date", false, 1, CVersion(1, 12, 0), row(7), {1, 1, 1, 1, 1, 1, 1, 1}},
        {"row time", false, 1, CVersion(1, 12, 0), row(8), {1, 1, 1, 1, 1, 1, 1, 1}},
        {"two cells", false, 1, CVersion(1, 12, 0), CRect(1, 2, 1, 2), {0, 1, 1, 1, 1, 1, 1, 1}},
        {"name column", false, 1, CVersion(1, 12, 0), CRect(0, 2, 1, 1), {1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        CAreaTarvo& screen = Screen(c.superuser);
        GiveUnits(0);
        GiveUnits(2);
        GiveSoundUnit(0);
        GiveSoundUnit(1);
        // The first selected unit decides; the other has the opposite firmware.
        Give(1, TMessageId::ccGetVersion, CArgument(c.firmware));
        // Unit 0 gets the opposite firmware, 1.00 against 1.20, so reading the wrong unit would
        // flip the Blink, Backup and Restore flags.
        Give(0, TMessageId::ccGetVersion, CArgument(c.firmware.IsAbove(1.09) ? CVersion(1, 0, 0) : CVersion(1, 20, 0)));
        if (c.selected == 1)
            screen.GetSelection()->Select(Units()->GetPrxVind(1));
        if (c.selected == 2)
            screen.GetSelection()->SelectList({Units()->GetPrxVind(1), Units()->GetPrxVind(0)});
        // The Properties selection callback updates the buttons.
        screen.GetPropertiesGrid()->SetSelection(c.cells);
        // The flags are copied because the case list holds them as ints in braces.
        std::vector<bool> expected(c.enabled.begin(), c.enabled.end());
        EXPECT_EQ(expected, Enabled());
    }
}

TEST_F(AreaTarvoTest, ButtonsFollowAFirmwareChangeOfTheSelectedUnit)
{
    CAreaTarvo& screen = Screen();
    GiveUnits(1);
    GiveSoundUnit(0);
    // Firmware 1.09 keeps Blink off, and 1.10 turns it on.
    Give(0, TMessageId::ccGetVersion, CArgument(CVersion(1, 9, 0)));
    screen.GetSelection()->Select(Units()->GetPrxVind(0));
    EXPECT_FALSE(screen.GetButton(BUTTON_BLINK)->IsEnabled());
    // A new version reply alone updates the buttons, without a new selection.
    Give(0, TMessageId::ccGetVersion, CArgument(CVersion(1, 10, 0)));
    EXPECT_TRUE(screen.GetButton(BUTTON_BLINK)->IsEnabled());
}

// Clicks on the Devices grid select; a click below the rows clears; a double click blinks
// that unit when its firmware allows, and leaves the selection alone.
TEST_F(AreaTarvoTest, DevicesClicksSelectAndDoubleClicksBlink)
{
    CAreaTarvo& screen = Screen();
    GiveUnits(3);
    for (std::int32_t i = 0; i < 3; ++i)
        GiveSoundUnit(i);
    // Unit 2's firmware 1.09 is below the Blink threshold, so a double click on its row must send
    // nothing.
    Give(2, TMessageId::ccGetVersion, CArgument(CVersion(1, 9, 0)));
    CGridSmart<CPrxVind>* grid = screen.GetDevicesGrid();
    const CPoint row1 = grid->CellRect(0, 1).GetCentre();
    // Direct grid calls take grid-local points, unlike ClickRow, which goes through the event loop
    // in window coordinates.
    grid->OnMouseDown(row1, MOUSE_LEFT);
    grid->OnMouseUp(row1);
    ASSERT_EQ(1u, screen.GetSelection()->GetItems().size());
    EXPECT_EQ(Units()->GetPrxVind(1), screen.GetSelection()->GetItems()[0]);
    EXPECT_TRUE(screen.GetButton(BUTTON_BLINK)->IsEnabled());

    // A real double click: two clicks on the row within the double-click time.
    SetRootArea(&screen);
    // From here clicks pass through HandleEvent, so the grid's double-click timing reads mNow.
    SetClickClock([this]() { return mNow; });
    sent.clear();
    // Two clicks 100 apart on row 0 form the one double click that blinks.
    ClickRow(0, 10000);
    ClickRow(0, 10100);
    ClickRow(2, 20000);  // firmware 1.09: no blink
    ClickRow(2, 20100);
    // Row 3 has no unit, so its double click has nothing to blink.
    ClickRow(3, 30000);  // no unit
    ClickRow(3, 30100);
    const auto blinks = Blinks();
    ASSERT_EQ(1u, blinks.size());
    // The blink went to list index 0, unit A.
    EXPECT_EQ(0, blinks[0].first);
    // Two clicks far apart are no double click.
    ClickRow(0, 40000);
    ClickRow(0, 50000);
    EXPECT_EQ(1u, Blinks().size());
    // The double click leaves the single selection of row 0 in place.
    EXPECT_EQ(Units()->GetPrxVind(0), screen.GetSelection()->GetItems()[0]);
    // The hooks are removed before the direct grid calls below, which do not need the loop.
    SetClickClock(nullptr);
    SetRootArea(nullptr);

    // Row 5 lies below the three units; a click there clears the selection, and Set Date & Time
    // goes off with it.
    const CPoint below = grid->CellRect(0, 5).GetCentre();
    grid->OnMouseDown(below, MOUSE_LEFT);
    grid->OnMouseUp(below);
    EXPECT_TRUE(screen.GetSelection()->GetItems().empty());
    EXPECT_FALSE(screen.GetButton(BUTTON_SET_DATE_TIME)->IsEnabled());
}

// B leaves the engine's list while B and C are selected: B's mirror goes, C's mirror moves up
// with C and stays selected; nothing highlights another unit and a blink reaches only C.
TEST_F(AreaTarvoTest, AUnitThatLeavesTakesOnlyItselfOutOfTheSelection)
{
    CAreaTarvo& screen = Screen();
    GiveUnits(3);
    for (std::int32_t i = 0; i < 3; ++i)
        GiveSoundUnit(i);
    CPrxVind* unitB = Units()->GetPrxVind(1);
    CPrxVind* unitC = Units()->GetPrxVind(2);
    // B and C are selected together, so B's leaving must keep C selected.
    screen.GetSelection()->SelectList({unitB, unitC});

    // Engine list now: A (10.0.0.1), C (10.0.0.3).
    GiveList({1, 3});
    // The same mirror object for C now sits at index 1.
    EXPECT_EQ(unitC, Units()->GetPrxVind(1));
    // A tick is given before the checks, so what they read holds after the screen's periodic
    // update as well.
    screen.Tick(0.1f);

    ASSERT_EQ(1u, screen.GetSelection()->GetItems().size());
    EXPECT_EQ(unitC, screen.GetSelection()->GetItems()[0]);
    std::string text;
    CColour8 colour;
    bool highlighted = false;
    std::vector<CImage> images;
    Cell(screen.GetDevicesGrid(), 0, 0, text, colour, highlighted, images);
    EXPECT_EQ("10.0.0.1", text);
    // Row 0 now shows A, which was never selected, so it must not be lit.
    EXPECT_FALSE(highlighted);
    Cell(screen.GetDevicesGrid(), 0, 1, text, colour, highlighted, images);
    EXPECT_EQ("10.0.0.3", text);
    EXPECT_TRUE(highlighted);
    // The Properties grid follows C, the only selected unit left.
    EXPECT_EQ("10.0.0.3", PropertyText(PROPERTY_IP_ADDRESS));

    sent.clear();
    for (CPrxVind* unit : screen.GetSelection()->GetItems())
        unit->Blink();
    const auto blinks = Blinks();
    ASSERT_EQ(1u, blinks.size());
    // C is addressed at its new list index 1 with identity 3.
    EXPECT_EQ(1, blinks[0].first);
    EXPECT_EQ(3, blinks[0].second);
}

// The Devices outline marks exactly the selected units: it does not stay on the row of a unit
// that left (where the next unit moves up), and it marks every unit of a ctrl selection.
TEST_F(AreaTarvoTest, TheDevicesOutlineMarksExactlyTheSelectedUnits)
{
    // The outline check reads painted pixels, so fonts and an offscreen surface are set up.
    guitest::CTrueType trueType;
    guitest::COffscreenScreen offscreen(800, 600, 32);
    CAreaTarvo& screen = Screen();
    GiveUnits(3);
    for (std::int32_t i = 0; i < 3; ++i)
        GiveSoundUnit(i);
    SetRootArea(&screen);
    // Clicks far apart in time: none is a double click.
    std::uint32_t now = 0;
    // Each click moves now on by 10000, too far apart for a double click.
    SetClickClock([&now]() { return now; });
    CGridSmart<CPrxVind>* grid = screen.GetDevicesGrid();
    auto click = [&](std::uint32_t row, bool ctrl) {
        now += 10000;
        const CPoint point = grid->CellRect(0, row).GetCentre() + grid->GetScreenPosition();
        // Ctrl is held by key events around the click, as the loop would see them.
        if (ctrl)
            HandleEvent(guitest::KeyEvent(true, SDLK_LCTRL));
        HandleEvent(guitest::ButtonEvent(true, SDL_BUTTON_LEFT, point.x, point.y));
        HandleEvent(guitest::ButtonEvent(false, SDL_BUTTON_LEFT, point.x, point.y));
        if (ctrl)
            HandleEvent(guitest::KeyEvent(false, SDLK_LCTRL));
    };
    // Rows whose cells show the outline (the grid's colour just inside the cell's top edge, in
    // its middle, clear of the unit's icon), and rows shown as selected.
    auto outlined = [&]() {
        // The screen is repainted in full before any pixels are sampled.
        screen.Invalidate();
        screen.Paint();
        std::vector<std::uint32_t> rows;
        for (std::uint32_t row = 0; row < grid->GetRowCount(); ++row)
        {
            for (std::uint32_t column = 0; column < grid->GetColumnCount(); ++column)
            {
                const CRect cell = grid->CellRect(column, row);
                const CPoint edge =
                    cell.GetPosition() + grid->GetScreenPosition() + CPoint(std::int32_t(cell.GetWidth() / 2), 1);
                // A pixel of the grid's foreground just inside the cell's top edge marks the
                // outline; the first column that shows it is enough for the row.
                if (guitest::PixelAt(offscreen.surface, edge.x, edge.y) == grid->GetForeground())
                {
                    rows.push_back(row);
                    break;
                }
            }
        }
        return rows;
    };
    // Highlighting is read from the model, which is a separate path from what is painted.
    auto highlighted = [&]() {
        std::vector<std::uint32_t> rows;
        for (std::uint32_t row = 0; row < grid->GetRowCount(); ++row)
        {
            std::string text;
            CColour8 colour;
            bool lit = false;
            std::vector<CImage> images;
            Cell(grid, 0, row, text, colour, lit, images);
            if (lit)
                rows.push_back(row);
        }
        return rows;
    };

    click(1, false);
    ASSERT_EQ(std::vector<CPrxVind*>{Units()->GetPrxVind(1)}, screen.GetSelection()->GetItems());
    // Only row 1 has the outline after the plain click.
    EXPECT_EQ(std::vector<std::uint32_t>{1}, outlined());

    // Unit B (row 1) leaves: C moves up into row 1 and is not selected.
    GiveList({1, 3});
    EXPECT_TRUE(screen.GetSelection()->GetItems().empty());
    EXPECT_EQ(std::vector<std::uint32_t>{}, highlighted());
    // No outline is left on row 1, although a unit sits there again.
    EXPECT_EQ(std::vector<std::uint32_t>{}, outlined());

    click(0, false);
    // A ctrl click adds row 1 to row 0's selection instead of replacing it.
    click(1, true);
    EXPECT_EQ(2u, screen.GetSelection()->GetItems().size());
    EXPECT_EQ((std::vector<std::uint32_t>{0, 1}), highlighted());
    EXPECT_EQ((std::vector<std::uint32_t>{0, 1}), outlined());
    // A ctrl click on a selected row takes it out, leaving row 1 alone.
    click(0, true);
    EXPECT_EQ(std::vector<std::uint32_t>{1}, highlighted());
    EXPECT_EQ(std::vector<std::uint32_t>{1}, outlined());
    SetClickClock(nullptr);
    SetRootArea(nullptr);
}

TEST_F(AreaTarvoTest, AReleasedMirrorLeavesTheSelectionAndTheRowCountDrops)
{
    CAreaTarvo& screen = Screen();
    GiveUnits(2);
    GiveSoundUnit(0);
    GiveSoundUnit(1);
    screen.GetSelection()->Select(Units()->GetPrxVind(0));
    EXPECT_TRUE(screen.GetButton(BUTTON_SET_DATE_TIME)->IsEnabled());
    GiveList({2});
    EXPECT_TRUE(screen.GetSelection()->GetItems().empty());
    // The row count drops to the one remaining mirror.
    EXPECT_EQ(1u, screen.GetDevicesGrid()->GetRowCount());
    EXPECT_FALSE(screen.GetButton(BUTTON_SET_DATE_TIME)->IsEnabled());
}

TEST_F(AreaTarvoTest, TheScreenOutlivesOrPrecedesTheUnitList)
{
    // The proxy's list going first leaves nothing dangling in the screen.
    CProxy* own = new CProxy([](const CMacro&) {});
    // The screen works on a proxy of its own, whose sender drops every message.
    CAreaTarvo* screen = new CAreaTarvo(nullptr, own);
    // A VindManager count reply of 2 creates two mirrors to select from.
    own->Receive(MacroOf(Reply(TModuleId::VindManager, TMessageId::GetCount, -1, CArgument(std::uint32_t(2)))));
    screen->GetSelection()->Select(own->GetPrxVindManager()->GetPrxVind(1));
    // The proxy is destroyed while the screen still lives, with unit 1 selected.
    delete own;
    EXPECT_TRUE(screen->GetSelection()->GetItems().empty());
    EXPECT_EQ(nullptr, screen->GetPrxVindManager());
    // Updating the buttons with no manager must run without touching the gone list.
    screen->UpdateButtons();
    // The Devices grid shows no rows once the manager is gone.
    EXPECT_EQ(0u, screen->GetDevicesGrid()->GetRowCount());
    delete screen;
}

TEST_F(AreaTarvoTest, QuitRequestPushesSdlQuitAndOtherEventsStayUnhandled)
{
    // The SDL event queue needs SDL to be initialised before events can be pushed or polled.
    ASSERT_EQ(0, SDL_Init(SDL_INIT_VIDEO));
    CAreaTarvo& screen = Screen();
    SDL_Event event;
    // Events left from earlier are drained first, so any SDL_QUIT found below comes from this
    // request.
    while (SDL_PollEvent(&event) != 0)
    {
    }
    bool handled = false;
    // The screen leaves the save event unhandled for others to take.
    screen.OnUserEvent(USEREVENT_SAVE, handled);
    EXPECT_FALSE(handled);
    // The quit event is handled by pushing SDL_QUIT onto the queue.
    screen.OnUserEvent(USEREVENT_QUIT, handled);
    EXPECT_TRUE(handled);
    bool quit = false;
    while (SDL_PollEvent(&event) != 0)
        quit = quit || event.type == SDL_QUIT;
    EXPECT_TRUE(quit);
    // SDL is shut down again, so later tests do not find it initialised.
    SDL_Quit();
}
}  // namespace

namespace
{
// What the screen's grids draw is what their models say: the titles, the Devices rows and the
// Properties names and values of the first selected unit, read from the drawn cells.
TEST_F(AreaTarvoTest, TheGridsDrawWhatTheirModelsSay)
{
    // The drawn text needs the built resource set; without it the test is skipped rather than
    // failed.
    if (!widgettest::LoadResourceSet())
        GTEST_SKIP() << "the resource set is not built (target tarvo_resource_set)";
    guitest::CTrueType trueType;
    guitest::COffscreenScreen offscreen(800, 600, 32);
    CAreaTarvo& screen = Screen();
    GiveUnits(2);
    GiveSoundUnit(0);
    GiveSoundUnit(1);
    // Only unit 1 gets a label, so the drawn label shows that the values come from unit 1.
    Give(1, TMessageId::GetLabel, CArgument(std::string("Stage left")));
    SetRootArea(&screen);
    SetClickClock([this]() { return mNow; });
    // Selecting through a real click also covers the path from the event loop to the Properties
    // grid.
    ClickRow(1, 10000);
    ASSERT_EQ(std::vector<CPrxVind*>{Units()->GetPrxVind(1)}, screen.GetSelection()->GetItems());
    screen.Invalidate();
    // The cells are drawn before they are read, since GetShownLines reports the drawn lines.
    Render();

    // A wrapped cell's lines are joined with single spaces into one string for comparison.
    auto shown = [](CGrid* grid, std::uint32_t column, std::uint32_t row) {
        std::string joined;
        for (const std::string& line : grid->GetShownLines(column, row))
            joined += (joined.empty() ? "" : " ") + line;
        return joined;
    };
    CGrid* devices = screen.GetDevicesGrid();
    EXPECT_EQ("10.0.0.1", shown(devices, 0, 0));
    EXPECT_EQ("10.0.0.2", shown(devices, 0, 1));
    CGrid* properties = screen.GetPropertiesGrid();
    const char* values[] = {"02:00:00:00:00:02", "1002", "10.0.0.2", "0.0.0.0", "Stage left", "2.01", "1.12",
                            "2026-12-14", "12:00:00"};
    for (std::uint32_t row = 0; row < PROPERTY_ROW_COUNT; ++row)
    {
        SCOPED_TRACE(row);
        // The drawn names must match the model's row table, in row order.
        EXPECT_EQ(CPropertiesModel::Row(row)->name, shown(properties, 0, row));
        EXPECT_EQ(values[row], shown(properties, 1, row));
    }
}

// A Shift click through the loop's one-event function selects the range from the last clicked
// row; the Shift key's own press arrives with empty modifier bits.
TEST_F(AreaTarvoTest, AShiftClickSelectsTheRangeFromTheLastClickedRow)
{
    CAreaTarvo& screen = Screen();
    GiveUnits(4);
    for (std::int32_t i = 0; i < 4; ++i)
        GiveSoundUnit(i);
    SetRootArea(&screen);
    SetClickClock([this]() { return mNow; });
    // The plain click on row 2 sets the anchor for the range.
    ClickRow(2, 500000);
    // The Shift press carries no modifier bits, so the screen must track the key itself rather
    // than read the bits from the event.
    HandleEvent(guitest::KeyEvent(true, SDLK_LSHIFT, KMOD_NONE));
    // A click on row 1 with Shift held selects rows 1 to 2, running upward from the anchor.
    ClickRow(1, 600000);
    HandleEvent(guitest::KeyEvent(false, SDLK_LSHIFT, KMOD_NONE));
    // The selection lists the range in row order, not in click order.
    EXPECT_EQ((std::vector<CPrxVind*>{Units()->GetPrxVind(1), Units()->GetPrxVind(2)}),
        screen.GetSelection()->GetItems());
}
}  // namespace
