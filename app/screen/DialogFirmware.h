// The modal dialog in which the operator picks a firmware file of the store: a grid of the firmware mirrors with name, date and size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/proxy/ObservedSet.h"
#include "gui/Area.h"
#include "shared/resources/Image.h"

class CAreaButton;
class CCaptionBar;
class CEdit;
class CGrid;
class CProxy;
class CPrxFirmware;
class CPrxFirmwareManager;
class CViewButton;

// 700 x 300. Opening it asks the engine for a fresh list (Refresh) and
// observes the firmware list mirror and its mirrors, so the rows follow the
// store while it is open. A press on a row chooses its path, a double click
// chooses it and ends the dialog with OK. OK is enabled exactly while the
// chosen path names a listed firmware file. Enter and Escape press OK and
// Cancel on key down and release them on key up.
//
// With the title "Save as" the dialog also has a "Selected file" text field
// that takes the typed keys; the choice, OK and the result still come from
// the grid. The destructor pushes USEREVENT_EDIT_END.
class CDialogFirmware : public CArea
{
public:
    static constexpr uint32_t kWidth = 700;
    static constexpr uint32_t kHeight = 300;
    static constexpr uint32_t kObservedCapacity = 4096;
    static constexpr uint32_t kButtonWidth = 100;
    static constexpr int32_t kGap = 4;

    // The proxy may be null (an empty list).
    CDialogFirmware(CArea* parent, CProxy* proxy, const std::string& title);
    ~CDialogFirmware() override;

    // The chosen path; empty when none.
    std::string GetSelectedName() const { return mChosen; }
    // The grid's rows follow the list; OK enabled exactly when the chosen path is listed.
    void UpdateOk();
    // Passes the name to the firmware list (no caller in this program).
    void SetFilename(const std::string& name);
    // Whether the "Selected file" text names a listed firmware file.
    bool IsSelectedFileKnown() const;
    // OK and Cancel set the result.
    void OnButton(CAreaButton* button);

    CCaptionBar* GetCaptionBar() const { return mCaptionBar; }
    CViewButton* GetOkButton() const { return mOkButton; }
    CViewButton* GetCancelButton() const { return mCancelButton; }
    CGrid* GetGrid() const { return mGrid; }
    CEdit* GetEdit() const { return mEdit; }
    CPrxFirmwareManager* GetPrxFirmwareManager() const { return mPrxFirmwareManager; }
    const TObservedSet& GetObserved() const { return mObserved; }

    void Update(CSubject* subject, int code) override;
    void Layout() override;
    void OnKeyDown(uint32_t key, bool& handled) override;
    void OnKeyUp(uint32_t key, bool& handled) override;

    // Grid callbacks (each does nothing for another grid).
    static void GetColumnTitle(void* owner, CGrid* grid, uint32_t column, std::string& text);
    static void GetCell(void* owner, CGrid* grid, uint32_t column, uint32_t row, std::string& text,
        CColour8& colour, bool& highlighted, std::vector<CImage>& images);
    static void OnRowSelect(void* owner, CGrid* grid, int32_t column, int32_t row, TMouseButton button);
    static void OnRowActivate(void* owner, CGrid* grid, int32_t column, int32_t row);

protected:
    void OnPrxFirmwareManagerChanged(int code);
    // Any code but NOTIFY_RELEASE, which Update handles without the mirror's type.
    void OnPrxFirmwareChanged(CPrxFirmware* mirror, int code);

private:
    static void OnButtonClicked(void* owner, CAreaButton* button);
    // The mirror at a grid row, or null (the header, a row past the list).
    CPrxFirmware* MirrorAt(int32_t row) const;
    void StopObservingList();

    CViewButton* mOkButton = nullptr;
    CViewButton* mCancelButton = nullptr;
    CGrid* mGrid = nullptr;
    CCaptionBar* mCaptionBar = nullptr;
    CPrxFirmwareManager* mPrxFirmwareManager = nullptr;
    TObservedSet mObserved;
    CEdit* mEdit = nullptr;
    std::string mChosen;
};
