// The front end's mirror of the engine's firmware list: one firmware mirror per file of the store.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shared/foundation/Subject.h"

class CMacro;
class CMessage;
class CObserver;
class CProxy;
class CPrxFirmware;
struct TObservedSet;

// Owns its firmware mirrors: the mirror at position i stands for the engine's
// firmware entry at index i. GUI thread only; runs inside CProxy::Receive.
class CPrxFirmwareManager : public CSubject
{
public:
    explicit CPrxFirmwareManager(CProxy* proxy);
    // Notifies NOTIFY_RELEASE, then deletes the mirrors from the last to the first.
    ~CPrxFirmwareManager() override;

    CPrxFirmwareManager(const CPrxFirmwareManager&) = delete;
    CPrxFirmwareManager& operator=(const CPrxFirmwareManager&) = delete;

    // The mirror at the position, or null when the position is not below the count.
    CPrxFirmware* GetPrxFirmware(std::uint32_t index) const;
    std::uint32_t GetCount() const;
    // First position of the mirror, or -1.
    int IndexOf(const CPrxFirmware* mirror) const;

    // The engine list's selected index; -1 = none.
    std::int32_t GetSelection() const { return mSelection; }
    // The firmware folder, with slashes as separators.
    std::string GetPath() const { return mPath; }
    // The path of the selected mirror; empty when the selection names none.
    std::string GetSelectedName() const;
    // The first mirror whose path equals the text (a backslash and a slash counting
    // as equal, letter case counting), or null.
    CPrxFirmware* FindByName(const std::string& name) const;

    // Requests of the firmware list.
    void Refresh();
    void SetFilename(const std::string& name);
    void Click(std::int32_t index);
    void DblClick(std::int32_t index);

    // Passes a macro on to the proxy.
    void Send(const CMacro& macro);
    // Module 91 goes to ReceiveList, module 92 to the mirror at the first index.
    void Receive(const CMessage& message);
    void ReceiveList(const CMessage& message);

private:
    void ReceiveCount(const CMessage& message);
    void SendListRequest(const CMessage& message);

    std::vector<CPrxFirmware*> mList;
    CProxy* mProxy;
    std::string mPath;
    std::int32_t mSelection;
};

// Makes the observer watch the firmware mirrors of the list, as ObservePrxVinds does
// for the unit mirrors; returns the list's count.
std::uint32_t ObservePrxFirmwares(CObserver* observer, TObservedSet* set, CPrxFirmwareManager* list);
