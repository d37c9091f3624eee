// The front end's mirror of one unit: its last known values, and the operator's commands for it.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/ServiceWork.h"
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

// Stands for one engine unit, named by the engine's number for it (its identity), which the unit
// keeps for as long as it is listed. The owner keeps the mirror at its unit's position in the
// list and deletes it when the unit leaves. The engine notifies a change, the mirror asks back,
// and a reply that differs from the stored value is stored and notified to the observers with
// the matching code.
//
// Commands and get requests carry the identity as their second index, so the engine hands them
// to that unit wherever it stands, and to none once it has left. A mirror without an identity
// (none was listed for its position) asks by position and sends no command.
//
// GUI thread only; runs inside CProxy::Receive.
class CPrxVind : public CSubject
{
public:
    // identity: the engine's number of the unit, 0 when it is not known.
    explicit CPrxVind(CPrxVindManager* owner, std::int32_t identity = 0);
    ~CPrxVind() override;

    CPrxVind(const CPrxVind&) = delete;
    CPrxVind& operator=(const CPrxVind&) = delete;

    // A module-90 notification or reply for the unit at this mirror's position.
    void Receive(const CMessage& message);

    // Reads every value of the unit again (after the unit list was read).
    void ReadAll();
    // True when the mirror knows its unit's identity.
    bool HasIdentity() const { return mIdentity > 0; }
    // The engine's number of the unit, 0 when not known.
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
    // The backup or restore the unit is doing, and its progress from 0 to 1.
    TServiceWork GetServiceWork() const { return mServiceWork; }
    float GetServiceProgress() const { return mServiceProgress; }
    // The addresses and masks sent to the unit and not yet read back from it, oldest first: the
    // unit may hold any of them by now.
    const std::vector<CIpAddress>& GetSentIpAddresses() const { return mSentIpAddresses; }
    const std::vector<CIpAddress>& GetSentSubnetMasks() const { return mSentSubnetMasks; }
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
    // Asks the engine what its backup file holds; the answer comes back through the proxy's
    // backup listener.
    void ExamineBackup();
    // Restores the backup file the operator confirmed, named by its fingerprint: the engine sends
    // nothing when the file is no longer that file.
    void Restore(const std::string& fingerprint);
    void ToggleOem();

    // One mirrored value: the get request that reads it, the notification code that asks for it
    // again and that its change is notified with, and its store, which is true when the value
    // changed.
    struct TField
    {
        TMessageId request;
        int code;
        bool (*store)(CPrxVind& mirror, const CArgument& value);
    };
    // Every mirrored value, in the order of a full re-read.
    static const std::vector<TField>& Fields();

private:
    void ReceiveNotify(const CMessage& message);
    void ReceiveReply(const CMessage& message);
    // Posts the get requests of the fields the filter takes, with this mirror's position and
    // identity; false, and nothing posted, when it takes none.
    template <typename TFilter>
    bool Ask(TFilter takes);
    // Posts a command carrying the unit's identity; held back and logged without one.
    void SendCommand(TMessageId id, const CArgument* argument);
    // True when a full re-read for this code may go out in the owner's current frame.
    bool TakeReReadTurn(std::uint32_t code);
    // Stores a value that differs; true when it did.
    template <typename T>
    static bool Set(T& field, const T& value);

    CPrxVindManager* mOwner;
    CVersion mVersion;
    CVersion mVersionPcb;
    CIpAddress mIpAddress;
    CIpAddress mSubnetMask;
    std::vector<CIpAddress> mSentIpAddresses;
    std::vector<CIpAddress> mSentSubnetMasks;
    CMacAddress mMacAddress;
    CDate mDate;
    CTime mTime;
    std::string mLabel;
    float mProgress;
    TUpgradeState mState;
    std::uint32_t mPcbSerial;
    std::uint32_t mOem;
    TServiceWork mServiceWork;
    float mServiceProgress;

    // The engine's number of the unit this mirror stands for; 0 when not known.
    const std::int32_t mIdentity;
    // The codes without requests of their own that made a full re-read in the
    // owner's frame mReReadFrame.
    std::uint64_t mReReadFrame;
    std::set<std::uint32_t> mReReadCodes;
};
