// One firmware file of the firmware store, as the front end's firmware list shows it.
#pragma once

#include <cstdint>
#include <string>

#include "shared/foundation/names/Notify.h"
#include "shared/values/Date.h"

class CFirmwareManager;
class CMacro;
class CMessage;

// Engine thread only. Path, date and size are read once, when the entry is made.
class CFirmware
{
public:
    // Reads the file's size and last-write date (UTC) when the path is a regular file; otherwise
    // size 0 and the default date. A null owner makes an entry that sends nothing.
    CFirmware(CFirmwareManager* owner, const std::string& path);
    // Posts NOTIFY_RELEASE with the entry's index (-1 once its manager no longer holds it).
    ~CFirmware();
    CFirmware(const CFirmware&) = delete;
    CFirmware& operator=(const CFirmware&) = delete;

    std::string GetPath() const { return mPath; }
    CDate GetDate() const { return mDate; }
    std::uint32_t GetSize() const { return mSize; }
    // Position in the owner's list; -1 without owner or when the owner does not hold it.
    int GetIndex() const;

    // A module-92 request: GetLabel (path), ccGetDate and ccGetSize are answered; others are not.
    void Receive(const CMessage& message);
    // Posts a module-92 notification with the entry's index.
    void Notify(TNotify code);
    void SendToProxy(const CMacro& macro);

    // True when this path orders before the other's, compared name by name between the
    // separators; a path that is a leading part of the other orders first.
    bool CompareByPath(const CFirmware& other) const;

private:
    CFirmwareManager* const mOwner;
    std::string mPath;
    CDate mDate;
    std::uint32_t mSize = 0;
};

// CFirmware::CompareByPath as a free function, for sorting.
bool CompareFirmwareByPath(const CFirmware* first, const CFirmware* second);
