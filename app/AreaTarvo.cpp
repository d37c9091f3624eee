// The program's only screen: children, layout, button enabling and the reactions to the mirrors and the selection.
#include "app/AreaTarvo.h"

#include <algorithm>

#include "app/Proxy.h"
#include "app/PrxVind.h"
#include "app/PrxVindManager.h"
#include "gui/AreaImage.h"
#include "gui/Grid.h"
#include "gui/Label.h"
#include "gui/Screen.h"
#include "gui/ViewButton.h"
#include "shared/foundation/Clock.h"
#include "shared/foundation/Globals.h"
#include "shared/foundation/Logger.h"
#include "shared/foundation/names/Notify.h"
#include "shared/resources/SkinManager.h"

namespace
{
// Indexed by TButton, so the captions must stay in the enum's order: one per button, BUTTON_COUNT
// of them.
const char* const kButtonCaptions[CAreaTarvo::BUTTON_COUNT] = {
    "Change", "Upgrade Firmware", "Set Date & Time", "Blink",
    "Factory Defaults", "Backup", "Restore", "Toggle OEM"};
}  // namespace

const CColour8 CAreaTarvo::kRed(255, 0, 0, 255);
const CColour8 CAreaTarvo::kOrange(255, 128, 0, 255);

// mPrxVindManager is null when there is no proxy; Update then returns at once for it, so the final
// call below does nothing and the buttons keep their starting state.
CAreaTarvo::CAreaTarvo(CArea* parent, CProxy* proxy)
    : CArea(parent),
      mProxy(proxy),
      mPrxVindManager(proxy != nullptr ? proxy->GetPrxVindManager() : nullptr)
{
    SetName("CAreaTarvo");

    // Every callback gets this area as its void* owner; the static callbacks cast it back.
    mDevices = new CGridSmart<CPrxVind>(this);
    mDevices->SetColumnTitleCallback(this, GetGridTitle);
    mDevices->SetCellCallback(this, GetCell);
    mDevices->SetItemCountCallback(this, GetDeviceCount);
    mDevices->SetItemCallback(this, GetDevice);
    mDevices->SetRequestCallback(this, OnDevicesSelect);
    mDevices->SetDoubleClickCallback(this, OnDeviceActivate);
    AddChild(mDevices);

    // A fixed grid of PROPERTY_ROW_COUNT rows and two columns, one row per TPropertyRow value.
    mProperties = new CGrid(this, true);
    mProperties->SetColumnTitleCallback(this, GetGridTitle);
    mProperties->SetCellCallback(this, GetCell);
    mProperties->SetSelectionCallback(this, OnPropertySelect);
    mProperties->SetRowCount(PROPERTY_ROW_COUNT);
    mProperties->SetColumnCount(2);
    // The upgrade's status texts are read in full on two lines rather than shortened.
    mProperties->SetTwoLineCells(true);
    AddChild(mProperties);

    for (uint32_t i = 0; i < BUTTON_COUNT; ++i)
    {
        CViewButton* button = new CViewButton(this, CViewButton::kLookFrame, 0u);
        button->SetOnClick(this, OnButtonClick);
        button->SetText(kButtonCaptions[i], true, false);
        mButtons[i] = button;
        // The service-mode buttons are hidden unless the program runs in service mode.
        const bool serviceOnly = i == BUTTON_BACKUP || i == BUTTON_RESTORE || i == BUTTON_TOGGLE_OEM;
        // Backup, Restore and Toggle OEM show only when gSuperuser is non-zero.
        if (serviceOnly)
            button->SetVisible(gSuperuser != 0);
        AddChild(button, serviceOnly && gSuperuser == 0);
    }

    mVersionLabel = new CLabel(this, 1);
    mVersionLabel->SetText(gVersion.ToString(), false, false);
    AddChild(mVersionLabel);

    CImage sidebar;
    gSkinManager.GetGlyph(sidebar, "sidebar", 32);
    mSidebar = new CAreaImage(this, sidebar, false);
    AddChild(mSidebar);

    // The capacity is set before anything is observed into mObserved.
    mObserved.capacity = kObservedCapacity;
    mSelection = new CSelection<CPrxVind>(kMaxSelected);

    Observe(mPrxVindManager);
    Observe(mSelection);

    // Runs the manager-changed path once so that the mirror map, the Devices row count and the
    // buttons start out current.
    Update(mPrxVindManager, NOTIFY_UNKNOWN);
}

CAreaTarvo::~CAreaTarvo()
{
    // Stops observing the selection and every observed mirror before the selection is deleted.
    Unobserve(mSelection);
    for (CSubject* subject : mObserved.subjects)
        Unobserve(subject);
    mObserved.subjects.clear();
    delete mSelection;
    mSelection = nullptr;
}

CPrxVind* CAreaTarvo::GetFirstSelected() const
{
    if (mSelection == nullptr || mSelection->GetItems().empty())
        return nullptr;
    // The first element of the selection's list is the unit that Properties shows and Change
    // edits.
    return mSelection->GetItems().front();
}

void CAreaTarvo::Update(CSubject* subject, int code)
{
    // Dispatches in a fixed order: the unit list, then a still-observed mirror, then the
    // selection.
    if (subject == nullptr)
        return;
    if (subject == mPrxVindManager)
    {
        OnPrxVindManagerChanged(code);
        return;
    }
    // Looked up rather than cast: a mirror notifies its release from its destructor.
    const auto mirror = mMirrorOf.find(subject);
    // A subject that is missing from mObserved, because its release was already handled, is
    // ignored.
    if (mirror != mMirrorOf.end() && mObserved.subjects.count(subject) != 0)
    {
        OnPrxVindChanged(mirror->second, code);
        return;
    }
    if (subject == mSelection)
        OnSelectionChanged(code);
}

// Worked example: width 800, button width 150 and sidebar width 50 give column 650, Devices at x
// 54 with width (646/2)-50 = 273, and Properties at x 331 with width 650-4-331 = 315.
void CAreaTarvo::Layout()
{
    const uint32_t width = GetWidth();
    const uint32_t height = GetHeight();

    mSidebar->SetRect(CRect(0, 0, kSidebarWidth, height));

    CViewButton* previous = nullptr;
    for (CViewButton* button : mButtons)
    {
        button->SetHeight(kButtonHeight);
        // Only the top button is moved to the right edge; its Y is left as it is, and every later
        // button hangs kGap below the one before.
        if (previous == nullptr)
        {
            button->SetX(int32_t(width) - int32_t(button->GetWidth()));
        }
        else
        {
            button->SetX(previous->GetX());
            button->SetY(uint32_t(previous->GetBottom() + kGap));
        }
        previous = button;
    }

    const CViewButton* change = mButtons[BUTTON_CHANGE];
    const int32_t column = change->GetX();
    mVersionLabel->SetX(column);
    mVersionLabel->SetWidth(change->GetWidth());
    // The version label sits kGap above the bottom edge, clamped to 0 when the area is shorter
    // than the label.
    mVersionLabel->SetY(uint32_t(std::max<int32_t>(0, int32_t(height) - kGap - int32_t(mVersionLabel->GetHeight()))));

    const int32_t devicesX = int32_t(mSidebar->GetWidth()) + kGap;
    // Devices gets about half the width left of the button column, minus the sidebar, and never
    // less than 0.
    const int32_t devicesWidth = std::max<int32_t>(0, (column - kGap) / 2 - kSidebarWidth);
    mDevices->SetRect(CRect(devicesX, mDevices->GetY(), uint32_t(devicesWidth), height));

    const int32_t propertiesX = devicesX + devicesWidth + kGap;
    const int32_t propertiesWidth = std::max<int32_t>(0, column - kGap - propertiesX);
    mProperties->SetRect(CRect(propertiesX, mProperties->GetY(), uint32_t(propertiesWidth), height));
}

void CAreaTarvo::OnKeyDown(uint32_t, bool&)
{
}

void CAreaTarvo::OnKeyUp(uint32_t, bool&)
{
}

// The clock is flushed and waiting failures are shown once per tick.
void CAreaTarvo::Tick(float)
{
    if (gClock != nullptr)
        gClock->Flush();
    ShowWaitingFailure();
}

void CAreaTarvo::OnUserEvent(TUserEvent code, bool& handled)
{
    if (code == USEREVENT_QUIT)
    {
        if (gLogger != nullptr)
            gLogger->Log("AreaTarvo", "Quit shortcut (Meta+Q or Alt+F4) pressed", 1);
        // Closing this way takes the same quit event as other quit paths, and the event is marked
        // handled so that it goes no further.
        PushQuitEvent();
        handled = true;
    }
}

void CAreaTarvo::OnButtonClick(void* owner, CAreaButton* button)
{
    // Static trampoline: owner is the CAreaTarvo that registered itself in the constructor.
    static_cast<CAreaTarvo*>(owner)->OnButton(button);
}

void CAreaTarvo::UpdateButtons()
{
    // The Devices row count is refreshed here as well, so every notification that reaches
    // UpdateButtons also resizes the list.
    mDevices->SetRowCount(mPrxVindManager != nullptr ? mPrxVindManager->GetCount() : 0);

    // Every button starts out disabled. For example, two selected units whose first unit passes
    // IsAbove(1.09) but not 1.11 enable Set Date & Time, Blink, Factory Defaults and Toggle OEM
    // only.
    bool enabled[BUTTON_COUNT] = {};
    const std::size_t selected = mSelection->GetItems().size();
    if (selected >= 1)
    {
        // Firmware checks use only the first selected unit; the actions filter the other units
        // again when they send.
        const CVersion firmware = GetFirstSelected()->GetVersion();
        const bool blinkable = firmware.IsAbove(kBlinkFirmware);
        enabled[BUTTON_SET_DATE_TIME] = true;
        enabled[BUTTON_BLINK] = blinkable;
        enabled[BUTTON_FACTORY_DEFAULTS] = blinkable;
        enabled[BUTTON_TOGGLE_OEM] = blinkable;
        if (selected == 1)
        {
            enabled[BUTTON_UPGRADE_FIRMWARE] = true;
            enabled[BUTTON_BACKUP] = firmware.IsAbove(kBackupFirmware);
            enabled[BUTTON_RESTORE] = enabled[BUTTON_BACKUP];
            const CRect cell = mProperties->GetSelection();
            // Change needs exactly one selected Properties cell; its row decides, whichever column
            // it is in.
            if (cell.GetWidth() == 1 && cell.GetHeight() == 1)
            {
                switch (cell.GetY())
                {
                case PROPERTY_IP_ADDRESS:
                case PROPERTY_SUBNET_MASK:
                case PROPERTY_LABEL:
                case PROPERTY_DATE:
                case PROPERTY_TIME:
                    enabled[BUTTON_CHANGE] = true;
                    break;
                case PROPERTY_MAC_ADDRESS:
                case PROPERTY_PCB_SERIAL:
                    enabled[BUTTON_CHANGE] = gSuperuser != 0;
                    break;
                default:
                    break;
                }
            }
        }
    }
    for (uint32_t i = 0; i < BUTTON_COUNT; ++i)
        mButtons[i]->SetEnabled(enabled[i]);
}

void CAreaTarvo::OnPrxVindManagerChanged(int code)
{
    // After this the manager pointer is null, so UpdateButtons sets the Devices row count to 0.
    if (code == NOTIFY_RELEASE)
    {
        // The unit list is going away with its mirrors: nothing of it may stay
        // observed or selected.
        for (CSubject* subject : mObserved.subjects)
            Unobserve(subject);
        mObserved.subjects.clear();
        mMirrorOf.clear();
        Unobserve(mPrxVindManager);
        mPrxVindManager = nullptr;
        mSelection->Clear();
        UpdateButtons();
        return;
    }
    ObservePrxVinds(this, &mObserved, mPrxVindManager);
    // The map is rebuilt from scratch from the manager's current mirrors and skips null ones, so
    // no mirror the manager no longer lists is left in it.
    mMirrorOf.clear();
    for (uint32_t i = 0; i < mPrxVindManager->GetCount(); ++i)
    {
        if (CPrxVind* mirror = mPrxVindManager->GetPrxVind(i))
            mMirrorOf[mirror] = mirror;
    }
    UpdateButtons();
}

void CAreaTarvo::InvalidateDeviceRow(const CPrxVind* mirror)
{
    const int index = mirror->GetIndex();
    // A negative index means the mirror has no Devices row, so nothing is repainted.
    if (index >= 0)
        mDevices->InvalidateRow(uint32_t(index));
}

void CAreaTarvo::InvalidatePropertyRow(const CPrxVind* mirror, uint32_t row)
{
    // Only selected mirrors repaint Properties rows, because Properties shows a selected unit.
    if (mSelection->IsSelected(mirror))
        mProperties->InvalidateRow(row);
}

void CAreaTarvo::OnPrxVindChanged(CPrxVind* mirror, int code)
{
    if (code == NOTIFY_RELEASE)
    {
        // The mirror is dropped from every set before it goes away; later notifications from it
        // then fail the mObserved check in Update.
        mObserved.subjects.erase(mirror);
        mMirrorOf.erase(mirror);
        Unobserve(mirror);
        mSelection->Remove(mirror);
        return;
    }
    if (code == CPrxVind::kNotifyOtherUnit)
    {
        // The row now shows another unit: the choice of the unit before is not moved to it.
        InvalidateDeviceRow(mirror);
        mSelection->Remove(mirror);
        return;
    }

    switch (code)
    {
    case NOTIFY_LABEL:
        UpdateButtons();
        InvalidatePropertyRow(mirror, PROPERTY_LABEL);
        break;
    case NOTIFY_VERSION:
        // Both versions notify the same code.
        UpdateButtons();
        InvalidatePropertyRow(mirror, PROPERTY_PCB_VERSION);
        InvalidatePropertyRow(mirror, PROPERTY_FIRMWARE_VERSION);
        break;
    case NOTIFY_STATE:
    // State and progress share the firmware row, which also shows the upgrade's status.
    case NOTIFY_PROGRESS:
        UpdateButtons();
        InvalidatePropertyRow(mirror, PROPERTY_FIRMWARE_VERSION);
        break;
    case NOTIFY_TIME:
        UpdateButtons();
        InvalidatePropertyRow(mirror, PROPERTY_TIME);
        break;
    case NOTIFY_DATE:
        UpdateButtons();
        InvalidatePropertyRow(mirror, PROPERTY_DATE);
        break;
    case NOTIFY_IP_ADDRESS:
        UpdateButtons();
        InvalidateDeviceRow(mirror);
        InvalidatePropertyRow(mirror, PROPERTY_IP_ADDRESS);
        break;
    case NOTIFY_SUBNET_MASK:
        UpdateButtons();
        InvalidatePropertyRow(mirror, PROPERTY_SUBNET_MASK);
        break;
    case NOTIFY_MAC_ADDRESS:
    // The MAC address and the PCB serial refresh together.
    case NOTIFY_PCB_SERIAL:
        UpdateButtons();
        InvalidatePropertyRow(mirror, PROPERTY_MAC_ADDRESS);
        InvalidatePropertyRow(mirror, PROPERTY_PCB_SERIAL);
        break;
    case NOTIFY_OEM:
        InvalidateDeviceRow(mirror);
        break;
    default:
        break;
    }
}

void CAreaTarvo::OnSelectionChanged(int code)
{
    // A released selection needs no repaint.
    if (code == NOTIFY_RELEASE)
        return;

    // A removal lists no changed items: the removed unit's row is unknown here.
    if (mSelection->GetChanged().empty())
        mDevices->Invalidate();
    // Only the rows of changed items are repainted when the change lists them. Properties is
    // always repainted, because the first selected unit may have changed.
    for (CPrxVind* mirror : mSelection->GetChanged())
        InvalidateDeviceRow(mirror);
    mProperties->Invalidate();
    UpdateButtons();
}
