// The Properties grid's model and its table of rows: name, value with warning colour, repaint codes and editor of each row.
#include "app/screen/PropertiesModel.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/proxy/PrxVind.h"
#include "app/screen/DialogAddress.h"
#include "app/screen/DialogMacAddress.h"
#include "app/screen/MakerIdentity.h"
#include "gui/DialogString.h"
#include "gui/DialogUnsigned.h"
#include "gui/ShownText.h"
#include "shared/foundation/Clock.h"
#include "shared/foundation/Util.h"
#include "shared/foundation/names/Notify.h"

// Red marks a value outside the maker's range. Orange marks a MAC and serial that are each in
// range but do not belong together.
const CColour8 CPropertiesModel::kRed(255, 0, 0, 255);
const CColour8 CPropertiesModel::kOrange(255, 128, 0, 255);

namespace
{
constexpr double kLowestSoundVersion = 1.0;
constexpr unsigned kFirstPlausibleYear = 2011;
constexpr unsigned kMaxDateDifferenceDays = 1;
constexpr int64_t kMaxTimeDifferenceMs = 180 * 1000;
constexpr int64_t kDayMs = 24 * 3600 * 1000;

bool IsBelowOne(const CVersion& version)
{
    return !version.IsAtLeast(kLowestSoundVersion);
}

// "this unit's clock is wrong": before 2011, or more than a day away from the PC's date.
bool IsDateWrong(const CDate& date)
{
    if (date.GetYear() < kFirstPlausibleYear)
        return true;
    // Without a clock only the year test applies, so a date from 2011 on is never flagged.
    if (gClock == nullptr)
        return false;
    const unsigned unitDay = date.GetDayNumber();
    const unsigned pcDay = gClock->GetDate().GetDayNumber();
    // Subtracting the smaller day number from the larger keeps the unsigned difference from
    // wrapping.
    const unsigned difference = unitDay > pcDay ? unitDay - pcDay : pcDay - unitDay;
    return difference > kMaxDateDifferenceDays;
}

// Times of day: the difference is taken the short way round the clock.
bool IsTimeWrong(const CTime& time)
{
    if (gClock == nullptr)
        return false;
    const CTime pc = gClock->GetTime();
    const int64_t unitMs = int64_t(time.GetHour()) * 3600000 + int64_t(time.GetMinute()) * 60000 +
                           int64_t(time.GetSecond()) * 1000 + int64_t(time.GetMillisecond());
    const int64_t pcMs = int64_t(pc.GetHour()) * 3600000 + int64_t(pc.GetMinute()) * 60000 +
                         int64_t(pc.GetSecond()) * 1000 + int64_t(pc.GetMillisecond());
    // The difference is taken the short way round midnight. For the unit at 23:59:00 and the PC at
    // 00:01:00, the raw difference is 86,280,000 ms, and the day minus that gives 120,000 ms. That
    // is within the 180,000 ms limit, so it is not wrong.
    int64_t difference = std::llabs(unitMs - pcMs) % kDayMs;
    difference = std::min(difference, kDayMs - difference);
    return difference > kMaxTimeDifferenceMs;
}

// "Uploading... 45%": what runs and its share, in whole percent.
std::string ProgressText(const char* what, float share)
{
    char text[64] = {};
    // A share of 0.45 prints as "45%", and "%%" yields the literal percent sign.
    std::snprintf(text, sizeof(text), "%s... %.0f%%", what, double(share) * 100.0);
    return text;
}

// While a backup or restore runs, the cell shows it instead of the version.
std::string ServiceWorkText(const CPrxVind& unit)
{
    switch (unit.GetServiceWork())
    {
    case SERVICE_BACKUP:
        return ProgressText("Backing up", unit.GetServiceProgress());
    case SERVICE_RESTORE:
        return ProgressText("Restoring", unit.GetServiceProgress());
    case SERVICE_CHECK:
        return ProgressText("Checking", unit.GetServiceProgress());
    default:
        return std::string();
    }
}

float ServiceProgress(const CPrxVind& unit)
{
    // Gives -1 while no service work runs, otherwise the unit's service progress.
    return unit.GetServiceWork() != SERVICE_IDLE ? unit.GetServiceProgress() : -1.0f;
}

std::string FirmwareText(const CPrxVind& unit, bool& red)
{
    red = false;
    // Running service work hides the upgrade state entirely. Red is set only in the idle upgrade
    // state, for a version below 1.0.
    if (unit.GetServiceWork() != SERVICE_IDLE)
        return ServiceWorkText(unit);
    switch (unit.GetState())
    {
    case UPGRADE_IDLE:
        red = IsBelowOne(unit.GetVersion());
        return unit.GetVersion().ToShortString();
    case UPGRADE_PREPARING:
        return ProgressText("Preparing", unit.GetProgress());
    case UPGRADE_UPLOADING:
        return ProgressText("Uploading", unit.GetProgress());
    case UPGRADE_VERIFYING:
        return "Verifying...";
    case UPGRADE_REBOOTING:
        return "Wait for Kalvind to reboot...";
    case UPGRADE_TIMEOUT:
        return "Error: time-out";
    case UPGRADE_BAD_CHECKSUM:
        return "Error: bad checksum";
    default:
        return std::string();
    }
}

// The value readers, one per row.

void MacValue(const CPrxVind& unit, std::string& text, CColour8& colour)
{
    const CMacAddress mac = unit.GetMacAddress();
    text = mac.ToString();
    // An address outside the maker's block is red. A maker address whose pairing with the unit's
    // serial fails the table is orange. Otherwise the caller's colour stays.
    if (!IsMakerMac(mac))
        colour = CPropertiesModel::kRed;
    else if (!IsMacMatchingSerial(MacLow24(mac), unit.GetPcbSerial()))
        colour = CPropertiesModel::kOrange;
}

void SerialValue(const CPrxVind& unit, std::string& text, CColour8& colour)
{
    const uint32_t serial = unit.GetPcbSerial();
    text = std::to_string(serial);
    // The serial uses the same pairing test as the MAC, so both rows turn orange together for a
    // mismatched pair.
    if (!IsMakerSerial(serial))
        colour = CPropertiesModel::kRed;
    else if (!IsMacMatchingSerial(MacLow24(unit.GetMacAddress()), serial))
        colour = CPropertiesModel::kOrange;
}

void IpValue(const CPrxVind& unit, std::string& text, CColour8&)
{
    text = unit.GetIpAddress().ToString();
}

void MaskValue(const CPrxVind& unit, std::string& text, CColour8&)
{
    text = unit.GetSubnetMask().ToString();
}

void LabelValue(const CPrxVind& unit, std::string& text, CColour8&)
{
    // The label is cut to at most kMaxLabelBytes bytes by Util::Utf8Prefix.
    text = CPropertiesModel::BoundedLabel(unit.GetLabel());
}

void PcbVersionValue(const CPrxVind& unit, std::string& text, CColour8& colour)
{
    text = unit.GetVersionPcb().ToShortString();
    if (IsBelowOne(unit.GetVersionPcb()))
        colour = CPropertiesModel::kRed;
}

void FirmwareValue(const CPrxVind& unit, std::string& text, CColour8& colour)
{
    bool red = false;
    text = FirmwareText(unit, red);
    if (red)
        colour = CPropertiesModel::kRed;
}

void DateValue(const CPrxVind& unit, std::string& text, CColour8& colour)
{
    text = unit.GetDate().ToString();
    if (IsDateWrong(unit.GetDate()))
        colour = CPropertiesModel::kRed;
}

void TimeValue(const CPrxVind& unit, std::string& text, CColour8& colour)
{
    text = unit.GetTime().ToString(true, true, false);
    if (IsTimeWrong(unit.GetTime()))
        colour = CPropertiesModel::kRed;
}

// The editors, one per row that can be changed.

// Each dialog checks against the unit's other value: the address against the mask, the mask
// against the address (RefreshAddress gives it them).
CArea* OpenAddress(CArea* parent, bool ip, const CPrxVind& unit)
{
    CDialogAddress* dialog =
        new CDialogAddress(parent, ip ? CDialogAddress::KIND_IP_ADDRESS : CDialogAddress::KIND_SUBNET_MASK);
    dialog->SetCaption(ip ? "Enter IP" : "Enter Subnet Mask");
    // The dialog opens on the unit's current value of the kind it edits.
    dialog->SetText((ip ? unit.GetIpAddress() : unit.GetSubnetMask()).ToString());
    return dialog;
}

// The unit's other value as read and every one sent to it and not yet read back; for an
// address, the addresses the other listed units hold or were sent.
void RefreshAddress(CArea* area, const CPrxVind& unit, const std::vector<CPrxVind*>& listed)
{
    CDialogAddress* dialog = static_cast<CDialogAddress*>(area);
    const bool ip = dialog->GetKind() == CDialogAddress::KIND_IP_ADDRESS;
    CDialogAddress::TContext context;
    // The IP dialog gets the unit's mask plus every mask sent and not yet read back; the mask
    // dialog gets the addresses in the same way.
    context.counterparts.push_back(ip ? unit.GetSubnetMask() : unit.GetIpAddress());
    const std::vector<CIpAddress>& sent = ip ? unit.GetSentSubnetMasks() : unit.GetSentIpAddresses();
    context.counterparts.insert(context.counterparts.end(), sent.begin(), sent.end());
    // Only the IP dialog collects addresses taken by other listed units, each paired with that
    // unit's label. Null entries and the edited unit itself are skipped.
    if (ip)
    {
        for (const CPrxVind* other : listed)
        {
            if (other == nullptr || other == &unit)
                continue;
            context.taken.emplace_back(other->GetIpAddress(), other->GetLabel());
            for (const CIpAddress& address : other->GetSentIpAddresses())
                context.taken.emplace_back(address, other->GetLabel());
        }
    }
    dialog->SetContext(context);
}

bool ParseAddress(CArea* dialog, TEditResult& result)
{
    const CDialogAddress* address = static_cast<CDialogAddress*>(dialog);
    return CDialogAddress::ParseAddress(address->GetText(), address->GetKind(), result.address,
        address->GetContext());
}

const TPropertyEditor kMacEditor = {
    true, REACH_FIRST,
    [](CArea* parent, const CPrxVind& unit) -> CArea* {
        CDialogMacAddress* dialog = new CDialogMacAddress(parent);
        dialog->SetText(unit.GetMacAddress().ToString());
        return dialog;
    },
    [](CArea* dialog, TEditResult& result) {
        // Parsing fails, and result.mac stays untouched, for any text CheckMacAddress rejects.
        return CDialogMacAddress::ParseMacAddress(static_cast<CDialogMacAddress*>(dialog)->GetText(), result.mac);
    },
    [](CPrxVind& unit, const TEditResult& result) { unit.SetMacAddress(result.mac); }};

const TPropertyEditor kSerialEditor = {
    true, REACH_FIRST,
    [](CArea* parent, const CPrxVind& unit) -> CArea* {
        CDialogUnsigned* dialog = new CDialogUnsigned(parent, false);
        dialog->SetCaption("Enter PCB Serial Number");
        dialog->SetMax(MakerIdentity::kSerialLast);
        dialog->SetMin(MakerIdentity::kSerialFirst);
        const uint32_t serial = unit.GetPcbSerial();
        // A stored serial of 0 or 1 is preset to kSerialDefault, 1001. The dialog range is 1001 to
        // 999999.
        dialog->SetValue(serial <= 1 ? MakerIdentity::kSerialDefault : serial);
        return dialog;
    },
    [](CArea* dialog, TEditResult& result) {
        // Parsing always succeeds here and takes the dialog's value as it stands.
        result.number = static_cast<CDialogUnsigned*>(dialog)->GetValue();
        return true;
    },
    [](CPrxVind& unit, const TEditResult& result) { unit.SetPcbSerial(result.number); }};

const TPropertyEditor kIpEditor = {
    false, REACH_FIRST,
    [](CArea* parent, const CPrxVind& unit) { return OpenAddress(parent, true, unit); },
    ParseAddress,
    [](CPrxVind& unit, const TEditResult& result) { unit.SetIpAddress(result.address); },
    RefreshAddress};

const TPropertyEditor kMaskEditor = {
    false, REACH_FIRST,
    [](CArea* parent, const CPrxVind& unit) { return OpenAddress(parent, false, unit); },
    ParseAddress,
    [](CPrxVind& unit, const TEditResult& result) { unit.SetSubnetMask(result.address); },
    RefreshAddress};

const TPropertyEditor kLabelEditor = {
    false, REACH_EVERY,
    [](CArea* parent, const CPrxVind& unit) -> CArea* {
        CDialogString* dialog = new CDialogString(parent);
        dialog->SetCaption("Enter Label");
        dialog->SetText(unit.GetLabel());
        return dialog;
    },
    [](CArea* dialog, TEditResult& result) {
        result.text = static_cast<CDialogString*>(dialog)->GetText();
        return true;
    },
    [](CPrxVind& unit, const TEditResult& result) { unit.SetLabel(result.text); }};

// The PC's date and time go to every selected unit at once.
const TPropertyEditor kDateEditor = {
    false, REACH_EVERY, nullptr, nullptr, [](CPrxVind& unit, const TEditResult&) { unit.SetDate(gClock->GetDate()); }};

// Like the date editor, it has no dialog and no parse step; only the apply step runs, with the
// clock's time at that moment.
const TPropertyEditor kTimeEditor = {
    false, REACH_EVERY, nullptr, nullptr, [](CPrxVind& unit, const TEditResult&) { unit.SetTime(gClock->GetTime()); }};
}  // namespace

// The table is built once, on first call, and its order is the grid's row order: row 0 is the MAC
// address and row 8 the time.
const std::vector<TPropertyRowEntry>& CPropertiesModel::Rows()
{
    // MAC address and serial repaint together: each one's colour depends on the other.
    static const std::vector<TPropertyRowEntry> rows = {
        {"MAC Address", MacValue, {NOTIFY_MAC_ADDRESS, NOTIFY_PCB_SERIAL}, &kMacEditor},
        {"PCB Serial Number", SerialValue, {NOTIFY_MAC_ADDRESS, NOTIFY_PCB_SERIAL}, &kSerialEditor},
        {"IP Address", IpValue, {NOTIFY_IP_ADDRESS}, &kIpEditor},
        {"Subnet Mask", MaskValue, {NOTIFY_SUBNET_MASK}, &kMaskEditor},
        {"Label", LabelValue, {NOTIFY_LABEL}, &kLabelEditor},
        // Both versions notify the same code.
        {"PCB Version", PcbVersionValue, {NOTIFY_VERSION}, nullptr},
        {"Firmware Version", FirmwareValue, {NOTIFY_VERSION, NOTIFY_STATE, NOTIFY_PROGRESS, NOTIFY_SERVICE_WORK},
            nullptr, ServiceProgress},
        {"Date", DateValue, {NOTIFY_DATE}, &kDateEditor},
        {"Time", TimeValue, {NOTIFY_TIME}, &kTimeEditor},
    };
    return rows;
}

const TPropertyRowEntry* CPropertiesModel::Row(uint32_t row)
{
    // A row past the table gives null, so Cell leaves both text and colour unchanged.
    return row < Rows().size() ? &Rows()[row] : nullptr;
}

std::string CPropertiesModel::BoundedLabel(const std::string& label)
{
    return Util::Utf8Prefix(label, kMaxLabelBytes);
}

void CPropertiesModel::Title(uint32_t column, std::string& text) const
{
    // Only column 0 gets a title; the value column's title is left as the caller gave it.
    if (column == 0)
        text = ShownText("Properties", true, true);
}

void CPropertiesModel::Cell(uint32_t column, uint32_t row, std::string& text, CColour8& colour, bool& highlighted,
    std::vector<CImage>& images, float& progress) const
{
    // The plain Cell fills text and colour first. Progress is then set only in column 1 of a row
    // with a progress reader, which here is only the firmware row.
    Cell(column, row, text, colour, highlighted, images);
    const TPropertyRowEntry* entry = Row(row);
    if (entry != nullptr && entry->progress != nullptr && column == 1 && mSelection != nullptr &&
        !mSelection->GetItems().empty())
        progress = entry->progress(*mSelection->GetItems().front());
}

void CPropertiesModel::Cell(uint32_t column, uint32_t row, std::string& text, CColour8& colour, bool&,
    std::vector<CImage>&) const
{
    // Each value is read from the first unit in the selection. With no selection, column 1 stays
    // as the caller passed it.
    const TPropertyRowEntry* entry = Row(row);
    if (entry == nullptr)
        return;
    if (column == 0)
        text = entry->name;
    else if (column == 1 && mSelection != nullptr && !mSelection->GetItems().empty())
        entry->value(*mSelection->GetItems().front(), text, colour);
}
