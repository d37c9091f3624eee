// The program's only screen: the Devices grid, the Properties grid of the first selected unit, the button column and the version.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "app/proxy/ObservedSet.h"
#include "app/screen/DevicesModel.h"
#include "app/screen/PropertiesModel.h"
#include "app/screen/ScreenButtons.h"
#include "gui/Area.h"
#include "gui/GridSmart.h"
#include "gui/Selection.h"

class CAreaButton;
class CAreaImage;
class CGrid;
class CLabel;
class CProxy;
class CPrxVind;
class CPrxVindManager;
class CViewButton;

// Observes the unit list mirror, every unit mirror and its own selection, and keeps the
// grids and the buttons current. Each grid reads its own model; the rows and the buttons
// are tables (PropertiesModel, ScreenButtons), which this screen looks up.
//
// A mirror stays with its unit when the unit list changes, so the selection follows the
// selected units to their new rows; a unit that leaves takes only itself out of it.
class CAreaTarvo : public CArea
{
public:
    static constexpr uint32_t kObservedCapacity = 4096;
    static constexpr uint32_t kMaxSelected = 512;
    static constexpr int32_t kSidebarWidth = 50;
    static constexpr uint32_t kButtonHeight = 50;
    static constexpr int32_t kGap = 4;
    // A question to a unit's engine waits this long for its answer at the most (a backup file is
    // read whole, off the engine's thread, before it is answered).
    static constexpr float kAnswerWaitSeconds = 120.0f;
    // At most this many messages wait; a repeat of a waiting one is dropped.
    static constexpr std::size_t kMaxWaitingMessages = 8;
    // Bytes of a message's detail line (a unit's name, a path: values from outside) shown; a
    // longer one loses its middle for a mark ("..."), a path its folders' middle.
    static constexpr std::size_t kShownDetailBytes = 120;

    CAreaTarvo(CArea* parent, CProxy* proxy);
    ~CAreaTarvo() override;

    void Update(CSubject* subject, int code) override;
    void Layout() override;
    void OnKeyDown(uint32_t key, bool& handled) override;
    void OnKeyUp(uint32_t key, bool& handled) override;
    void Tick(float seconds) override;
    void OnDialogClose(CArea* dialog, TDialogResult result) override;
    void OnUserEvent(TUserEvent code, bool& handled) override;
    // The window is closed (or Meta+Q, Alt+F4): while a unit's backup or restore runs, the
    // operator confirms first (AreaTarvoQuit.cpp); a caught quit signal or a confirmed close
    // ends at once.
    bool OnQuitEvent() override;

    // Row count of the Devices grid and the enabled state of the eight buttons.
    void UpdateButtons();
    // What the pressed button's table entry opens or sends (AreaTarvoActions.cpp).
    virtual void OnButton(CAreaButton* button);
    // A message for the operator: a sentence in the operator's words ("What: why"), then, each
    // after a line feed, its details (the unit's name, a path). It waits until no dialog is open
    // and then shows in the message dialog, one at a time, the sentence whole; a failure in the
    // warning colour, under a fixed caption for its kind (MessageCaption). The engine's reports
    // come here too, so this is the one queue of messages.
    void ShowMessage(const std::string& text, bool success);
    void ShowFailure(const std::string& reason) { ShowMessage(reason, false); }
    // The caption of a message: the kind of its outcome, a short fixed text that fits the bar
    // whole ("Done", "Failed", "Refused", "Incomplete", "Not Sent", "Failure").
    static const char* MessageCaption(const std::string& sentence, bool success);

    CGridSmart<CPrxVind>* GetDevicesGrid() const { return mDevices; }
    CGrid* GetPropertiesGrid() const { return mProperties; }
    CViewButton* GetButton(TScreenButton button) const { return mButtons[button]; }
    CLabel* GetVersionLabel() const { return mVersionLabel; }
    CAreaImage* GetSidebar() const { return mSidebar; }
    CSelection<CPrxVind>* GetSelection() const { return mSelection; }
    CPrxVindManager* GetPrxVindManager() const { return mPrxVindManager; }
    CProxy* GetProxy() const { return mProxy; }
    const CDevicesModel& GetDevicesModel() const { return mDevicesModel; }
    const CPropertiesModel& GetPropertiesModel() const { return mPropertiesModel; }
    // The first selected unit, or null.
    CPrxVind* GetFirstSelected() const;

protected:
    void OnPrxVindManagerChanged(int code);
    void OnPrxVindChanged(CPrxVind* mirror, int code);
    void OnSelectionChanged(int code);

private:
    static void OnButtonClick(void* owner, CAreaButton* button);
    static void OnPropertySelect(void* owner, CGrid* grid);
    // Repaints the mirror's Devices row.
    void InvalidateDeviceRow(const CPrxVind* mirror);
    // Repaints a Properties row when the mirror is selected.
    void InvalidatePropertyRow(const CPrxVind* mirror, uint32_t row);
    // The property row whose editor "Change" opens: the one selected cell's row, when it has
    // an editor the program's mode allows; else null.
    const TPropertyRowEntry* EditableRow() const;
    // Opens the row's editor for the first selected unit, or sends at once for a row without a dialog.
    void EditProperty(const TPropertyRowEntry& row, CPrxVind& first);
    // Sends what the edit's dialog holds to the units its row reaches.
    void FinishEdit(CArea* dialog, bool ok);
    // Gives an open edit's dialog the values its check needs, as they stand now.
    void RefreshEdit();
    // Sends the confirmed command to exactly the unit the confirmation named; false when it left.
    bool FinishConfirmation(CArea* dialog, bool ok);
    // Opens the confirmation for exactly the unit named, built from the engine's answer (empty
    // without a question); a refusal is shown instead.
    void OpenConfirmation(const TScreenButtonEntry& button, CPrxVind& unit, const std::string& answer);
    // The engine's answer about the backup file for a unit: kept when it answers the question
    // waiting for that unit.
    void ReceiveBackupSummary(const CPrxVind& unit, const std::string& summary);
    // When no dialog is open, opens the confirmation whose answer came.
    void ShowAnsweredConfirmation();
    // When no dialog is open, shows the oldest waiting message.
    void ShowWaitingMessage();
    // When no dialog is open, asks whether to quit while units are at work (or quits when
    // none is any more).
    void ShowQuitConfirmation();
    // The quit confirmation closed: OK saves the log and quits, Cancel stays.
    void FinishQuitConfirmation(bool ok);

    CGridSmart<CPrxVind>* mDevices = nullptr;
    CGrid* mProperties = nullptr;
    CViewButton* mButtons[BUTTON_COUNT] = {};
    CLabel* mVersionLabel = nullptr;
    CAreaImage* mSidebar = nullptr;

    // The open dialog the screen waits for, else null; the area tree owns an open dialog.
    // A property row's editor: the row and its dialog.
    struct TEdit
    {
        const TPropertyRowEntry* row = nullptr;
        CArea* dialog = nullptr;
    } mEdit;
    // A confirmation: the button that asked and its dialog.
    struct TConfirmation
    {
        const TScreenButtonEntry* button = nullptr;
        CArea* dialog = nullptr;
    } mConfirmation;
    // A question sent to a unit's engine before its confirmation opens: the button, the unit, and
    // the answer once it came. Only the latest question waits, until it is answered or refused
    // ("Restore refused: ...", naming the unit) or kAnswerWaitSeconds passed; an answer for
    // another unit or none waiting is dropped.
    struct TAsked
    {
        const TScreenButtonEntry* button = nullptr;
        std::int32_t identity = 0;
        std::string unitName;
        bool answered = false;
        std::string answer;
        float waited = 0.0f;
    } mAsked;
    CArea* mFirmwareDialog = nullptr;
    CArea* mMessageDialog = nullptr;
    // Quitting while units are at work: the confirmation, whether it waits for another dialog to
    // close, and whether the operator confirmed.
    CArea* mQuitDialog = nullptr;
    bool mQuitAsked = false;
    bool mQuitConfirmed = false;
    // The unit a dialog was opened for, as messages name it.
    std::string mDialogUnitName;
    struct TWaitingMessage
    {
        std::string text;
        bool success;
    };
    std::deque<TWaitingMessage> mWaitingMessages;

    CProxy* mProxy = nullptr;
    CPrxVindManager* mPrxVindManager = nullptr;
    TObservedSet mObserved;
    // The unit mirror behind each observed subject.
    std::map<const CSubject*, CPrxVind*> mMirrorOf;
    CSelection<CPrxVind>* mSelection = nullptr;
    CDevicesModel mDevicesModel;
    CPropertiesModel mPropertiesModel;
};
