// The program's only screen: the Devices grid, the Properties grid of the first selected unit, the button column and the version.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "app/ObservedSet.h"
#include "gui/Area.h"
#include "gui/GridSmart.h"
#include "gui/Selection.h"
#include "shared/resources/Image.h"
#include "shared/values/IpAddress.h"

class CAreaButton;
class CAreaImage;
class CGrid;
class CLabel;
class CProxy;
class CPrxVind;
class CPrxVindManager;
class CViewButton;

// The main screen's property rows, in the order shown.
enum TPropertyRow : uint32_t
{
    PROPERTY_MAC_ADDRESS = 0,
    PROPERTY_PCB_SERIAL = 1,
    PROPERTY_IP_ADDRESS = 2,
    PROPERTY_SUBNET_MASK = 3,
    PROPERTY_LABEL = 4,
    PROPERTY_PCB_VERSION = 5,
    PROPERTY_FIRMWARE_VERSION = 6,
    PROPERTY_DATE = 7,
    PROPERTY_TIME = 8,
    PROPERTY_ROW_COUNT = 9
};

// Observes the unit list mirror, every unit mirror and its own selection, and
// keeps the grids and the buttons current. The Properties values are those of
// the first selected unit (the first element of the selection's list).
//
// A selected mirror that comes to stand for another unit after the unit list
// changed leaves the selection, so the selection shrinks rather than jumps to
// another unit.
class CAreaTarvo : public CArea
{
public:
    // The buttons of the right-hand column, top to bottom.
    enum TButton : uint32_t
    {
        BUTTON_CHANGE = 0,
        BUTTON_UPGRADE_FIRMWARE,
        BUTTON_SET_DATE_TIME,
        BUTTON_BLINK,
        BUTTON_FACTORY_DEFAULTS,
        BUTTON_BACKUP,
        BUTTON_RESTORE,
        BUTTON_TOGGLE_OEM,
        BUTTON_COUNT
    };

    // Firmware above which a unit takes Blink, Factory Defaults and Toggle OEM, and above which
    // it takes Backup and Restore.
    static constexpr double kBlinkFirmware = 1.09;
    static constexpr double kBackupFirmware = 1.11;

    static constexpr uint32_t kObservedCapacity = 4096;
    static constexpr uint32_t kMaxSelected = 512;
    static constexpr int32_t kSidebarWidth = 50;
    static constexpr uint32_t kButtonHeight = 50;
    static constexpr int32_t kGap = 4;
    // Unit labels are cut to this many bytes (at a whole UTF-8 character) before they are drawn.
    static constexpr std::size_t kMaxLabelBytes = 128;
    static const CColour8 kRed;
    static const CColour8 kOrange;

    CAreaTarvo(CArea* parent, CProxy* proxy);
    ~CAreaTarvo() override;

    void Update(CSubject* subject, int code) override;
    void Layout() override;
    void OnKeyDown(uint32_t key, bool& handled) override;
    void OnKeyUp(uint32_t key, bool& handled) override;
    void Tick(float seconds) override;
    void OnDialogClose(CArea* dialog, TDialogResult result) override;
    void OnUserEvent(TUserEvent code, bool& handled) override;

    // Row count of the Devices grid and the enabled state of the eight buttons.
    void UpdateButtons();

    // The operator's actions: what each button opens or sends (AreaTarvoActions.cpp).
    virtual void OnButton(CAreaButton* button);
    // A failure for the operator: a line in the operator's words, optionally a line feed and a
    // detail (a path, the unit). It waits until no dialog is open and then shows in the message
    // dialog, one at a time.
    void ShowFailure(const std::string& reason);
    // At most this many failures wait; a repeat of a waiting one is dropped.
    static constexpr std::size_t kMaxWaitingFailures = 8;
    // Bytes of a failure's line shown; a longer one is shortened.
    static constexpr std::size_t kShownFailureBytes = 72;

    CGridSmart<CPrxVind>* GetDevicesGrid() const { return mDevices; }
    CGrid* GetPropertiesGrid() const { return mProperties; }
    CViewButton* GetButton(TButton button) const { return mButtons[button]; }
    CLabel* GetVersionLabel() const { return mVersionLabel; }
    CAreaImage* GetSidebar() const { return mSidebar; }
    CSelection<CPrxVind>* GetSelection() const { return mSelection; }
    CPrxVindManager* GetPrxVindManager() const { return mPrxVindManager; }
    CProxy* GetProxy() const { return mProxy; }
    // The first selected unit, or null.
    CPrxVind* GetFirstSelected() const;

    // Grid callbacks (each does nothing for a grid of another screen).
    static void GetGridTitle(void* owner, CGrid* grid, uint32_t column, std::string& text);
    static void GetCell(void* owner, CGrid* grid, uint32_t column, uint32_t row, std::string& text,
        CColour8& colour, bool& highlighted, std::vector<CImage>& images);
    static uint32_t GetDeviceCount(void* owner, CGridSmart<CPrxVind>* grid);
    static CPrxVind* GetDevice(void* owner, CGridSmart<CPrxVind>* grid, int32_t row);
    static void OnDevicesSelect(void* owner, CGridSmart<CPrxVind>* grid, TSelectMode mode);
    static void OnPropertySelect(void* owner, CGrid* grid);
    static void OnDeviceActivate(void* owner, CGrid* grid, int32_t column, int32_t row);

    // The name of a property row ("" past the last).
    static std::string GetPropertyName(uint32_t row);
    // The value cell of a property row for a unit, with its colour (unchanged when normal).
    static void GetPropertyValue(const CPrxVind& unit, uint32_t row, std::string& text, CColour8& colour);
    // The unit's label cut to kMaxLabelBytes at a whole UTF-8 character.
    static std::string BoundedLabel(const std::string& label);

protected:
    void OnPrxVindManagerChanged(int code);
    void OnPrxVindChanged(CPrxVind* mirror, int code);
    void OnSelectionChanged(int code);

private:
    static void OnButtonClick(void* owner, CAreaButton* button);
    // Repaints the mirror's Devices row.
    void InvalidateDeviceRow(const CPrxVind* mirror);
    // Repaints a Properties row when the mirror is selected.
    void InvalidatePropertyRow(const CPrxVind* mirror, uint32_t row);
    // Takes the engine's failures and, when no dialog is open, shows the oldest waiting one.
    void ShowWaitingFailure();
    // Opens the restore confirmation of the unit, or says that there is no backup to restore.
    void OpenRestoreDialog(const CPrxVind& unit);

    CGridSmart<CPrxVind>* mDevices = nullptr;
    CGrid* mProperties = nullptr;
    CViewButton* mButtons[BUTTON_COUNT] = {};
    CLabel* mVersionLabel = nullptr;
    CAreaImage* mSidebar = nullptr;

    // The open dialog of each kind, else null; the area tree owns an open dialog.
    CArea* mLabelDialog = nullptr;
    CArea* mIpDialog = nullptr;
    CArea* mSubnetMaskDialog = nullptr;
    CArea* mFactoryDefaultsDialog = nullptr;
    CArea* mMacDialog = nullptr;
    CArea* mSerialDialog = nullptr;
    CArea* mFirmwareDialog = nullptr;
    CArea* mRestoreDialog = nullptr;
    CArea* mFailureDialog = nullptr;
    // The unit a dialog was opened for, as messages name it.
    std::string mDialogUnitName;
    std::deque<std::string> mWaitingFailures;

    CProxy* mProxy = nullptr;
    CPrxVindManager* mPrxVindManager = nullptr;
    TObservedSet mObserved;
    // The unit mirror behind each observed subject.
    std::map<const CSubject*, CPrxVind*> mMirrorOf;
    CSelection<CPrxVind>* mSelection = nullptr;
};
