// The front end's mirror of the engine's unit list: one unit mirror per unit, in the engine's order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shared/foundation/Subject.h"

class CMacro;
class CMessage;
class CObserver;
class CProxy;
class CPrxVind;
struct TObservedSet;

// Owns its unit mirrors: the mirror at position i stands for the engine's unit at
// index i. The engine answers a count request with the identity of the unit at each
// position, then the count. The count reply reconciles the list by identity: each mirror
// stays with its unit (moved to the unit's position), only the mirrors of units that left
// are deleted, units that joined get new mirrors, and every mirror reads all its values
// again. GUI thread only; runs inside CProxy::Receive.
class CPrxVindManager : public CSubject
{
public:
    explicit CPrxVindManager(CProxy* proxy);
    // Notifies NOTIFY_RELEASE, then deletes the mirrors from the last to the first.
    ~CPrxVindManager() override;

    CPrxVindManager(const CPrxVindManager&) = delete;
    CPrxVindManager& operator=(const CPrxVindManager&) = delete;

    // The mirror at the position, or null when the position is not below the count.
    CPrxVind* GetPrxVind(std::uint32_t index) const;
    std::uint32_t GetCount() const;
    // The mirror of the unit with this identity wherever it stands, or null when it is not listed.
    CPrxVind* FindByIdentity(std::int32_t identity) const;
    // First position of the mirror, or -1.
    int IndexOf(const CPrxVind* mirror) const;

    // Passes a macro of a mirror on to the proxy.
    void Send(const CMacro& macro);
    // Passes a mirror's answer about the backup file on to the proxy.
    void ReceiveBackupSummary(CPrxVind& unit, const std::string& summary);
    // Positions beyond this many are not listed by identity (the engine lists far fewer units).
    static constexpr std::uint32_t kMaxListed = 4096;

    // Module 89 goes to ReceiveList, module 90 to the mirror at the first index.
    void Receive(const CMessage& message);
    void ReceiveList(const CMessage& message);

    // Starts the next frame (once per GUI frame, after the engine's macros were
    // taken in): each mirror re-reads at most once per code and frame.
    void Tick();
    std::uint64_t GetFrame() const { return mFrame; }

private:
    void ReceiveCount(std::uint32_t count);

    std::vector<CPrxVind*> mList;
    // The identity of the unit at each position as the engine listed it before its count
    // reply; 0 where none was listed.
    std::vector<std::int32_t> mListed;
    CProxy* mProxy;
    std::uint64_t mFrame;
};

// Makes the observer watch the mirrors of the list, at most the set's capacity, and
// no others of the set; returns the list's count. Without an observer the set is only
// emptied. A null set or list does nothing and gives 0.
std::uint32_t ObservePrxVinds(CObserver* observer, TObservedSet* set, CPrxVindManager* list);
