// The main screen's grid callbacks: titles, Devices and Properties cells with their warning colours, selection requests, double click.
#include "app/AreaTarvo.h"

#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <algorithm>

#include "app/MakerIdentity.h"
#include "app/PrxVind.h"
#include "app/PrxVindManager.h"
#include "shared/foundation/Clock.h"
#include "shared/foundation/Util.h"
#include "shared/resources/GlyphManager.h"
#include "shared/resources/LanguageManager.h"

namespace
{
// GetCell shows kPropertyNames[row] in column 0 and GetPropertyValue for the same row in column 1,
// so this order and the PROPERTY_ row constants must agree.
const char* const kPropertyNames[PROPERTY_ROW_COUNT] = {
    "MAC Address", "PCB Serial Number", "IP Address", "Subnet Mask", "Label",
    "PCB Version", "Firmware Version", "Date", "Time"};

// Both the PCB version and the idle firmware version are coloured red when they are not at least
// this value.
constexpr double kLowestSoundVersion = 1.0;
// OnDeviceActivate blinks a unit only when its firmware version IsAbove this value.
constexpr double kBlinkFirmware = 1.09;
constexpr unsigned kFirstPlausibleYear = 2011;
constexpr unsigned kMaxDateDifferenceDays = 1;
// 180 s, the largest gap between the unit's time of day and the PC's before the time cell turns
// red; kDayMs is 86,400,000.
constexpr int64_t kMaxTimeDifferenceMs = 180 * 1000;
constexpr int64_t kDayMs = 24 * 3600 * 1000;

CAreaTarvo* Screen(void* owner)
{
    return static_cast<CAreaTarvo*>(owner);
}

bool IsBelowOne(const CVersion& version)
{
    return !version.IsAtLeast(kLowestSoundVersion);
}

// "this unit's clock is wrong": before 2011, or more than a day away from the PC's date.
bool IsDateWrong(const CDate& date)
{
    // The year test comes before the clock test, so a year before 2011 is red even when there is
    // no clock.
    if (date.GetYear() < kFirstPlausibleYear)
        return true;
    if (gClock == nullptr)
        return false;
    const unsigned unitDay = date.GetDayNumber();
    const unsigned pcDay = gClock->GetDate().GetDayNumber();
    // The smaller day number is subtracted from the larger one so the unsigned result cannot wrap.
    // With the unit on day 100, PC day 102 gives 2 (red) and PC day 101 gives 1 (not red).
    const unsigned difference = unitDay > pcDay ? unitDay - pcDay : pcDay - unitDay;
    return difference > kMaxDateDifferenceDays;
}

// Times of day: the difference is taken the short way round the clock.
bool IsTimeWrong(const CTime& time)
{
    // Without a clock the time is never marked wrong.
    if (gClock == nullptr)
        return false;
    const CTime pc = gClock->GetTime();
    const int64_t unitMs = int64_t(time.GetHour()) * 3600000 + int64_t(time.GetMinute()) * 60000 +
                           int64_t(time.GetSecond()) * 1000 + int64_t(time.GetMillisecond());
    const int64_t pcMs = int64_t(pc.GetHour()) * 3600000 + int64_t(pc.GetMinute()) * 60000 +
                         int64_t(pc.GetSecond()) * 1000 + int64_t(pc.GetMillisecond());
    // Both sides are milliseconds since midnight. At 23:59:00 (86,340,000) against 00:01:00
    // (60,000) the raw gap is 86,280,000, and the other way round is 120,000, which is within the
    // limit.
    int64_t difference = std::llabs(unitMs - pcMs) % kDayMs;
    difference = std::min(difference, kDayMs - difference);
    return difference > kMaxTimeDifferenceMs;
}

std::string FirmwareText(const CPrxVind& unit, bool& red)
{
    // Cleared first, so every state except an idle unit below version 1.0 leaves the caller's
    // colour alone.
    red = false;
    char text[64] = {};
    // Formatted with no decimals, so a progress of 0.456 reads "Uploading... 46%".
    const double percent = double(unit.GetProgress()) * 100.0;
    switch (unit.GetState())
    {
    case UPGRADE_IDLE:
        red = IsBelowOne(unit.GetVersion());
        return unit.GetVersion().ToShortString();
    case UPGRADE_PREPARING:
        std::snprintf(text, sizeof(text), "Preparing... %.0f%%", percent);
        return text;
    case UPGRADE_UPLOADING:
        std::snprintf(text, sizeof(text), "Uploading... %.0f%%", percent);
        return text;
    case UPGRADE_VERIFYING:
        return "Verifying...";
    case UPGRADE_REBOOTING:
        return "Wait for Kalvind to reboot...";
    case UPGRADE_TIMEOUT:
        return "Error: time-out";
    case UPGRADE_BAD_CHECKSUM:
        return "Error: bad checksum";
    // Any other state gives an empty cell with no colour.
    default:
        return std::string();
    }
}
}  // namespace

std::string CAreaTarvo::GetPropertyName(uint32_t row)
{
    return row < PROPERTY_ROW_COUNT ? kPropertyNames[row] : std::string();
}

std::string CAreaTarvo::BoundedLabel(const std::string& label)
{
    return Util::Utf8Prefix(label, kMaxLabelBytes);
}

// The colour is written only when a warning applies, so normal values keep the colour the caller
// passed in.
void CAreaTarvo::GetPropertyValue(const CPrxVind& unit, uint32_t row, std::string& text, CColour8& colour)
{
    switch (row)
    {
    case PROPERTY_MAC_ADDRESS:
    {
        const CMacAddress mac = unit.GetMacAddress();
        text = mac.ToString();
        // Red wins over orange: the serial match is checked only for a maker MAC. The PCB serial
        // row runs the same match, so a mismatch marks both rows orange.
        if (!IsMakerMac(mac))
            colour = kRed;
        else if (!IsMacMatchingSerial(MacLow24(mac), unit.GetPcbSerial()))
            colour = kOrange;
        break;
    }
    case PROPERTY_PCB_SERIAL:
    {
        const uint32_t serial = unit.GetPcbSerial();
        text = std::to_string(serial);
        if (!IsMakerSerial(serial))
            colour = kRed;
        else if (!IsMacMatchingSerial(MacLow24(unit.GetMacAddress()), serial))
            colour = kOrange;
        break;
    }
    case PROPERTY_IP_ADDRESS:
        text = unit.GetIpAddress().ToString();
        break;
    case PROPERTY_SUBNET_MASK:
        text = unit.GetSubnetMask().ToString();
        break;
    case PROPERTY_LABEL:
        text = BoundedLabel(unit.GetLabel());
        break;
    case PROPERTY_PCB_VERSION:
        text = unit.GetVersionPcb().ToShortString();
        if (IsBelowOne(unit.GetVersionPcb()))
            colour = kRed;
        break;
    case PROPERTY_FIRMWARE_VERSION:
    {
        bool red = false;
        text = FirmwareText(unit, red);
        if (red)
            colour = kRed;
        break;
    }
    case PROPERTY_DATE:
        text = unit.GetDate().ToString();
        if (IsDateWrong(unit.GetDate()))
            colour = kRed;
        break;
    case PROPERTY_TIME:
        text = unit.GetTime().ToString(true, true, false);
        if (IsTimeWrong(unit.GetTime()))
            colour = kRed;
        break;
    default:
        break;
    }
}

void CAreaTarvo::GetGridTitle(void* owner, CGrid* grid, uint32_t column, std::string& text)
{
    CAreaTarvo* screen = Screen(owner);
    if (column != 0)
        return;
    // Only column 0 of the Devices and Properties grids gets a title; any other grid or column
    // leaves the text unchanged.
    const char* reference = grid == screen->mDevices ? "Devices" : grid == screen->mProperties ? "Properties" : nullptr;
    if (reference == nullptr)
        return;
    if (gLanguageManager != nullptr)
    {
        text = gLanguageManager->GetPhrase(reference, true);
        return;
    }
    // Without a language manager the reference is shown in capitals, so "Devices" becomes
    // "DEVICES". The unsigned char cast keeps toupper defined for bytes above 127.
    text = reference;
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
}

void CAreaTarvo::GetCell(void* owner, CGrid* grid, uint32_t column, uint32_t row, std::string& text,
    CColour8& colour, bool& highlighted, std::vector<CImage>& images)
{
    CAreaTarvo* screen = Screen(owner);
    // The Devices grid has one column. Its row indexes the manager's list, the selection decides
    // the highlight, and a non-zero OEM value picks the other glyph.
    if (grid == screen->mDevices)
    {
        if (column != 0 || screen->mPrxVindManager == nullptr)
            return;
        const CPrxVind* unit = screen->mPrxVindManager->GetPrxVind(row);
        if (unit == nullptr)
            return;
        text = unit->GetIpAddress().ToString();
        highlighted = screen->mSelection->IsSelected(unit);
        images.push_back(gGlyphManager.GetGlyph("device", unit->GetOem() != 0 ? "plenro" : "kalvind", 32));
        return;
    }
    // Properties grid: names in column 0 and the first selected unit's values in column 1. With
    // nothing selected the value cells stay empty.
    if (grid != screen->mProperties || row >= PROPERTY_ROW_COUNT)
        return;
    if (column == 0)
    {
        text = GetPropertyName(row);
        return;
    }
    if (column != 1)
        return;
    if (const CPrxVind* unit = screen->GetFirstSelected())
        GetPropertyValue(*unit, row, text, colour);
}

uint32_t CAreaTarvo::GetDeviceCount(void* owner, CGridSmart<CPrxVind>* grid)
{
    CAreaTarvo* screen = Screen(owner);
    // Another grid, or no manager, gives zero rows.
    if (grid != screen->mDevices || screen->mPrxVindManager == nullptr)
        return 0;
    return screen->mPrxVindManager->GetCount();
}

CPrxVind* CAreaTarvo::GetDevice(void* owner, CGridSmart<CPrxVind>* grid, int32_t row)
{
    CAreaTarvo* screen = Screen(owner);
    // A negative row or another grid gives no device.
    if (grid != screen->mDevices || screen->mPrxVindManager == nullptr || row < 0)
        return nullptr;
    return screen->mPrxVindManager->GetPrxVind(uint32_t(row));
}

void CAreaTarvo::OnDevicesSelect(void* owner, CGridSmart<CPrxVind>* grid, TSelectMode mode)
{
    CAreaTarvo* screen = Screen(owner);
    if (grid != screen->mDevices)
        return;
    // Each mode hands the grid's picked units to the selection. Any other mode clears the
    // selection instead.
    switch (mode)
    {
    case SELECT_REPLACE:
        screen->mSelection->SelectList(grid->GetPicked());
        break;
    case SELECT_TOGGLE:
        screen->mSelection->ToggleList(grid->GetPicked());
        break;
    case SELECT_ADD:
        screen->mSelection->AddList(grid->GetPicked());
        break;
    default:
        screen->mSelection->Clear(false);
        break;
    }
}

void CAreaTarvo::OnPropertySelect(void* owner, CGrid* grid)
{
    CAreaTarvo* screen = Screen(owner);
    // Picking a property row changes no data; it only refreshes the buttons.
    if (grid == screen->mProperties)
        screen->UpdateButtons();
}

void CAreaTarvo::OnDeviceActivate(void* owner, CGrid* grid, int32_t, int32_t row)
{
    CAreaTarvo* screen = Screen(owner);
    // A double click on a Devices row with a manager blinks that unit.
    if (grid != screen->mDevices || screen->mPrxVindManager == nullptr || row < 0)
        return;
    CPrxVind* unit = screen->mPrxVindManager->GetPrxVind(uint32_t(row));
    // The same firmware condition as the Blink button.
    if (unit != nullptr && unit->GetVersion().IsAbove(kBlinkFirmware))
        unit->Blink();
}
