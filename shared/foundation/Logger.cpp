// The system's log: keeps stamped lines in memory and rewrites a dated file in the data folder's "Logs".
#include "shared/foundation/Logger.h"

#include "shared/foundation/Clock.h"
#include "shared/foundation/Lock.h"
#include "shared/foundation/MutexCell.h"
#include "shared/foundation/names/MessageId.h"
#include "shared/foundation/names/ModuleId.h"
#include "shared/foundation/names/Notify.h"
#include "shared/foundation/Globals.h"
#include "shared/foundation/FileHelpers.h"
#include "platform/ProcessCheck.h"
#include "shared/values/Argument.h"
#include "shared/values/Date.h"
#include "shared/values/Message.h"
#include "shared/values/Time.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <regex>
#include <system_error>

#include <pthread.h>
#include <unistd.h>

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/filesystem.hpp>

CLogger* gLogger = nullptr;

namespace
{
const char* const kSender = "Logger";
// Date text of the file name when there is no clock.
const char* const kNoClockDate = "20071227";

bool EqualIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string LeafOf(const std::string& path)
{
    return boost::filesystem::path(path).filename().string();
}

// The logger's own files: eight date digits, a number of three or more digits, ".txt".
bool IsOwnLogFile(const std::string& name)
{
    const std::string extension = ".txt";
    if (name.size() < 8 + 3 + extension.size())
        return false;
    const size_t digits = name.size() - extension.size();
    if (name.compare(digits, extension.size(), extension) != 0)
        return false;
    for (size_t i = 0; i < digits; ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

// Local calendar date of a file's last write; false when it cannot be read.
bool LocalWriteDate(const std::string& path, boost::gregorian::date& date)
{
    boost::system::error_code ec;
    const std::time_t written = boost::filesystem::last_write_time(path, ec);
    if (ec)
        return false;
    std::tm local;
    if (!localtime_r(&written, &local))
        return false;
    try
    {
        date = boost::gregorian::date(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    }
    catch (const std::exception&)
    {
        return false;
    }
    return true;
}

// "[Type:value]" of a typed value; empty for a value of no type.
std::string ArgumentText(const CArgument& argument)
{
    const TArgumentType type = argument.GetType();
    if (type == ARGUMENT_UNKNOWN)
        return std::string();
    std::string value = argument.ToString();
    if (type == ARGUMENT_STRING)
        value = "\"" + value + "\"";
    return "[" + CArgument::GetTypeName(type) + ":" + value + "]";
}

std::vector<std::string> ListTextFiles(const std::string& folder)
{
    std::vector<std::string> files;
    try
    {
        GetFileList(folder, "*.txt", files, true);
    }
    catch (const std::exception&)
    {
        // A folder that cannot be walked lists nothing.
    }
    return files;
}

// Removes what a save cut short for good (its process ended during the write) left in the folder:
// "<log file>.<process>-<number>.tmp" of a process that no longer runs, nothing else (another copy
// of the program may be writing its own). It runs before this logger's first save, so a file named
// with this process's own number was left by an earlier run that had the same number (a
// container's program is often process 1). The lines to log about it.
std::vector<std::string> RemoveStaleTemporaryFiles(const std::string& folder)
{
    const unsigned long long self = static_cast<unsigned long long>(::getpid());
    // The writer's name for its temporary file (WriteLinesToFile): the file's name, the process, a number.
    static const std::regex kTemporaryName("[0-9]{11,}\\.txt\\.([0-9]+)-[0-9]+\\.tmp");
    std::vector<std::string> lines;
    boost::system::error_code error;
    for (boost::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error))
    {
        const boost::filesystem::path path = entry->path();
        const std::string name = path.filename().string();
        std::smatch match;
        boost::system::error_code status;
        if (!std::regex_match(name, match, kTemporaryName) || !boost::filesystem::is_regular_file(path, status))
            continue;
        errno = 0;
        const unsigned long long process = std::strtoull(match[1].str().c_str(), nullptr, 10);
        if (errno != ERANGE && process != self && IsProcessRunning(process))
            continue;
        boost::system::error_code removal;
        if (boost::filesystem::remove(path, removal))
            lines.push_back("Removed \"" + path.generic_string() + "\", left by a save that did not end");
        else
            lines.push_back("Could not remove \"" + path.generic_string() + "\": " + removal.message());
    }
    return lines;
}
}

CLogger::CLogger(TLogLevel level, TWriter writer)
    : mDirty(true)
    , mFileLines(0)
    , mNextRotation(0)
    , mMutex(CreateMutexCell())
    , mFailureReported(false)
    , mSaveMutex(CreateMutexCell())
    , mWritesFiles(false)
    , mLevel(level)
    , mWriter(std::move(writer))
    , mSaveTimerSeconds(0.0f)
    , mWakeRequested(false)
    , mStopWriter(false)
{
    if (!mWriter)
        mWriter = [](const std::string& path, const std::vector<std::string>& lines) {
            return WriteLinesToFile(path, lines);
        };

    const boost::filesystem::path dataFolder(gDataDirectory);
    if (!dataFolder.empty())
    {
        mWritesFiles = true;
        mLogsFolder = (dataFolder / "Logs").generic_string();
        boost::system::error_code ec;
        if (!boost::filesystem::is_directory(mLogsFolder, ec))
        {
            boost::filesystem::create_directory(mLogsFolder, ec);
            if (ec)
                std::printf("Could not create \"Logs\" directory\n");
        }
    }

    const std::string name = NewFile();
    {
        CLock lock(mMutex);
        mFileName = name;
    }
    // Before anything of this logger can be saved.
    const std::vector<std::string> removed =
        mWritesFiles ? RemoveStaleTemporaryFiles(mLogsFolder) : std::vector<std::string>();

    if (mWritesFiles)
    {
        try
        {
            mWriterThread = std::thread([this] { RunWriterThread(); });
        }
        catch (const std::system_error&)
        {
            // Full files then wait for the next timed save or the close.
            std::fprintf(stderr, "The logger's thread could not be started; full log files wait for the next save\n");
        }
    }

    Log(kSender, "Open", 1);
    Log(kSender, GetApplicationName(gApplication) + " " + gVersion.ToString() + " on "
            + GetOperatingSystemName(gOperatingSystem), 1);
    Log(kSender, "Application directory: " + boost::filesystem::path(gApplicationDirectory).generic_string(), 1);
    Log(kSender, "Data directory: " + dataFolder.generic_string(), 1);
    for (const std::string& line : removed)
        Log(kSender, line, 1);
}

CLogger::~CLogger()
{
    Log(kSender, "Close", 1);
    if (mWriterThread.joinable())
    {
        {
            std::lock_guard<std::mutex> wake(mWakeMutex);
            mStopWriter = true;
        }
        mWake.notify_one();
        mWriterThread.join();
    }
    WritePending(ETail::Always, false);
    {
        CLock lock(mMutex);
        mBuffer.clear();
    }
    DestroyMutexCell(mSaveMutex);
    DestroyMutexCell(mMutex);
}

void CLogger::Log(const std::string& sender, const std::string& text, TLogLevel level)
{
    if (level > mLevel.load())
        return;
    CLock lock(mMutex);
    Append(sender, text, level);
}

void CLogger::Append(const std::string& sender, const std::string& text, TLogLevel level)
{
    const CTime time = gClock ? gClock->GetTime() : CTime();
    mBuffer.emplace_back(time, sender, text, level);
    mDirty = true;
    ++mFileLines;
    if (mFileLines > kMaxLines && mFileLines >= mNextRotation)
        MarkFileEnd();
}

// Under mMutex: the current file ends after the last line.
void CLogger::MarkFileEnd()
{
    mNextRotation = 0;
    if (!mWritesFiles)
    {
        // Nothing to write: the next file starts at once.
        mBuffer.clear();
        mFileLines = 0;
        Log(kSender, "Logging continued in new file", 1);
        return;
    }
    mFileEnds.push_back(mBuffer.size());
    // The next file starts with "Logging continued in new file", put in when this one is written.
    mFileLines = (1 <= mLevel.load()) ? 1 : 0;
    {
        std::lock_guard<std::mutex> wake(mWakeMutex);
        mWakeRequested = true;
    }
    mWake.notify_one();
}

void CLogger::RunWriterThread()
{
    pthread_setname_np(pthread_self(), "logger");
    std::unique_lock<std::mutex> wake(mWakeMutex);
    for (;;)
    {
        mWake.wait(wake, [this] { return mWakeRequested || mStopWriter; });
        if (mStopWriter)
            return;
        mWakeRequested = false;
        wake.unlock();
        WritePending(ETail::Skip, false);
        wake.lock();
    }
}

void CLogger::WritePending(ETail tail, bool retryFailedRotation)
{
    if (!mWritesFiles)
    {
        // The lines live in memory only; a full buffer was emptied when it filled.
        CLock lock(mMutex);
        mDirty = false;
        return;
    }
    CLock save(mSaveMutex);
    if (retryFailedRotation)
    {
        // A rotation that failed is tried again by the timed save.
        CLock lock(mMutex);
        if (mFileEnds.empty() && mFileLines > kMaxLines)
            MarkFileEnd();
    }
    for (;;)
    {
        // Copy out, under the buffer's lock, only the lines not formatted yet.
        std::vector<CLogLine> fresh;
        std::string name;
        size_t end = 0;
        bool fileEnds = false;
        {
            CLock lock(mMutex);
            fileEnds = !mFileEnds.empty();
            if (fileEnds)
                end = mFileEnds.front();
            else if (tail == ETail::Skip || (tail == ETail::IfDirty && !mDirty))
                return;
            else
            {
                end = mBuffer.size();
                mDirty = false;
            }
            fresh.assign(mBuffer.begin() + mFormatted.size(), mBuffer.begin() + end);
            name = mFileName;
        }
        for (const CLogLine& line : fresh)
            mFormatted.push_back("[" + line.GetTime().ToString(true, true, false) + "] [" + line.GetSender() + "] "
                + line.GetText());

        const bool written = WriteFile(name);
        if (!fileEnds)
        {
            if (!written)
            {
                CLock lock(mMutex);
                mDirty = true;
            }
            return;
        }
        if (!written)
        {
            // Every line stays in the current file: the timed save tries again, and so does
            // the buffer once it has grown by another file's worth.
            CLock lock(mMutex);
            mFileEnds.clear();
            mFileLines = mBuffer.size();
            mNextRotation = mFileLines + kMaxLines;
            mDirty = true;
            return;
        }

        {
            CLock lock(mMutex);
            const CTime lastTime = mBuffer[end - 1].GetTime();
            mBuffer.erase(mBuffer.begin(), mBuffer.begin() + end);
            mFileEnds.pop_front();
            for (size_t& later : mFileEnds)
                later -= end;
            if (1 <= mLevel.load())
            {
                // The first line of the next file, stamped as the line that ended this one.
                mBuffer.insert(mBuffer.begin(), CLogLine(lastTime, kSender, "Logging continued in new file", 1));
                for (size_t& later : mFileEnds)
                    ++later;
            }
            mDirty = true;
        }
        mFormatted.clear();
        // Old files go and the next name is chosen outside the buffer's lock; lines logged
        // meanwhile, and any that the removal logs, join the next file.
        const std::string next = NewFile();
        CLock lock(mMutex);
        mFileName = next;
    }
}

// Under mSaveMutex: writes the formatted lines as the whole file.
bool CLogger::WriteFile(const std::string& name)
{
    const std::string path = (boost::filesystem::path(mLogsFolder) / name).generic_string();
    if (!mWriter(path, mFormatted))
    {
        // The lines stay pending; the next save writes them all.
        if (!mFailureReported)
        {
            std::fprintf(stderr, "Could not write log file %s; its lines are kept for the next save\n", path.c_str());
            mFailureReported = true;
        }
        return false;
    }
    mFailureReported = false;
    return true;
}

void CLogger::Update(float elapsedSeconds)
{
    if (mSaveTimerSeconds < kSaveIntervalSeconds)
    {
        // A step that is not a finite number would stop the timed saves for good.
        if (std::isfinite(elapsedSeconds))
            mSaveTimerSeconds += elapsedSeconds;
        return;
    }
    WritePending(ETail::IfDirty, true);
    mSaveTimerSeconds = 0.0f;
}

void CLogger::Save()
{
    WritePending(ETail::IfDirty, false);
}

void CLogger::SetLevel(TLogLevel level)
{
    mLevel.store(level);
    Log(kSender, "Log level set to " + std::to_string(level), 1);
}

void CLogger::LogToProxy(const CMessage& message, TLogLevel level)
{
    LogTrace(message, level, true);
}

void CLogger::LogFromProxy(const CMessage& message, TLogLevel level)
{
    LogTrace(message, level, false);
}

void CLogger::LogTrace(const CMessage& message, TLogLevel level, bool toProxy)
{
    if (level > mLevel.load())
        return;

    const std::string module = GetModuleName(static_cast<uint32_t>(message.GetModule()));
    const std::string sender = toProxy ? module + "->Prx" + module : "Prx" + module + "->" + module;

    std::string first = ArgumentText(message.GetArgument1());
    const std::string second = ArgumentText(message.GetArgument2());
    if (toProxy && static_cast<uint32_t>(message.GetId()) == 0)
        first = GetNotifyName(message.GetArgument1().GetUnsigned());

    // The indexes up to the first that is -1 (none), then a blank.
    std::string text;
    const int32_t indexes[] = {message.GetIndex1(), message.GetIndex2(), message.GetIndex3(),
        message.GetIndex4(), message.GetIndex5(), message.GetIndex6(), message.GetIndex7()};
    for (size_t i = 0; i < sizeof indexes / sizeof indexes[0] && indexes[i] != -1; ++i)
        text += (i == 0 ? "" : ",") + std::to_string(indexes[i]);
    if (!text.empty())
        text += " ";
    text += GetMessageName(static_cast<uint32_t>(message.GetId()));
    if (!first.empty())
        text += " " + first;
    if (!second.empty())
        text += " " + second;

    CLock lock(mMutex);
    Append(sender, text, level);
}

std::string CLogger::GetFileName() const
{
    CLock lock(mMutex);
    return mFileName;
}

std::string CLogger::GetLogsFolder() const
{
    return mLogsFolder;
}

std::vector<CLogLine> CLogger::GetLines() const
{
    CLock lock(mMutex);
    return mBuffer;
}

bool CLogger::IsDirty() const
{
    CLock lock(mMutex);
    return mDirty;
}

// Removes old files and names the next one; no lock of the buffer is held.
std::string CLogger::NewFile()
{
    RemoveOldFiles();
    return CreateFileName();
}

void CLogger::RemoveOldFiles()
{
    if (!gClock || !mWritesFiles)
        return;
    const CDate today = gClock->GetDate();
    boost::gregorian::date todayDate;
    try
    {
        todayDate = boost::gregorian::date(today.GetYear(), today.GetMonth(), today.GetDay());
    }
    catch (const std::exception&)
    {
        return;
    }

    for (const std::string& path : ListTextFiles(mLogsFolder))
    {
        if (!IsOwnLogFile(LeafOf(path)))
            continue;
        boost::gregorian::date written;
        if (!LocalWriteDate(path, written))
            continue; // gone or unreadable: leave it
        // A file dated after today (the clock was set back) is kept.
        const long age = (todayDate - written).days();
        if (age <= kMaxFileAgeDays)
            continue;
        boost::system::error_code ec;
        boost::filesystem::remove(path, ec);
        if (ec)
            Log(kSender, "Failed to remove file: " + path, 1);
    }
}

std::string CLogger::CreateFileName()
{
    if (!mWritesFiles)
        return std::string();
    const std::string date = gClock ? gClock->GetDate().ToCompactString() : kNoClockDate;
    const std::vector<std::string> files = ListTextFiles(mLogsFolder);

    for (int number = 1;; ++number)
    {
        char name[64];
        std::snprintf(name, sizeof name, "%s%03i.txt", date.c_str(), number);
        bool taken = false;
        for (const std::string& path : files)
            if (EqualIgnoringCase(LeafOf(path), name))
            {
                taken = true;
                break;
            }
        if (taken)
            continue;

        // Claim the name at once, so that a second instance started today takes the next one.
        const std::string path = (boost::filesystem::path(mLogsFolder) / name).generic_string();
        if (FILE* claimed = std::fopen(path.c_str(), "wx"))
        {
            std::fclose(claimed);
            return name;
        }
        if (errno != EEXIST)
            return name; // the folder is not usable now: keep the name, the saves retry
    }
}
