// Reads the backup file away from the engine thread.
#include "engine/BackupReader.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <utility>

namespace
{
// The tests' hold of every read. Never destroyed: a detached read may still look at it at exit.
struct CHoldState
{
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
};

CHoldState& Hold()
{
    static CHoldState* const state = new CHoldState();
    return *state;
}
}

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
    Hold().changed.notify_all();
}

CBackupReader::CBackupReader(const boost::filesystem::path& path, const CMessage& request, const std::string& confirmed)
    : mRequest(request), mConfirmed(confirmed), mState(new CState())
{
    try
    {
        std::shared_ptr<CState> state = mState;
        mThread = std::thread([state, path]() {
            {
                std::unique_lock<std::mutex> lock(Hold().mutex);
                Hold().changed.wait(lock, [&state]() { return !Hold().held || state->stop.load(); });
            }
            CBackup::ReadFile(path, state->result, &state->stop);
            state->done.store(true, std::memory_order_release);
        });
    }
    catch (const std::exception& error)
    {
        mState->result = CBackup::CRead();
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
    if (mState->done.load(std::memory_order_acquire))
    {
        mThread.join();
    }
    else
    {
        mThread.detach();
    }
}

bool CBackupReader::Take(CBackup::CRead& read)
{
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
