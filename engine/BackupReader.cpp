// Reads the backup file away from the engine thread.
#include "engine/BackupReader.h"

#include <exception>
#include <utility>

CBackupReader::CBackupReader(const boost::filesystem::path& path, const CMessage& request, bool checksFingerprint,
                             const std::string& confirmed)
    : mRequest(request), mChecksFingerprint(checksFingerprint), mConfirmed(confirmed), mState(new CState())
{
    try
    {
        std::shared_ptr<CState> state = mState;
        mThread = std::thread([state, path]() {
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
    mState->stop.store(true);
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
