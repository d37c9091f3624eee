// The front end's mirror of one unit: its last known values, and the operator's commands for it.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "engine/UpgradeState.h"
#include "shared/foundation/names/MessageId.h"
#include "shared/foundation/names/Notify.h"
#include "shared/foundation/Subject.h"
#include "shared/values/Argument.h"
#include "shared/values/Date.h"
#include "shared/values/IpAddress.h"
#include "shared/values/MacAddress.h"
#include "shared/values/Time.h"
#include "shared/values/Version.h"

class CMessage;
class CPrxVindManager;

// Stands for the engine's unit at its own position in the owner's list. The engine
// notifies a change, the mirror asks back, and a reply that differs from the stored
// value is stored and notified to the observers with the matching code.
//
// The mirror also reads the engine's number for that unit (its identity), which a unit
// keeps for as long as it is listed. Commands and get requests carry it as their second
// index, so the engine hands them to that unit wherever the list has moved it, and to
// none once it has left. Until the identity has been read the mirror sends no command.
// When a re-read of its position finds another unit there, the mirror notifies
// kNotifyOtherUnit before the new unit's values come in.
//
// GUI thread only; runs inside CProxy::Receive.
class CPrxVind : public CSubject
{
public:
    // Notified when the mirror comes to stand for another unit: every value may change.
    static constexpr int kNotifyOtherUnit = NOTIFY_UNKNOWN;

    explicit CPrxVind(CPrxVindManager* owner);
    ~CPrxVind() override;

    CPrxVind(const CPrxVind&) = delete;
    CPrxVind& operator=(const CPrxVind&) = delete;

    // A module-90 notification or reply for the unit at this mirror's position.
    void Receive(const CMessage& message);

    // The unit list was read again: reads every value, the identity first, of whatever
    // unit now stands at this position.
    void ReadPosition();
    // True once the identity of the mirror's unit has been read.
    bool HasIdentity() const { return mIdentity > 0; }
    // The engine's number of the unit, 0 before it was read.
    std::int32_t GetIdentity() const { return mIdentity; }

    CVersion GetVersion() const { return mVersion; }
    CVersion GetVersionPcb() const { return mVersionPcb; }
    CIpAddress GetIpAddress() const { return mIpAddress; }
    CIpAddress GetSubnetMask() const { return mSubnetMask; }
    CMacAddress GetMacAddress() const { return mMacAddress; }
    CDate GetDate() const { return mDate; }
    CTime GetTime() const { return mTime; }
    std::string GetLabel() const { return mLabel; }
    float GetProgress() const { return mProgress; }
    TUpgradeState GetState() const { return mState; }
    std::uint32_t GetPcbSerial() const { return mPcbSerial; }
    std::uint32_t GetOem() const { return mOem; }
    // Position in the owner's list, or -1.
    int GetIndex() const;

    // Commands to the unit: each posts one macro of one message (module 90, first
    // index = this mirror's position). None changes a value here; the new value
    // comes back through a notification.
    void SetLabel(const std::string& label);
    void SetIpAddress(const CIpAddress& address);
    void SetSubnetMask(const CIpAddress& mask);
    void SetMacAddress(const CMacAddress& address);
    void SetDate(const CDate& date);
    void SetTime(const CTime& time);
    void SetPcbSerial(std::uint32_t serial);
    void UpgradeFirmware(const std::string& path);
    void Blink();
    void FactoryDefaults();
    void Backup();
    void Restore();
    void ToggleOem();

private:
    void ReceiveNotify(const CMessage& message);
    void ReceiveReply(const CMessage& message);
    // Posts a command carrying the unit's identity; held back and logged while the
    // identity is not known.
    void SendCommand(TMessageId id, const CArgument* argument);
    // True when a full re-read for this code may go out in the owner's current frame.
    bool TakeReReadTurn(std::uint32_t code);
    template <typename T>
    void Store(T& field, const T& value, int code);

    CPrxVindManager* mOwner;
    CVersion mVersion;
    CVersion mVersionPcb;
    CIpAddress mIpAddress;
    CIpAddress mSubnetMask;
    CMacAddress mMacAddress;
    CDate mDate;
    CTime mTime;
    std::string mLabel;
    float mProgress;
    TUpgradeState mState;
    std::uint32_t mPcbSerial;
    std::uint32_t mOem;

    // The engine's number of the unit this mirror stands for; 0 until read.
    std::int32_t mIdentity;
    // The codes without requests of their own that made a full re-read in the
    // owner's frame mReReadFrame.
    std::uint64_t mReReadFrame;
    std::set<std::uint32_t> mReReadCodes;
};
