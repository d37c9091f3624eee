// The Devices grid's model: titles, cells, items, selection requests and the double click's blink.
#include "app/screen/DevicesModel.h"

#include "app/proxy/PrxVind.h"
#include "app/proxy/PrxVindManager.h"
#include "app/screen/ScreenButtons.h"
#include "gui/ShownText.h"
#include "shared/foundation/names/Notify.h"
#include "shared/resources/GlyphManager.h"

void CDevicesModel::Title(uint32_t column, std::string& text) const
{
    if (column == 0)
        text = ShownText("Devices", true, true);
}

void CDevicesModel::Cell(uint32_t column, uint32_t row, std::string& text, CColour8&, bool& highlighted,
    std::vector<CImage>& images) const
{
    // Columns other than 0 and rows without a mirror return at once, so the caller's text,
    // highlight and images stay as they were passed in.
    const CPrxVind* unit = column == 0 ? Item(int32_t(row)) : nullptr;
    if (unit == nullptr)
        return;
    text = unit->GetIpAddress().ToString();
    highlighted = mSelection->IsSelected(unit);
    // The glyph depends only on whether the unit's OEM value is nonzero; every row's icon is 32 in
    // size.
    images.push_back(gGlyphManager.GetGlyph("device", unit->GetOem() != 0 ? "plenro" : "kalvind", 32));
}

uint32_t CDevicesModel::Count() const
{
    return mUnits != nullptr ? mUnits->GetCount() : 0;
}

CPrxVind* CDevicesModel::Item(int32_t row) const
{
    // A negative row gives null before the cast, where -1 would otherwise become a huge unsigned
    // index.
    if (mUnits == nullptr || row < 0)
        return nullptr;
    return mUnits->GetPrxVind(uint32_t(row));
}

void CDevicesModel::Request(const std::vector<CPrxVind*>& picked, TSelectMode mode)
{
    switch (mode)
    {
    case SELECT_REPLACE:
        mSelection->SelectList(picked);
        break;
    case SELECT_TOGGLE:
        mSelection->ToggleList(picked);
        break;
    case SELECT_ADD:
        mSelection->AddList(picked);
        break;
    // Any mode not named above empties the selection.
    default:
        mSelection->Clear(false);
        break;
    }
}

void CDevicesModel::Activate(int32_t row)
{
    CPrxVind* unit = Item(row);
    if (unit == nullptr)
        return;
    // The Blink button's rule for that one unit; a unit it leaves out is passed over quietly.
    const TScreenButtonEntry& blink = ScreenButtons::Entry(BUTTON_BLINK);
    bool leftOut = false;
    // The leftOut flag is never read, so no refusal is shown, unlike OnButton, which passes it to
    // SendToUnits.
    for (CPrxVind* reached : ScreenButtons::Reached(blink, {unit}, leftOut))
        blink.command(*reached);
}

bool CDevicesModel::Repaints(int code)
{
    // These are the two unit values that Cell draws, the address as text and the OEM value as the
    // icon.
    return code == NOTIFY_IP_ADDRESS || code == NOTIFY_OEM;
}
