// The firmware store in the data folder and the list of its firmware files for the front end.
#include "engine/FirmwareManager.h"

#include "engine/Engine.h"
#include "engine/Firmware.h"
#include "shared/foundation/FileHelpers.h"
#include "shared/foundation/FileStore.h"
#include "shared/foundation/Globals.h"
#include "shared/foundation/Logger.h"
#include "shared/values/Macro.h"
#include "shared/values/Message.h"

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <exception>
#include <tuple>

namespace fs = boost::filesystem;

// These names are relative to gDataDirectory and are joined to it by GetStorePath; only
// kShippedFolder is joined to gApplicationDirectory, in the constructor.
const char* const CFirmwareManager::kStoreFolder = "Firmware";
const char* const CFirmwareManager::kFactoryFolder = "Firmware/Factory";
const char* const CFirmwareManager::kUserFolder = "Firmware/User";
const char* const CFirmwareManager::kVersionFile = "Firmware/version.txt";
const char* const CFirmwareManager::kShippedFolder = "firmware";
const char* const CFirmwareManager::kPattern = "*.bin";

namespace
{
const char* const kSender = "FirmwareManager";

// Writes at level 1 under kSender, and drops the text when no global logger exists.
void Log(const std::string& text)
{
    if (gLogger != nullptr)
    {
        gLogger->Log(kSender, text, 1);
    }
}

void LogAll(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
    {
        Log(line);
    }
}
}

// CheckStore runs before Load, so the list is made from the store as it stands after any rebuild;
// mShippedFolder is set in the initialiser list because RebuildStore reads it.
CFirmwareManager::CFirmwareManager(CEngine* engine)
    : mEngine(engine), mShippedFolder(gApplicationDirectory / kShippedFolder)
{
    CheckStore();
    Load();
}

CFirmwareManager::~CFirmwareManager()
{
    // Clear sends NOTIFY_LIST only when entries were held; NOTIFY_RELEASE is always the last
    // notification.
    Clear();
    Notify(NOTIFY_RELEASE);
}

fs::path CFirmwareManager::GetStorePath(const char* relative)
{
    // An empty or relative data folder gives an empty path, which callers take as "no store". For
    // example, "data" gives an empty path, while "/var/app" gives "/var/app/Firmware".
    if (gDataDirectory.empty() || !gDataDirectory.is_absolute())
    {
        return fs::path();
    }
    return gDataDirectory / relative;
}

SFileStore CFirmwareManager::GetStore()
{
    return SFileStore{GetStorePath(kStoreFolder), GetStorePath(kFactoryFolder), GetStorePath(kUserFolder),
                      GetStorePath(kVersionFile)};
}

void CFirmwareManager::CheckStore()
{
    if (!IsStoreCurrent())
    {
        RebuildStore();
    }
}

bool CFirmwareManager::IsStoreCurrent() const
{
    return IsFileStoreCurrent(GetStore());
}

bool CFirmwareManager::RebuildStore()
{
    const SFileStore store = GetStore();
    // All four store paths come from the same data-folder check, so an empty folder means the
    // other paths are empty too.
    if (store.folder.empty())
    {
        Log("No data folder: the firmware store is not built");
        return false;
    }
    // Declared outside the try so that the catch can log the lines gathered before a throw.
    std::vector<std::string> problems;
    try
    {
        Log("Building the firmware store in \"" + store.folder.generic_string() + "\"");
        const EFileStoreInstall result = InstallFileStore(store, mShippedFolder, kPattern, problems);
        LogAll(problems);
        // Cleared once logged, so the catch cannot log the same lines twice.
        problems.clear();
        // Only Complete counts as success. NoFolder and Unmarked add no line of their own here.
        switch (result)
        {
        case EFileStoreInstall::Complete:
            return true;
        case EFileStoreInstall::Link:
            Log("The firmware store is a link and is left alone: " + store.folder.generic_string());
            return false;
        case EFileStoreInstall::Incomplete:
            Log("The firmware store is incomplete and is built again at the next start");
            return false;
        case EFileStoreInstall::NoFolder:
        case EFileStoreInstall::Unmarked:
            return false;
        }
        // Reached only for a value outside the listed enumerators.
        return false;
    }
    catch (const std::exception& failure)
    {
        LogAll(problems);
        Log(std::string("Building the firmware store failed: ") + failure.what());
        return false;
    }
}

std::vector<std::string> CFirmwareManager::ListStore() const
{
    std::vector<std::string> files;
    // With no absolute data folder the result is an empty list, not an error.
    if (GetStorePath(kStoreFolder).empty())
    {
        return files;
    }
    try
    {
        // Factory is listed before User, so Factory files take the lower indexes.
        for (const char* folder : {kFactoryFolder, kUserFolder})
        {
            GetFileList(GetStorePath(folder), kPattern, files, true);
        }
    }
    catch (const std::exception& failure)
    {
        // The files gathered before the throw are still returned, so the list may be partial.
        Log(std::string("Listing the firmware store failed: ") + failure.what());
    }
    return files;
}

// Appends without clearing the list; only the constructor calls it, when the list is still empty.
void CFirmwareManager::Load()
{
    const fs::path store = GetStorePath(kStoreFolder);
    if (store.empty())
    {
        Log("No data folder: no firmware files are listed");
    }
    else
    {
        Log("Loading from \"" + store.generic_string() + "\"");
        for (const std::string& file : ListStore())
        {
            AddFirmware(file);
        }
    }
    Log(std::to_string(mFirmwares.size()) + " firmwares loaded");
    // Sent even when no firmware was loaded, so the front end always receives a first list.
    Notify(NOTIFY_LIST);
}

bool CFirmwareManager::Refresh()
{
    const std::vector<std::string> files = ListStore();
    // The same files with the same sizes and dates, in any order: the list stays as it is, so
    // the front end's indexes stay valid.
    typedef std::tuple<std::string, std::uint32_t, CDate> TEntry;
    std::vector<TEntry> listed;
    std::vector<TEntry> found;
    for (const CFirmware* firmware : mFirmwares)
    {
        listed.emplace_back(firmware->GetPath(), firmware->GetSize(), firmware->GetDate());
    }
    for (const std::string& file : files)
    {
        // A temporary entry with no manager, made only to read the same path, size and date that a
        // listed entry reports.
        const CFirmware probe(nullptr, file);
        found.emplace_back(probe.GetPath(), probe.GetSize(), probe.GetDate());
    }
    // The order is path, then size, then date. CDate is compared only through <=, so !(b <= a)
    // gives "a strictly before b". Once sorted, {B, A} and {A, B} compare equal and nothing
    // changes.
    const auto before = [](const TEntry& a, const TEntry& b) {
        if (std::get<0>(a) != std::get<0>(b))
        {
            return std::get<0>(a) < std::get<0>(b);
        }
        if (std::get<1>(a) != std::get<1>(b))
        {
            return std::get<1>(a) < std::get<1>(b);
        }
        return !(std::get<2>(b) <= std::get<2>(a));
    };
    std::sort(listed.begin(), listed.end(), before);
    std::sort(found.begin(), found.end(), before);
    if (listed == found)
    {
        return false;
    }
    // The entries are deleted here instead of through Clear, which would send its own NOTIFY_LIST;
    // this way one notification follows the rebuilt list.
    while (!mFirmwares.empty())
    {
        CFirmware* firmware = mFirmwares.back();
        mFirmwares.pop_back();
        delete firmware;
    }
    // The list is rebuilt from the same file list that was just compared.
    for (const std::string& file : files)
    {
        AddFirmware(file);
    }
    Log("The firmware store changed: " + std::to_string(mFirmwares.size()) + " firmwares listed");
    Notify(NOTIFY_LIST);
    return true;
}

void CFirmwareManager::AddFirmware(const std::string& path)
{
    // The manager owns the entries through raw pointers; Clear and Refresh delete them.
    mFirmwares.push_back(new CFirmware(this, path));
}

void CFirmwareManager::Clear()
{
    // An empty list returns early, so no NOTIFY_LIST is sent.
    if (mFirmwares.empty())
    {
        return;
    }
    while (!mFirmwares.empty())
    {
        // Out of the list first, so the entry's release notification carries index -1.
        CFirmware* firmware = mFirmwares.back();
        mFirmwares.pop_back();
        delete firmware;
    }
    Notify(NOTIFY_LIST);
}

CFirmware* CFirmwareManager::GetFirmware(std::uint32_t index) const
{
    // With 3 entries, index 3 gives null.
    return index < mFirmwares.size() ? mFirmwares[index] : nullptr;
}

unsigned CFirmwareManager::GetCount() const
{
    return static_cast<unsigned>(mFirmwares.size());
}

int CFirmwareManager::IndexOf(const CFirmware* firmware) const
{
    // A pointer comparison; an entry already taken out of the list, as during its deletion, gives
    // -1.
    for (std::size_t i = 0; i < mFirmwares.size(); ++i)
    {
        if (mFirmwares[i] == firmware)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void CFirmwareManager::Dispatch(const CMessage& message)
{
    if (message.GetModule() == TModuleId::FirmwareManager)
    {
        Receive(message);
    }
    else if (message.GetModule() == TModuleId::Firmware && message.GetIndex1() >= 0)
    {
        if (CFirmware* firmware = GetFirmware(static_cast<std::uint32_t>(message.GetIndex1())))
        {
            firmware->Receive(message);
        }
    }
}

void CFirmwareManager::Receive(const CMessage& message)
{
    // The reply starts as a copy of the request, keeping its module and id, with the arguments
    // removed.
    CMessage reply(message);
    reply.ClearArguments();
    CMacro macro;
    switch (message.GetId())
    {
    case TMessageId::GetCount:
        reply.SetArgument1(CArgument(static_cast<std::uint32_t>(mFirmwares.size())));
        macro.Add(reply);
        break;
    // Clear and Refresh send no reply; their NOTIFY_LIST is what reaches the front end. The result
    // of Refresh is ignored.
    case TMessageId::Clear:
        Clear();
        break;
    case TMessageId::Refresh:
        Refresh();
        break;
    default:
        break;
    }
    // Only GetCount fills the macro, so an empty macro is never sent.
    if (macro.GetCount() > 0)
    {
        SendToProxy(macro);
    }
}

void CFirmwareManager::Notify(TNotify code)
{
    CMessage message(TModuleId::FirmwareManager, TMessageId::Notify);
    // The notify code travels as the only argument, as an unsigned 32-bit value.
    message.SetArgument1(CArgument(static_cast<std::uint32_t>(code)));
    NotifyProxy(message);
}

void CFirmwareManager::NotifyProxy(const CMessage& message)
{
    if (mEngine != nullptr)
    {
        mEngine->NotifyProxy(message);
    }
}

void CFirmwareManager::SendToProxy(const CMacro& macro)
{
    if (mEngine != nullptr)
    {
        mEngine->SendToProxy(macro);
    }
}
