// Reads the backup file away from the engine thread.
#include "engine/BackupReader.h"

#include <exception>
#include <utility>

CBackupReader::CBackupReader(const boost::filesystem::path& path, const CMessage& request, bool checksFingerprint,
                             const std::string& confirmed)
    : mRequest(request), mChecksFingerprint(checksFingerprint), mConfirmed(confirmed)
{
    try
    {
        mThread = std::thread([this, path]() {
            CBackup::ReadFile(path, mResult, &mStop);
            mDone.store(true, std::memory_order_release);
        });
    }
    catch (const std::exception& error)
    {
        mResult = CBackup::CRead();
        mResult.error = std::string("the file could not be read: ") + error.what();
        mDone.store(true, std::memory_order_release);
    }
}

CBackupReader::~CBackupReader()
{
    mStop.store(true);
    if (mThread.joinable())
    {
        mThread.join();
    }
}

bool CBackupReader::Take(CBackup::CRead& read)
{
    if (mTaken || !mDone.load(std::memory_order_acquire))
    {
        return false;
    }
    if (mThread.joinable())
    {
        mThread.join();
    }
    mTaken = true;
    read = std::move(mResult);
    return true;
}
