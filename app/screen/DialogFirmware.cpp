// The firmware selection dialog: construction, layout, the grid of firmware mirrors, choosing, keys and the observer reactions.
#include "app/screen/DialogFirmware.h"

#include <algorithm>

#include "app/proxy/Proxy.h"
#include "app/proxy/PrxFirmware.h"
#include "app/proxy/PrxFirmwareManager.h"
#include "gui/CaptionBar.h"
#include "gui/DialogButtons.h"
#include "gui/Edit.h"
#include "gui/Grid.h"
#include "gui/Screen.h"
#include "gui/ShownText.h"
#include "gui/TextEntry.h"
#include "gui/ViewButton.h"
#include "shared/foundation/names/Notify.h"

namespace
{
// The list mirror's code that also repaints the whole grid.
constexpr int kListRepaintCode = 104;
// The constructor compares the title with this text exactly. Only that title adds the "Selected
// file" edit field; any other title leaves mEdit null, so the key handlers skip text entry.
const char* const kSaveAsTitle = "Save as";

// Each grid and button callback is registered with this dialog as its owner, so each static
// callback turns the owner pointer back into the dialog here.
CDialogFirmware* Dialog(void* owner)
{
    return static_cast<CDialogFirmware*>(owner);
}
}  // namespace

CDialogFirmware::CDialogFirmware(CArea* parent, CProxy* proxy, const std::string& title)
    : CArea(parent, kWidth, kHeight),
      mPrxFirmwareManager(proxy != nullptr ? proxy->GetPrxFirmwareManager() : nullptr)
{
    SetName("CDialogFirmware");

    mCaptionBar = new CCaptionBar(this, false);
    mCaptionBar->SetText(title, true, true);
    AddChild(mCaptionBar);

    mOkButton = dialogbuttons::MakeButton(this, title, OnButtonClicked);
    AddChild(mOkButton);

    mCancelButton = dialogbuttons::MakeButton(this, "Cancel", OnButtonClicked);
    AddChild(mCancelButton);

    mGrid = new CGrid(this, false);
    mGrid->SetColumnCount(3);
    mGrid->SetEqualColumns(false);
    mGrid->SetColumnTitleCallback(this, GetColumnTitle);
    mGrid->SetCellCallback(this, GetCell);
    mGrid->SetMouseDownCallback(this, OnRowSelect);
    mGrid->SetDoubleClickCallback(this, OnRowActivate);
    AddChild(mGrid);

    if (title == kSaveAsTitle)
    {
        mEdit = new CEdit(this);
        mEdit->SetCaption("Selected file", true);
        mEdit->SetCaptionWidth(120);
        AddChild(mEdit);
    }

    // Update reacts only to mirrors found in mObserved.subjects, so the set gets its capacity
    // first and is then handed to ObservePrxFirmwares together with the list.
    mObserved.capacity = kObservedCapacity;
    Observe(mPrxFirmwareManager);
    ObservePrxFirmwares(this, &mObserved, mPrxFirmwareManager);

    // Refresh asks for a fresh list. UpdateOk then sizes the grid to the current count and leaves
    // OK disabled, since mChosen is still empty.
    if (mPrxFirmwareManager != nullptr)
        mPrxFirmwareManager->Refresh();
    UpdateOk();

    if (mPrxFirmwareManager != nullptr && mPrxFirmwareManager->GetSelection() >= 1)
        mGrid->ScrollToRow(uint32_t(mPrxFirmwareManager->GetSelection()));

    // Only the dialog with the edit field pushes the begin event, while the destructor pushes
    // USEREVENT_EDIT_END in every case.
    if (mEdit != nullptr)
        PushUserEvent(USEREVENT_EDIT_BEGIN);
}

CDialogFirmware::~CDialogFirmware()
{
    PushUserEvent(USEREVENT_EDIT_END);
    StopObservingList();
}

void CDialogFirmware::StopObservingList()
{
    // Mirrors are unobserved before the list, and the pointer is nulled afterwards. From then on
    // MirrorAt, UpdateOk and the grid callbacks all see an empty list.
    for (CSubject* subject : mObserved.subjects)
        Unobserve(subject);
    mObserved.subjects.clear();
    if (mPrxFirmwareManager != nullptr)
        Unobserve(mPrxFirmwareManager);
    mPrxFirmwareManager = nullptr;
}

CPrxFirmware* CDialogFirmware::MirrorAt(int32_t row) const
{
    // Negative rows are turned away before the unsigned conversion, which would turn -1 into a
    // huge index.
    if (row < 0 || mPrxFirmwareManager == nullptr)
        return nullptr;
    return mPrxFirmwareManager->GetPrxFirmware(uint32_t(row));
}

void CDialogFirmware::UpdateOk()
{
    mGrid->SetRowCount(mPrxFirmwareManager != nullptr ? mPrxFirmwareManager->GetCount() : 0);
    // OK needs a non-empty choice that the list still finds by name. If the chosen file leaves the
    // list, OK is disabled again, but mChosen is not cleared.
    const bool known = mPrxFirmwareManager != nullptr && !mChosen.empty() &&
        mPrxFirmwareManager->FindByName(mChosen) != nullptr;
    mOkButton->SetEnabled(known);
}

void CDialogFirmware::SetFilename(const std::string& name)
{
    if (mPrxFirmwareManager != nullptr)
        mPrxFirmwareManager->SetFilename(name);
}

bool CDialogFirmware::IsSelectedFileKnown() const
{
    if (mEdit == nullptr || mPrxFirmwareManager == nullptr)
        return false;
    return mPrxFirmwareManager->FindByName(mEdit->GetText()) != nullptr;
}

void CDialogFirmware::OnButton(CAreaButton* button)
{
    dialogbuttons::EndForButton(*this, button, mOkButton, mCancelButton);
}

void CDialogFirmware::OnButtonClicked(void* owner, CAreaButton* button)
{
    Dialog(owner)->OnButton(button);
}

void CDialogFirmware::Update(CSubject* subject, int code)
{
    if (subject == nullptr)
        return;
    // The list itself is not kept in mObserved.subjects, so it is tested first. Any other subject
    // must be a member of that set or it is ignored.
    if (subject == mPrxFirmwareManager)
    {
        OnPrxFirmwareManagerChanged(code);
        return;
    }
    if (mObserved.subjects.count(subject) == 0)
        return;
    if (code == NOTIFY_RELEASE)
    {
        // Also sent from the mirror's destructor: the subject is no firmware mirror any more.
        mObserved.subjects.erase(subject);
        Unobserve(subject);
        return;
    }
    // The cast comes only after the membership and release tests, so only a subject still held as
    // a mirror is treated as one.
    OnPrxFirmwareChanged(static_cast<CPrxFirmware*>(subject), code);
}

void CDialogFirmware::OnPrxFirmwareManagerChanged(int code)
{
    switch (code)
    {
    case NOTIFY_RELEASE:
        // The list goes away with its mirrors: nothing of it may stay observed.
        StopObservingList();
        // StopObservingList nulled the list pointer, so this sets zero rows and disables OK.
        UpdateOk();
        break;
    case NOTIFY_SELECTION:
    case kListRepaintCode:
        mGrid->Invalidate();
        UpdateOk();
        break;
    case NOTIFY_FILENAME:
        UpdateOk();
        break;
    default:
        // Any other code re-observes the mirrors before the rows are recounted, so mirrors that
        // have come into the list are also followed.
        ObservePrxFirmwares(this, &mObserved, mPrxFirmwareManager);
        UpdateOk();
        // Rows may have moved or gone.
        mGrid->Invalidate();
        break;
    }
}

void CDialogFirmware::OnPrxFirmwareChanged(CPrxFirmware* mirror, int)
{
    // A mirror's change may alter whether the chosen path is found, so OK is rechecked. Then only
    // that mirror's row is repainted; a negative index repaints nothing.
    UpdateOk();
    const int index = mirror->GetIndex();
    if (index >= 0)
        mGrid->InvalidateRow(uint32_t(index));
}

void CDialogFirmware::Layout()
{
    const uint32_t width = GetWidth();
    const uint32_t height = GetHeight();

    mCaptionBar->SetHeight(height);

    // At the full 700 width the button column starts at 600. The max keeps it at 0 when the dialog
    // is narrower than 100.
    const int32_t column = std::max<int32_t>(0, int32_t(width) - int32_t(kButtonWidth));
    ArrangeAreas({nullptr, nullptr, nullptr, mOkButton, mCancelButton}, CRect(column, 0, kButtonWidth, height),
        kGap, false);

    // The grid spans from kGap right of the caption bar to kGap left of OK, so the buttons must be
    // placed first. A negative span becomes 0.
    const int32_t gridX = mCaptionBar->GetX() + int32_t(mCaptionBar->GetWidth()) + kGap;
    const int32_t gridWidth = std::max<int32_t>(0, mOkButton->GetX() - kGap - gridX);
    mGrid->SetX(gridX);
    mGrid->SetY(0);
    mGrid->SetWidth(uint32_t(gridWidth));
    if (mEdit != nullptr)
    {
        mEdit->SetX(gridX);
        mEdit->SetY(uint32_t(std::max<int32_t>(0, int32_t(height) - int32_t(mEdit->GetHeight()))));
        mEdit->SetWidth(uint32_t(gridWidth));
        mGrid->SetHeight(uint32_t(std::max<int32_t>(0, mEdit->GetY() - kGap - mGrid->GetY())));
        mGrid->SetColumnWidth(1, 100);
    }
    else
    {
        mGrid->SetHeight(uint32_t(std::max<int32_t>(0, int32_t(height) - mGrid->GetY())));
        mGrid->SetColumnWidth(1, 90);
        mGrid->SetColumnWidth(2, 90);
    }
    // Column 0 gets what is left after 200 pixels. A grid 480 wide gives it 280, and one under 200
    // wide gives it 0.
    mGrid->SetColumnWidth(0, uint32_t(std::max<int32_t>(0, gridWidth - 200)));
}

void CDialogFirmware::OnKeyDown(uint32_t key, bool& handled)
{
    key = TranslateKey(key);
    if (mEdit != nullptr)
    {
        std::string text = mEdit->GetText();
        ApplyKeyToText(key, text, handled);
        mEdit->SetText(text, false);
        UpdateOk();
    }
    dialogbuttons::PressForKey(key, mOkButton, mCancelButton, handled);
}

void CDialogFirmware::OnKeyUp(uint32_t key, bool& handled)
{
    std::string scratch;
    // The text result is thrown away; only handled survives before the buttons are released.
    ApplyKeyToText(key, scratch, handled);
    dialogbuttons::ReleaseForKey(key, mOkButton, mCancelButton, handled);
}

void CDialogFirmware::GetColumnTitle(void* owner, CGrid* grid, uint32_t column, std::string& text)
{
    if (grid != Dialog(owner)->mGrid)
        return;
    static const char* const kTitles[] = {"firmware", "date", "size"};
    if (column < 3)
        text = ShownText(kTitles[column], true, true);
}

void CDialogFirmware::GetCell(void* owner, CGrid* grid, uint32_t column, uint32_t row, std::string& text,
    CColour8& colour, bool& highlighted, std::vector<CImage>&)
{
    CDialogFirmware* dialog = Dialog(owner);
    // Rows above INT32_MAX are refused before the signed conversion for MirrorAt, so they cannot
    // wrap to negative.
    if (grid != dialog->mGrid || row > uint32_t(INT32_MAX))
        return;
    const CPrxFirmware* mirror = dialog->MirrorAt(int32_t(row));
    if (mirror == nullptr)
        return;
    // The row whose label matches the choice under IsSamePath is highlighted, and its text takes
    // the dialog's background colour instead of the foreground.
    highlighted = !dialog->mChosen.empty() && IsSamePath(mirror->GetLabel(), dialog->mChosen);
    colour = highlighted ? dialog->GetBackground() : dialog->GetForeground();
    switch (column)
    {
    case 0:
        text = mirror->GetFileName();
        break;
    case 1:
        text = mirror->GetDate().ToString();
        break;
    case 2:
        text = mirror->GetSizeText();
        break;
    default:
        break;
    }
}

void CDialogFirmware::OnRowSelect(void* owner, CGrid* grid, int32_t, int32_t row, TMouseButton)
{
    CDialogFirmware* dialog = Dialog(owner);
    if (grid != dialog->mGrid)
        return;
    const CPrxFirmware* mirror = dialog->MirrorAt(row);
    // A press on a row without a mirror clears the choice, which disables OK. The whole grid is
    // repainted so the old highlighted row loses its highlight.
    dialog->mChosen = mirror != nullptr ? mirror->GetLabel() : std::string();
    dialog->mGrid->Invalidate();
    dialog->UpdateOk();
}

void CDialogFirmware::OnRowActivate(void* owner, CGrid* grid, int32_t, int32_t row)
{
    CDialogFirmware* dialog = Dialog(owner);
    if (grid != dialog->mGrid)
        return;
    const CPrxFirmware* mirror = dialog->MirrorAt(row);
    if (mirror == nullptr)
        return;
    // A double click sets the choice and ends the dialog with OK at once, without UpdateOk. On a
    // row without a mirror it does nothing.
    dialog->mChosen = mirror->GetLabel();
    dialog->SetResult(DIALOG_OK);
}
