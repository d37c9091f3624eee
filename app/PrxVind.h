// The front end's mirror of one unit: its last known values, and the operator's commands for it.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "engine/UpgradeState.h"
#include "shared/foundation/names/MessageId.h"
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
// Requests carry, as the message's sender, the unit address (with port) that the
// mirror last read for the unit at its position; the engine drops a request whose
// unit at that index has another address. Until the mirror has read that address
// (at first, and after every re-read of the unit list) it sends no command, only
// get requests, which then carry no sender.
//
// GUI thread only; runs inside CProxy::Receive.
class CPrxVind : public CSubject
{
public:
    explicit CPrxVind(CPrxVindManager* owner);
    ~CPrxVind() override;

    CPrxVind(const CPrxVind&) = delete;
    CPrxVind& operator=(const CPrxVind&) = delete;

    // A module-90 notification or reply for the unit at this mirror's position.
    void Receive(const CMessage& message);

    // The mirror's unit may have changed (the unit list was read again): forget the
    // unit address, so commands wait until it has been read anew, and let the next
    // full re-read through.
    void ClearUnitAddress();
    // True once the unit's address has been read since the last ClearUnitAddress.
    bool HasUnitAddress() const { return mUnitAddressRead; }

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
    // Posts a command carrying the unit's address; held back and logged while the
    // address is not known.
    void SendCommand(TMessageId id, const CArgument* argument);
    // The sender that the mirror's requests carry: the unit address, or zero.
    CIpAddress GetRequestSender() const;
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

    // The address (with port) read for the unit at this position, and whether it was.
    CIpAddress mUnitAddress;
    bool mUnitAddressRead;
    // The codes without requests of their own that made a full re-read in the
    // owner's frame mReReadFrame.
    std::uint64_t mReReadFrame;
    std::set<std::uint32_t> mReReadCodes;
};
