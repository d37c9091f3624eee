// Reads the backup file away from the engine thread, then answers or starts what was asked.
#include "engine/BackupReader.h"

#include "engine/Backup.h"
#include "engine/Vind.h"
#include "shared/foundation/Logger.h"
#include "shared/values/Macro.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <utility>

namespace
{
const char* const kSender = "Backup";

// Does nothing while no global logger is set.
void Log(const std::string& text)
{
    if (gLogger != nullptr)
    {
        gLogger->Log(kSender, text, 1);
    }
}

// The log's name for a restore: the unit's IP address and the backup path in generic form.
std::string RestoreName(const CVind& unit)
{
    return "Restore of unit " + unit.GetIpAddress().ToString() + " from \"" + CBackup::FilePath().generic_string()
           + "\"";
}

// A refusal as the operator sees it: the reason, the unit, and the file when there is one.
void ReportRefusal(CVind& unit, const std::string& reason, bool namesFile)
{
    const std::string path = CBackup::FilePath().generic_string();
    // The path goes on a third line only when `namesFile` is set and CBackup::FilePath is not
    // empty.
    unit.ReportFailure("Restore refused: " + reason + "\n" + unit.GetDisplayName()
                       + (namesFile && !path.empty() ? "\n" + path : std::string()));
}

// The tests' hold of every read. Never destroyed: a detached read may still look at it at exit.
struct CHoldState
{
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
};

CHoldState& Hold()
{
    // Allocated on first use and never deleted, so its mutex and condition variable stay valid for
    // a read thread that outlives the reader.
    static CHoldState* const state = new CHoldState();
    return *state;
}
}

// While a CHold lives, every read thread waits before reading, until the hold ends or its reader
// sets `stop`.
CBackupReader::CHold::CHold()
{
    std::lock_guard<std::mutex> lock(Hold().mutex);
    Hold().held = true;
}

CBackupReader::CHold::~CHold()
{
    {
        std::lock_guard<std::mutex> lock(Hold().mutex);
        Hold().held = false;
    }
    // Wakes the waiting reads only after the flag is cleared under the lock.
    Hold().changed.notify_all();
}

CBackupReader::CBackupReader(const boost::filesystem::path& path, const CMessage& request, const std::string& confirmed)
    : mRequest(request), mConfirmed(confirmed), mState(new CState())
{
    // If the thread cannot be started, the exception's text becomes the read's error and `done` is
    // set, so Take still hands out a refusal.
    try
    {
        // The thread holds the state by shared pointer, so the result and flags outlive this
        // reader when the thread is detached.
        std::shared_ptr<CState> state = mState;
        mThread = std::thread([state, path]() {
            {
                std::unique_lock<std::mutex> lock(Hold().mutex);
                Hold().changed.wait(lock, [&state]() { return !Hold().held || state->stop.load(); });
            }
            CBackupFile::Read(path, state->result, &state->stop);
            // The release pairs with the acquire loads in Take and the destructor: `result` is
            // fully written before `done` is seen.
            state->done.store(true, std::memory_order_release);
        });
    }
    catch (const std::exception& error)
    {
        mState->result = CBackupFile::CRead();
        mState->result.error = std::string("the file could not be read: ") + error.what();
        mState->done.store(true, std::memory_order_release);
    }
}

CBackupReader::~CBackupReader()
{
    {
        // Under the hold's lock, so that a read waiting in a hold surely sees it.
        std::lock_guard<std::mutex> lock(Hold().mutex);
        mState->stop.store(true);
    }
    Hold().changed.notify_all();
    if (!mThread.joinable())
    {
        return;
    }
    // An unfinished read is detached with `stop` set; Read checks it between chunks and before
    // parsing, and writes only into the shared state.
    if (mState->done.load(std::memory_order_acquire))
    {
        mThread.join();
    }
    else
    {
        mThread.detach();
    }
}

bool CBackupReader::Take(CBackupFile::CRead& read)
{
    // False until the read is done, and on every call after the result was taken once.
    if (mTaken || !mState->done.load(std::memory_order_acquire))
    {
        return false;
    }
    if (mThread.joinable())
    {
        mThread.join();
    }
    mTaken = true;
    read = std::move(mState->result);
    return true;
}

// Returns the number of commands queued, 0 when refused; refuses on a read error, then on a
// changed fingerprint, then when the unit itself refuses.
std::size_t CBackupReader::StartRestore(CVind& unit, CBackupFile::CRead read, const std::string& confirmed)
{
    const std::string name = RestoreName(unit);
    if (!read.error.empty())
    {
        Log(name + " failed, nothing sent: " + read.error);
        ReportRefusal(unit, read.error, true);
        return 0;
    }
    // The fingerprint joins size, modification time and the bytes' SHA-1, so any change to the
    // file since its confirmation refuses the restore.
    if (confirmed != read.summary.fingerprint)
    {
        const std::string reason = "the backup file was replaced after it was confirmed; it now holds "
                                   + read.summary.Describe();
        Log(name + " failed, nothing sent: " + reason);
        ReportRefusal(unit, reason, false);
        return 0;
    }
    // Counted before the commands are moved into the unit.
    const std::size_t count = read.commands.size();
    std::string busy;
    if (!unit.StartRestore(std::move(read.commands), busy))
    {
        Log(name + " failed, nothing sent: " + busy);
        ReportRefusal(unit, busy, false);
        return 0;
    }
    Log(name + ": " + std::to_string(count) + " commands queued");
    return count;
}

void CBackupReader::AnswerExamination(CVind& unit, const CMessage& request, const CBackupFile::CRead& read)
{
    if (!read.error.empty())
    {
        Log(RestoreName(unit) + " refused: " + read.error);
        ReportRefusal(unit, read.error, true);
        return;
    }
    // The reply keeps the request's identity but carries only the summary's text as its first
    // argument.
    CMessage reply(request);
    reply.ClearArguments();
    reply.SetArgument1(read.summary.ToText());
    CMacro macro;
    macro.Add(reply);
    unit.PostReply(macro);
}
