// The front end's mirror of one firmware file of the store: its path, date and size.
#pragma once

#include <cstdint>
#include <string>

#include "shared/foundation/Subject.h"
#include "shared/values/Date.h"

class CMessage;
class CPrxFirmwareManager;

// Stands for the engine's firmware entry at its own position in the owner's list;
// kept current by the same notify-and-ask-back protocol as the unit mirrors.
// GUI thread only; runs inside CProxy::Receive.
class CPrxFirmware : public CSubject
{
public:
    explicit CPrxFirmware(CPrxFirmwareManager* owner);
    ~CPrxFirmware() override;

    CPrxFirmware(const CPrxFirmware&) = delete;
    CPrxFirmware& operator=(const CPrxFirmware&) = delete;

    // The file's full path, with slashes as separators.
    std::string GetLabel() const { return mPath; }
    // The path's last element: the file name with its extension.
    std::string GetFileName() const;
    CDate GetDate() const { return mDate; }
    std::uint32_t GetSize() const { return mSize; }
    // The size truncated to whole units, no blank: "1023", "1kB", "4MB".
    std::string GetSizeText() const;
    // Position in the owner's list, or -1.
    int GetIndex() const;

    // A module-92 notification or reply for the entry at this mirror's position.
    void Receive(const CMessage& message);

private:
    std::string mPath;
    CPrxFirmwareManager* mOwner;
    CDate mDate;
    std::uint32_t mSize;
};

// True when the two paths are equal character by character, a backslash and a slash
// counting as equal; letter case counts.
bool IsSamePath(const std::string& a, const std::string& b);
// The path with every backslash replaced by a slash.
std::string ToSlashes(const std::string& path);
// Stores the received path, with slashes, unless it is the same path as the stored one; true
// when it was stored.
bool StorePath(std::string& stored, const std::string& received);
