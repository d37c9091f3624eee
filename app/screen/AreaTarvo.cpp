// The program's only screen: children, layout, button enabling and the reactions to the mirrors and the selection.
#include "app/screen/AreaTarvo.h"

#include <algorithm>

#include "app/proxy/Proxy.h"
#include "app/proxy/PrxVind.h"
#include "app/proxy/PrxVindManager.h"
#include "app/screen/GridModelAdapter.h"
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

// The class declares mSelection before both models, so they are built with the new selection, not
// null; mPrxVindManager is null without a proxy.
CAreaTarvo::CAreaTarvo(CArea* parent, CProxy* proxy)
    : CArea(parent),
      mProxy(proxy),
      mPrxVindManager(proxy != nullptr ? proxy->GetPrxVindManager() : nullptr),
      mSelection(new CSelection<CPrxVind>(kMaxSelected)),
      mDevicesModel(mPrxVindManager, mSelection),
      mPropertiesModel(mSelection)
{
    SetName("CAreaTarvo");

    mDevices = new CGridSmart<CPrxVind>(this);
    // Each grid callback gets its model as context, so the Devices grid reads titles, cells, items
    // and requests through mDevicesModel.
    mDevices->SetColumnTitleCallback(&mDevicesModel, GridModel::Title<CDevicesModel>);
    mDevices->SetCellCallback(&mDevicesModel, GridModel::Cell<CDevicesModel>);
    mDevices->SetItemCountCallback(&mDevicesModel, GridModel::Count<CDevicesModel, CPrxVind>);
    mDevices->SetItemCallback(&mDevicesModel, GridModel::Item<CDevicesModel, CPrxVind>);
    mDevices->SetRequestCallback(&mDevicesModel, GridModel::Request<CDevicesModel, CPrxVind>);
    mDevices->SetDoubleClickCallback(&mDevicesModel, GridModel::Activate<CDevicesModel>);
    AddChild(mDevices);

    mProperties = new CGrid(this, true);
    mProperties->SetColumnTitleCallback(&mPropertiesModel, GridModel::Title<CPropertiesModel>);
    // The Firmware Version cell shows a running backup's or restore's share as a band.
    mProperties->SetCellProgressCallback(&mPropertiesModel, GridModel::ProgressCell<CPropertiesModel>);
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
        const TScreenButtonEntry& entry = ScreenButtons::Entry(TScreenButton(i));
        button->SetText(entry.caption, true, false);
        mButtons[i] = button;
        // The service-mode buttons are hidden unless the program runs in service mode.
        const bool serviceOnly = entry.serviceOnly;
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

    // ObservePrxVinds watches at most this many mirrors; changes of mirrors past it do not reach
    // Update.
    mObserved.capacity = kObservedCapacity;

    Observe(mPrxVindManager);
    Observe(mSelection);
    if (mProxy != nullptr)
    {
        // Both listeners are registered under this screen's address, which is how the destructor
        // removes them.
        mProxy->SetReportListener(this, [this](const std::string& text, bool success) { ShowMessage(text, success); });
        mProxy->SetBackupListener(
            this, [this](CPrxVind& unit, const std::string& summary) { ReceiveBackupSummary(unit, summary); });
    }

    // This first Update is not a release, so it observes the mirrors and builds mMirrorOf for the
    // list as it stands; without a unit list it returns at once.
    Update(mPrxVindManager, NOTIFY_UNKNOWN);
}

CAreaTarvo::~CAreaTarvo()
{
    if (mProxy != nullptr)
    {
        // The listeners go first, so no report or backup answer reaches a screen being torn down.
        mProxy->RemoveReportListener(this);
        mProxy->RemoveBackupListener(this);
    }
    Unobserve(mSelection);
    for (CSubject* subject : mObserved.subjects)
        Unobserve(subject);
    mObserved.subjects.clear();
    // The screen owns its selection and deletes it only after it stopped observing it.
    delete mSelection;
    mSelection = nullptr;
}

CPrxVind* CAreaTarvo::GetFirstSelected() const
{
    if (mSelection == nullptr || mSelection->GetItems().empty())
        return nullptr;
    return mSelection->GetItems().front();
}

void CAreaTarvo::Update(CSubject* subject, int code)
{
    if (subject == nullptr)
        return;
    if (subject == mPrxVindManager)
    {
        OnPrxVindManagerChanged(code);
        return;
    }
    // Looked up rather than cast: a mirror notifies its release from its destructor.
    const auto mirror = mMirrorOf.find(subject);
    // A subject counts as a mirror only while it is both mapped and in the observed set; the
    // checks run list, mirror, selection in this order.
    if (mirror != mMirrorOf.end() && mObserved.subjects.count(subject) != 0)
    {
        OnPrxVindChanged(mirror->second, code);
        return;
    }
    if (subject == mSelection)
        OnSelectionChanged(code);
}

void CAreaTarvo::Layout()
{
    const uint32_t width = GetWidth();
    const uint32_t height = GetHeight();

    mSidebar->SetRect(CRect(0, 0, kSidebarWidth, height));

    CViewButton* previous = nullptr;
    // The buttons form a column: the first is placed against the right edge and keeps its Y, each
    // next one stands kGap below the one before.
    for (CViewButton* button : mButtons)
    {
        button->SetHeight(kButtonHeight);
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
    // The version label sits kGap above the bottom, in the button column, clamped to 0 when the
    // screen is shorter than the label.
    mVersionLabel->SetY(uint32_t(std::max<int32_t>(0, int32_t(height) - kGap - int32_t(mVersionLabel->GetHeight()))));

    const int32_t devicesX = int32_t(mSidebar->GetWidth()) + kGap;
    // With width 1000, buttons 150 wide and a 50-wide sidebar: column 850, devices at x 54 with
    // width 846/2 - 50 = 373, properties at x 431 with width 415.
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

void CAreaTarvo::Tick(float seconds)
{
    if (gClock != nullptr)
        gClock->Flush();
    // The wait counts only while the question is unanswered; once past kAnswerWaitSeconds mAsked
    // is reset, so a later answer finds nothing waiting.
    if (mAsked.button != nullptr && !mAsked.answered)
    {
        mAsked.waited += seconds;
        if (mAsked.waited > kAnswerWaitSeconds)
        {
            // Nothing will open for it any more: the operator is told, not left waiting.
            ShowFailure("Nothing sent: the engine did not say in time what the backup file holds\n" + mAsked.unitName);
            mAsked = TAsked();
        }
    }
    // These run each tick in this order, so an answered confirmation is offered the free screen
    // before the quit question and the waiting messages.
    ShowAnsweredConfirmation();
    ShowQuitConfirmation();
    ShowWaitingMessage();
}

void CAreaTarvo::OnUserEvent(TUserEvent code, bool& handled)
{
    if (code == USEREVENT_QUIT)
    {
        if (gLogger != nullptr)
            gLogger->Log("AreaTarvo", "Quit shortcut (Meta+Q or Alt+F4) pressed", 1);
        PushQuitEvent();
        handled = true;
    }
}

void CAreaTarvo::OnButtonClick(void* owner, CAreaButton* button)
{
    // owner is the screen given to SetOnClick in the constructor.
    static_cast<CAreaTarvo*>(owner)->OnButton(button);
}

void CAreaTarvo::OnPropertySelect(void* owner, CGrid*)
{
    static_cast<CAreaTarvo*>(owner)->UpdateButtons();
}

const TPropertyRowEntry* CAreaTarvo::EditableRow() const
{
    const CRect cell = mProperties->GetSelection();
    // Only a single selected cell in a non-negative row qualifies; a range selection allows no
    // edit.
    if (cell.GetWidth() != 1 || cell.GetHeight() != 1 || cell.GetY() < 0)
        return nullptr;
    const TPropertyRowEntry* row = CPropertiesModel::Row(uint32_t(cell.GetY()));
    // A row without an editor gives null, as does a service-only editor outside service mode.
    if (row == nullptr || row->editor == nullptr || (row->editor->serviceOnly && gSuperuser == 0))
        return nullptr;
    return row;
}

void CAreaTarvo::UpdateButtons()
{
    // The row count is set here because the list, mirror and selection handlers all end in
    // UpdateButtons.
    mDevices->SetRowCount(mDevicesModel.Count());
    const std::size_t selected = mSelection->GetItems().size();
    // With nothing selected the firmware check gets an empty version.
    const CVersion firmware = selected != 0 ? GetFirstSelected()->GetVersion() : CVersion();
    for (uint32_t i = 0; i < BUTTON_COUNT; ++i)
    {
        const TScreenButtonEntry& entry = ScreenButtons::Entry(TScreenButton(i));
        bool enabled = ScreenButtons::IsEnabled(entry, selected, firmware);
        // Change also needs a property row it may edit.
        if (entry.action == ACTION_EDIT_PROPERTY)
            enabled = enabled && EditableRow() != nullptr;
        mButtons[i]->SetEnabled(enabled);
    }
    // What changes the buttons (a unit's values, the list, the selection) changes an open
    // edit's check too.
    RefreshEdit();
}

void CAreaTarvo::OnPrxVindManagerChanged(int code)
{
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
        // Only the proxy's destructor deletes its unit list.
        mProxy = nullptr;
        mDevicesModel.SetUnits(nullptr);
        mSelection->Clear();
        UpdateButtons();
        return;
    }
    // The set keeps only the current mirrors, so mirrors that stayed keep their observation and
    // those that left are dropped; mMirrorOf is rebuilt from the whole list.
    ObservePrxVinds(this, &mObserved, mPrxVindManager);
    mMirrorOf.clear();
    for (uint32_t i = 0; i < mPrxVindManager->GetCount(); ++i)
    {
        if (CPrxVind* mirror = mPrxVindManager->GetPrxVind(i))
            mMirrorOf[mirror] = mirror;
    }
    // The units that stayed may stand in other rows now.
    mDevices->Invalidate();
    UpdateButtons();
}

void CAreaTarvo::InvalidateDeviceRow(const CPrxVind* mirror)
{
    const int index = mirror->GetIndex();
    // A mirror no longer in the list gives -1 and repaints nothing.
    if (index >= 0)
        mDevices->InvalidateRow(uint32_t(index));
}

void CAreaTarvo::InvalidatePropertyRow(const CPrxVind* mirror, uint32_t row)
{
    if (mSelection->IsSelected(mirror))
        mProperties->InvalidateRow(row);
}

void CAreaTarvo::OnPrxVindChanged(CPrxVind* mirror, int code)
{
    if (code == NOTIFY_RELEASE)
    {
        // The mirror leaves the set and the map first, so a later notification from its address is
        // not taken for a mirror.
        mObserved.subjects.erase(mirror);
        mMirrorOf.erase(mirror);
        Unobserve(mirror);
        mSelection->Remove(mirror);
        // A unit that leaves before its engine answered the question asked for it gets no answer.
        // Compared by address: the mirror is being destroyed.
        if (mAsked.button != nullptr && !mAsked.answered && mirror == mAsked.mirror)
        {
            const std::string name = mAsked.unitName;
            mAsked = TAsked();
            PlayRefused();
            ShowFailure("Nothing sent: " + name + " has left the list");
        }
        return;
    }

    bool repaintsRow = false;
    const std::vector<TPropertyRowEntry>& rows = CPropertiesModel::Rows();
    // Every property row whose repaint codes list this code is repainted, though only while the
    // mirror is selected.
    for (uint32_t row = 0; row < rows.size(); ++row)
    {
        const std::vector<int>& codes = rows[row].repaintCodes;
        if (std::find(codes.begin(), codes.end(), code) == codes.end())
            continue;
        repaintsRow = true;
        InvalidatePropertyRow(mirror, row);
    }
    // A code that repaints a property may change what the buttons allow.
    if (repaintsRow)
        UpdateButtons();
    // The Devices row repaints only for the codes the Devices model shows.
    if (CDevicesModel::Repaints(code))
        InvalidateDeviceRow(mirror);
}

void CAreaTarvo::OnSelectionChanged(int code)
{
    // The selection's release is ignored: the screen itself deletes it.
    if (code == NOTIFY_RELEASE)
        return;

    // A removal lists no changed items: the removed unit's row is unknown here.
    if (mSelection->GetChanged().empty())
        mDevices->Invalidate();
    for (CPrxVind* mirror : mSelection->GetChanged())
        InvalidateDeviceRow(mirror);
    // The Properties grid shows the first selected unit, so any selection change repaints all of
    // it.
    mProperties->Invalidate();
    UpdateButtons();
}
