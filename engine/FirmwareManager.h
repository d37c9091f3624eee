// The firmware store in the data folder and the list of its firmware files for the front end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <boost/filesystem/path.hpp>

#include "shared/foundation/names/Notify.h"

class CEngine;
class CFirmware;
class CMacro;
class CMessage;
struct SFileStore;

// The store: "Firmware" in the data folder with "Factory" (copies of the shipped "*.bin" files of
// the application folder's "firmware"), "User" (the operator's files, never emptied) and
// "version.txt" (the program version that last built it). The constructor rebuilds the store when
// it is missing, incomplete or older than the program, then lists Factory's files and User's.
// Engine thread only: construction, requests and destruction.
class CFirmwareManager
{
public:
    static const char* const kStoreFolder;    // "Firmware"
    static const char* const kFactoryFolder;  // "Firmware/Factory"
    static const char* const kUserFolder;     // "Firmware/User"
    static const char* const kVersionFile;    // "Firmware/version.txt"
    static const char* const kShippedFolder;  // "firmware" in the application folder
    static const char* const kPattern;        // "*.bin"

    // Examines (and when needed rebuilds) the store in gDataDirectory and loads the list. A null
    // engine makes a manager that sends nothing.
    explicit CFirmwareManager(CEngine* engine);
    // Empties the list (NOTIFY_LIST when it held entries), then posts NOTIFY_RELEASE.
    ~CFirmwareManager();
    CFirmwareManager(const CFirmwareManager&) = delete;
    CFirmwareManager& operator=(const CFirmwareManager&) = delete;

    // Rebuilds the store when it is not current.
    void CheckStore();
    // True when the store's folders and version file exist and the version file names this
    // program's version or a newer one. False without an absolute data folder.
    bool IsStoreCurrent() const;
    // Makes the folders, empties Factory, copies the shipped files into it and, only when every
    // step succeeded, writes the version file, so that a failed rebuild is tried again at the next
    // start. Without an absolute data folder, or when "Firmware" is a link or not a folder, it
    // does nothing but log. Links are never followed; failures are logged and the rebuild goes on.
    // True when every step succeeded.
    bool RebuildStore();
    // Appends an entry for every "*.bin" file of Factory, then of User, and notifies NOTIFY_LIST.
    void Load();
    // Lists the store again. When its files (paths, sizes and dates) differ from the list, the
    // list is made anew from them and NOTIFY_LIST follows; true then. Unchanged: nothing.
    bool Refresh();

    void AddFirmware(const std::string& path);
    // Deletes every entry, last first, and notifies NOTIFY_LIST; nothing when already empty.
    void Clear();
    // Entry `index`, or null when the index is not below the count.
    CFirmware* GetFirmware(std::uint32_t index) const;
    unsigned GetCount() const;
    int IndexOf(const CFirmware* firmware) const;

    // Module 91 goes to Receive, module 92 to the entry at the first index; others are dropped.
    void Dispatch(const CMessage& message);
    // A module-91 request: GetCount is answered, Clear empties the list, Refresh lists the
    // store again; others are ignored.
    void Receive(const CMessage& message);
    // Posts a module-91 notification.
    void Notify(TNotify code);
    void NotifyProxy(const CMessage& message);
    void SendToProxy(const CMacro& macro);

    // The store's paths in the current data folder; empty without an absolute data folder.
    static boost::filesystem::path GetStorePath(const char* relative);

private:
    // The store's paths; empty without an absolute data folder.
    static SFileStore GetStore();
    // The "*.bin" files of Factory, then of User; none without an absolute data folder.
    std::vector<std::string> ListStore() const;

    std::vector<CFirmware*> mFirmwares;
    CEngine* const mEngine;
    boost::filesystem::path mShippedFolder;
};
