// Reads the backup file away from the engine thread, then answers or starts what was asked.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>

#include <boost/filesystem/path.hpp>

#include "engine/BackupFile.h"
#include "shared/values/Message.h"

class CVind;

// One read of the file (CBackupFile::Read) on a thread of its own, so that a large or odd file
// holds up no unit's traffic. Made, asked and deleted on the engine thread; the result is taken
// there once the read has ended, and only then is anything sent.
class CBackupReader
{
public:
    // Starts reading `path` for `request` (ccExamineBackup, or ccRestore with the fingerprint the
    // operator confirmed in `confirmed`). A thread that cannot be started ends the read at once,
    // refused with the reason.
    CBackupReader(const boost::filesystem::path& path, const CMessage& request, const std::string& confirmed);
    // Ends a read in progress: it stops at its next step (each piece of the file, before and
    // after the parse), and its result is dropped. A read that is still parsing is not waited
    // for: its thread ends on its own, holding nothing of this object.
    ~CBackupReader();
    CBackupReader(const CBackupReader&) = delete;
    CBackupReader& operator=(const CBackupReader&) = delete;

    // True once the read has ended, with its result moved into `read` (the first time only).
    bool Take(CBackupFile::CRead& read);

    const CMessage& GetRequest() const { return mRequest; }
    // The fingerprint the restore request confirmed.
    const std::string& GetConfirmed() const { return mConfirmed; }

    // Once the file is read, on the engine thread: a refused file, or another than the one
    // confirmed (its fingerprint is not `confirmed`), is logged and reported through the unit with
    // the reason, and nothing is sent; otherwise the commands go to the unit, which sends them
    // whole and in order (CVind::StartRestore; a restore or backup of the unit that runs refuses
    // it). Returns the number of commands handed over.
    static std::size_t StartRestore(CVind& unit, CBackupFile::CRead read, const std::string& confirmed);
    // The answer to a restore's first step, once the file is read: a refused file is logged and
    // reported through the unit; otherwise `request` is answered with what the file holds
    // (CBackupSummary::ToText) for the operator to confirm.
    static void AnswerExamination(CVind& unit, const CMessage& request, const CBackupFile::CRead& read);

    // For tests: while one lives, every read waits on its own thread before it reads anything,
    // until the hold ends or the read is ended; the engine thread goes on meanwhile.
    class CHold
    {
    public:
        CHold();
        ~CHold();
        CHold(const CHold&) = delete;
        CHold& operator=(const CHold&) = delete;
    };

private:
    CMessage mRequest;
    std::string mConfirmed;
    // Shared with the thread, which may outlive this object.
    struct CState
    {
        std::atomic<bool> stop{false};
        std::atomic<bool> done{false};
        CBackupFile::CRead result;  // the thread's until done, the engine thread's after
    };
    std::shared_ptr<CState> mState;
    bool mTaken = false;
    std::thread mThread;
};
