// A unit's firmware upgrade: the file check, the preparation, the chunk upload, the verification
// and the resending of steps that get no answer.
#include "engine/Vind.h"
#include "engine/ReplyText.h"

#include "shared/foundation/Lock.h"

#include <sys/stat.h>

#include <cerrno>

namespace
{
// Gives the name used in log lines and failure texts; a value outside the listed states yields
// "unknown".
const char* UpgradeStateName(TUpgradeState state)
{
    switch (state)
    {
    case UPGRADE_IDLE: return "idle";
    case UPGRADE_PREPARING: return "preparing";
    case UPGRADE_UPLOADING: return "uploading";
    case UPGRADE_VERIFYING: return "verifying";
    case UPGRADE_REBOOTING: return "rebooting";
    case UPGRADE_TIMEOUT: return "time-out";
    case UPGRADE_BAD_CHECKSUM: return "bad checksum";
    }
    return "unknown";
}

// Writes the lowest `bytes` bytes of value, least significant first: value 0x0102 with bytes 2
// appends 0x02 then 0x01, and any higher bytes are dropped.
void AppendLittleEndian(CByteBuffer& buffer, std::uint32_t value, unsigned bytes)
{
    for (unsigned i = 0; i < bytes; ++i)
    {
        buffer.Append(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFFu));
    }
}

// The command word of a step, for the log.
std::string WordOf(const CByteBuffer& command)
{
    // A command shorter than kWordLength is returned whole.
    return command.ToString().substr(0, CVind::kWordLength);
}
}

void CVind::RequestUpgrade(const std::string& path)
{
    CLock lock(mLock);
    const std::string unit = "Firmware upgrade of unit " + mAddress.ToStringWithPort();
    // Only a running upgrade refuses; idle, time-out and bad-checksum states let a new one start.
    if (mUpgradeState == UPGRADE_PREPARING || mUpgradeState == UPGRADE_UPLOADING
        || mUpgradeState == UPGRADE_VERIFYING || mUpgradeState == UPGRADE_REBOOTING)
    {
        Log(unit + " not started with \"" + path + "\": the unit is " + UpgradeStateName(mUpgradeState));
        ReportFailure("Upgrade refused: an upgrade of this unit is running\n" + GetDisplayName());
        return;
    }
    std::int64_t size = 0;
    std::string problem;
    // The file is only measured here; OpenFirmwareFile opens and measures it again when the upload
    // begins.
    if (!CheckFirmwareFile(path, size, problem))
    {
        Log(unit + " not started: \"" + path + "\" " + problem);
        ReportFailure("Upgrade refused: the file " + problem + "\n" + path);
        return;
    }
    Log(unit + " started: \"" + path + "\", " + std::to_string(size) + " bytes");
    // After a time-out or a refused byte sum the upgrade starts over.
    SetUpgradeState(UPGRADE_IDLE);
    mFirmwarePath = path;
    mUpgradeRequested = true;
    // The unit's first "fprep" reply, seen by ParseUploadReply while mUpgradeRequested is set,
    // moves the state to preparing.
    SendStep(CByteBuffer("fprep"));
}

// Checks are made in order (opens, is a regular file, can be measured, is not empty, fits
// kMaxChunks chunks), and problem holds the first failing one; size is set only once measured.
bool CVind::CheckFirmwareFile(const std::string& path, std::int64_t& size, std::string& problem)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
    {
        problem = "cannot be opened: " + ErrorText(errno);
        return false;
    }
    struct stat status;
    const bool regular = ::fstat(::fileno(file), &status) == 0 && S_ISREG(status.st_mode);
    const bool measured = regular && std::fseek(file, 0, SEEK_END) == 0;
    const long end = measured ? std::ftell(file) : -1L;
    // Closed before any verdict, so no return path leaves the file open.
    std::fclose(file);
    if (!regular)
    {
        problem = "is not a file";
        return false;
    }
    if (end < 0)
    {
        problem = "cannot be measured";
        return false;
    }
    size = end;
    if (size == 0)
    {
        problem = "is empty";
        return false;
    }
    // Widened to 64 bits before multiplying, so the limit itself cannot overflow.
    if (size > static_cast<std::int64_t>(kMaxChunks) * kChunkBytes)
    {
        problem = "is too large: " + std::to_string(size) + " bytes need more than " + std::to_string(kMaxChunks)
                  + " chunks of " + std::to_string(kChunkBytes) + " bytes";
        return false;
    }
    return true;
}

void CVind::SetUpgradeState(TUpgradeState value)
{
    CLock lock(mLock);
    // Setting the current state again does nothing: no log, no notification and no progress reset.
    if (mUpgradeState == value)
    {
        return;
    }
    Log("Firmware upgrade of unit " + mAddress.ToStringWithPort() + ": " + UpgradeStateName(mUpgradeState) + " -> "
        + UpgradeStateName(value));
    mUpgradeState = value;
    Notify(NOTIFY_STATE);
    // The firmware file stays open only while uploading; every other state closes it.
    if (value == UPGRADE_UPLOADING)
    {
        OpenFirmwareFile();
    }
    else
    {
        CloseFirmwareFile();
    }
    // Progress restarts at zero on each change of state.
    SetProgress(0.0f);
    // The cell shows these only while the unit is selected: the failure dialog names the unit.
    if (value == UPGRADE_TIMEOUT)
    {
        ReportFailure("Upgrade failed: the unit did not answer\n" + GetDisplayName());
    }
    else if (value == UPGRADE_BAD_CHECKSUM)
    {
        ReportFailure("Upgrade failed: the unit refused the file's checksum\n" + GetDisplayName());
    }
}

void CVind::ReportUpgradeCutShort()
{
    CLock lock(mLock);
    // Once "fupgr" has left, the unit dropping out of the list is the expected reboot, so nothing
    // is reported.
    const bool toldToReboot = mUpgradeState == UPGRADE_REBOOTING && mRebootSentMs >= 0;
    // A request whose first "fprep" is still unanswered counts as running even though the state is
    // idle.
    const bool running = mUpgradeRequested || mUpgradeState == UPGRADE_PREPARING || mUpgradeState == UPGRADE_UPLOADING
                         || mUpgradeState == UPGRADE_VERIFYING || mUpgradeState == UPGRADE_REBOOTING;
    if (!running || toldToReboot)
    {
        return;
    }
    Log("Firmware upgrade of unit " + mAddress.ToStringWithPort() + " failed: the unit left the list while "
        + UpgradeStateName(mUpgradeState));
    ReportFailure("Upgrade failed: the unit left the list before it rebooted into the new version\n"
                  + GetDisplayName());
}

// On failure mFirmwareError is set and mFirmwareFile stays null, so the first ReadFirmwareChunk
// gives CHUNK_FAILED and StartUpload fails with that text; an empty file passes here and shows up
// as CHUNK_END.
void CVind::OpenFirmwareFile()
{
    CloseFirmwareFile();
    mFirmwareFile = std::fopen(mFirmwarePath.c_str(), "rb");
    if (mFirmwareFile == nullptr)
    {
        mFirmwareError = "cannot be opened: " + ErrorText(errno);
        return;
    }
    struct stat status;
    const bool regular = ::fstat(::fileno(mFirmwareFile), &status) == 0 && S_ISREG(status.st_mode);
    const bool measured = regular && std::fseek(mFirmwareFile, 0, SEEK_END) == 0;
    const long end = measured ? std::ftell(mFirmwareFile) : -1L;
    // Seeking back to the start is needed because measuring left the position at the end, where
    // the first read would find nothing.
    if (end < 0 || end > static_cast<long>(kMaxChunks) * static_cast<long>(kChunkBytes)
        || std::fseek(mFirmwareFile, 0, SEEK_SET) != 0)
    {
        mFirmwareError = !regular ? "is not a file"
                         : end < 0 ? "cannot be measured"
                                   : "has grown too large: " + std::to_string(end) + " bytes";
        CloseFirmwareFile();
        return;
    }
    mFileSize = static_cast<std::int32_t>(end);
}

void CVind::CloseFirmwareFile()
{
    if (mFirmwareFile != nullptr)
    {
        std::fclose(mFirmwareFile);
        mFirmwareFile = nullptr;
    }
}

// Reads the next kChunkBytes from the current file position; index only labels the chunk, so calls
// must come in order. The chunk is the word, a two-byte index, a two-byte count and the data, and
// every byte read is added to mByteSum.
CVind::TChunkRead CVind::ReadFirmwareChunk(std::uint32_t index, CByteBuffer& buffer)
{
    if (mFirmwareFile == nullptr)
    {
        return CHUNK_FAILED;
    }
    std::uint8_t data[kChunkBytes];
    const std::size_t count = std::fread(data, 1, kChunkBytes, mFirmwareFile);
    // A short read without an error is the end of the file, not a failure.
    if (count < kChunkBytes && std::ferror(mFirmwareFile) != 0)
    {
        mFirmwareError = "cannot be read";
        return CHUNK_FAILED;
    }
    // With a file 1.5 chunks long, chunk 1 is full, chunk 2 holds half a chunk and the third call
    // ends here.
    if (count == 0)
    {
        return CHUNK_END;
    }
    for (std::size_t i = 0; i < count; ++i)
    {
        mByteSum += data[i];
    }
    AppendLittleEndian(buffer, index, 2);
    AppendLittleEndian(buffer, static_cast<std::uint32_t>(count), 2);
    buffer.Append(data, count);
    return CHUNK_DATA;
}

// Sends the low four bytes of mByteSum, least significant first, for the unit to compare with its
// own sum.
void CVind::AppendChecksum(CByteBuffer& buffer) const
{
    AppendLittleEndian(buffer, mByteSum, 4);
}

// Only one step is outstanding: queued copies of the last are dropped. mStepQueuedMs marks the
// start of the give-up period, and mStepSentMs stays -1 until SendNextCommand calls StepSent.
void CVind::SendStep(const CByteBuffer& command)
{
    DropQueuedSteps();
    mStep = command;
    mStepPending = true;
    mStepQueued = true;
    mStepQueuedMs = Now();
    mStepSentMs = -1;
    mStepSends = 0;
    mStepResends = 0;
    AppendCommand(command, COMMAND_STEP);
}

void CVind::DropQueuedSteps()
{
    // Only COMMAND_STEP entries go; a queued "fupgr" has its own kind and stays.
    for (auto it = mCommands.begin(); it != mCommands.end();)
    {
        // erase returns the following element, so only a kept element needs the step forward.
        it = it->kind == COMMAND_STEP ? mCommands.erase(it) : it + 1;
    }
    mStepQueued = false;
}

void CVind::StepSent(TCommandKind kind)
{
    if (kind == COMMAND_REBOOT)
    {
        // A reboot only records when it left; DriveUpgrade and NoteAnswer time the reboot from
        // this.
        mRebootSentMs = Now();
        return;
    }
    mStepQueued = false;
    // mStepSentMs is the latest copy's departure, the base of the resend timeout.
    mStepSentMs = Now();
    ++mStepSends;
}

void CVind::StepAnswered()
{
    // Only a step sent once gives a round trip: the answer of a resent one may be the first try's.
    if (mStepPending && mStepSends == 1 && !mStepQueued && mStepSentMs >= 0)
    {
        mResendTimer.Sample(Now() - mStepSentMs);
    }
    mStepPending = false;
    // A resent copy still waiting would only be answered again.
    DropQueuedSteps();
}

std::int64_t CVind::GetResendTimeoutMs() const
{
    CLock lock(mLock);
    // With no step pending the timeout for zero resends is given.
    return mResendTimer.GetTimeoutMs(mStepPending ? mStepResends : 0);
}

bool CVind::IsStepPending() const
{
    CLock lock(mLock);
    return mStepPending;
}

// Tells the transport how long it may wait before DriveUpgrade has work: -1 when no sent step is
// awaited, else the time to the earlier of resend and give-up, 0 when overdue. Were a step queued
// at 900 and sent at 1000 with a 200 ms timeout, at 1100 it gives 100.
std::int64_t CVind::GetStepWaitMs(std::int64_t nowMs) const
{
    if (!mStepPending || mStepQueued || mStepSentMs < 0)
    {
        return -1;
    }
    const std::int64_t resendAt = mStepSentMs + mResendTimer.GetTimeoutMs(mStepResends);
    const std::int64_t giveUpAt = mStepQueuedMs + kStepGiveUpMs;
    const std::int64_t dueAt = resendAt < giveUpAt ? resendAt : giveUpAt;
    return dueAt > nowMs ? dueAt - nowMs : 0;
}

// Clearing the request and the pending step and returning to idle (which closes the file) leaves
// nothing for DriveUpgrade to resend.
void CVind::FailUpgrade(const std::string& cause)
{
    Log("Firmware upgrade of unit " + mAddress.ToStringWithPort() + " failed: \"" + mFirmwarePath + "\" " + cause);
    mUpgradeRequested = false;
    mStepPending = false;
    DropQueuedSteps();
    SetUpgradeState(UPGRADE_IDLE);
    ReportFailure("Upgrade failed: the file " + cause + "\n" + mFirmwarePath);
}

void CVind::StartUpload()
{
    // Chunks are numbered from 1, and the sum is restarted so it covers only this upload.
    mChunkIndex = 1;
    mByteSum = 0;
    // Cleared before the state change opens the file, so a failed open leaves only its own
    // message.
    mFirmwareError.clear();
    SetUpgradeState(UPGRADE_UPLOADING);
    CByteBuffer chunk("fupld");
    switch (ReadFirmwareChunk(mChunkIndex, chunk))
    {
    case CHUNK_DATA:
        SendStep(chunk);
        break;
    case CHUNK_END:
        FailUpgrade("is empty");
        break;
    case CHUNK_FAILED:
        FailUpgrade(mFirmwareError);
        break;
    }
}

void CVind::DriveUpgrade(std::int64_t nowMs)
{
    const std::string unit = "Firmware upgrade of unit " + mAddress.ToStringWithPort();
    // After the monotonic source stepped back, the preparation question is due at once, and a
    // pending step's resend, give-up and reboot times count from now rather than waiting for the
    // source to catch up (resending at once would send a step twice that is merely slow).
    const bool steppedBack = mStepSentMs > nowMs;
    RebaseUpgradeTimes(nowMs);
    if (mUpgradeState == UPGRADE_REBOOTING)
    {
        // A unit that never answers again (or never got "fupgr") is not rebooting for good.
        const std::int64_t since = mRebootSentMs >= 0 ? mRebootSentMs : mRebootQueuedMs;
        // A reboot never sent is timed from when "fupgr" was queued; NoteAnswer ends the reboot
        // earlier when the unit answers.
        if (nowMs - since >= kRebootMaxMs)
        {
            Log(unit + ": no answer within " + std::to_string(kRebootMaxMs / 1000) + " s of \"fupgr\"");
            SetUpgradeState(UPGRADE_IDLE);
        }
        return;
    }
    // No step pending while preparing means the last "fprep" was answered; the next question waits
    // kPrepareAskPeriodMs from the last send, and a reported progress of 1 or more starts the
    // upload instead.
    if (mUpgradeState == UPGRADE_PREPARING && !mStepPending)
    {
        // The unit answered the last question: ask again, or start once it is ready.
        if (steppedBack || nowMs - mStepSentMs >= kPrepareAskPeriodMs)
        {
            if (mProgress >= 1.0f)
            {
                StartUpload();
            }
            else
            {
                SendStep(CByteBuffer("fprep"));
            }
        }
        return;
    }
    // Idle with mUpgradeRequested is the first "fprep" still awaiting its answer.
    const bool waiting = mUpgradeState == UPGRADE_PREPARING || mUpgradeState == UPGRADE_UPLOADING
                         || mUpgradeState == UPGRADE_VERIFYING || (mUpgradeState == UPGRADE_IDLE && mUpgradeRequested);
    if (!waiting || !mStepPending)
    {
        return;
    }
    // Resends do not restart this period: it runs from the SendStep that queued the step.
    if (nowMs - mStepQueuedMs >= kStepGiveUpMs)
    {
        Log(unit + " failed: no answer to \"" + WordOf(mStep) + "\" within " + std::to_string(kStepGiveUpMs)
            + " ms, " + std::to_string(mStepResends) + " resends");
        mUpgradeRequested = false;
        mStepPending = false;
        DropQueuedSteps();
        SetUpgradeState(UPGRADE_TIMEOUT);
        return;
    }
    // A copy is resent only once the last one left and none waits in the queue. If it cannot be
    // queued, mStepQueued stays false and a later cycle tries again.
    if (!mStepQueued && mStepSentMs >= 0
        && nowMs - mStepSentMs >= mResendTimer.GetTimeoutMs(mStepResends))
    {
        ++mStepResends;
        if (AppendCommand(mStep, COMMAND_STEP))
        {
            mStepQueued = true;
        }
        // The first resend is logged at once, the rest as counts in the upgrade's end lines.
        if (mStepResends == 1)
        {
            Log(unit + ": no answer to \"" + WordOf(mStep) + "\", sent again");
        }
    }
}

void CVind::RebaseUpgradeTimes(std::int64_t nowMs)
{
    // Stamps ahead of now are pulled back to now; -1 for never is below any current time and
    // stays. Were a step sent at 5000 and the source stepped back to 3000, it becomes 3000.
    for (std::int64_t* stamp : {&mStepSentMs, &mStepQueuedMs, &mRebootSentMs, &mRebootQueuedMs})
    {
        if (*stamp > nowMs)
        {
            *stamp = nowMs;
        }
    }
}

void CVind::NoteAnswer(std::int64_t nowMs)
{
    RebaseUpgradeTimes(nowMs);
    // Answers within kRebootMinMs of "fupgr" may come from before the reboot, so only a later one
    // ends the rebooting state.
    if (mUpgradeState == UPGRADE_REBOOTING && mRebootSentMs >= 0 && nowMs - mRebootSentMs >= kRebootMinMs)
    {
        Log("Firmware upgrade of unit " + mAddress.ToStringWithPort() + ": the unit answers again");
        SetUpgradeState(UPGRADE_IDLE);
    }
}

void CVind::ParseUploadReply(const std::string& word, const std::string& value)
{
    CLock lock(mLock);
    if (word == "fprep")
    {
        // Only after the operator asked: an unsolicited reply starts nothing.
        if (mUpgradeState == UPGRADE_IDLE && mUpgradeRequested)
        {
            mUpgradeRequested = false;
            SetUpgradeState(UPGRADE_PREPARING);
        }
        if (mUpgradeState != UPGRADE_PREPARING)
        {
            return;
        }
        StepAnswered();
        // A negative share is refused like an unreadable one (more than all of it is capped).
        float progress = 0.0f;
        if (ReadFloat(value, progress) && progress >= 0.0f)
        {
            SetProgress(progress);
        }
    }
    else if (word == "fupld")
    {
        if (mUpgradeState != UPGRADE_UPLOADING)
        {
            return;
        }
        std::int32_t index = 0;
        // Only the answer for the chunk just sent moves on; a repeated answer to an earlier chunk,
        // as resends can cause, fails this test and only refreshes the progress.
        if (ReadInteger(value, index) && static_cast<std::uint32_t>(index) == mChunkIndex && mStepPending)
        {
            StepAnswered();
            ++mChunkIndex;
            CByteBuffer chunk("fupld");
            switch (ReadFirmwareChunk(mChunkIndex, chunk))
            {
            case CHUNK_DATA:
                SendStep(chunk);
                break;
            case CHUNK_END:
            {
                SetUpgradeState(UPGRADE_VERIFYING);
                CByteBuffer verify("fveri");
                AppendChecksum(verify);
                SendStep(verify);
                break;
            }
            case CHUNK_FAILED:
                FailUpgrade(mFirmwareError);
                return;
            }
        }
        // The index is already the next chunk here: with 1000-byte chunks and 2500 bytes, the
        // answer to chunk 1 gives 2000 / 2500 = 0.8.
        if (mFileSize > 0)
        {
            const std::uint32_t sent = mChunkIndex * kChunkBytes;
            SetProgress(static_cast<float>(static_cast<double>(sent) / static_cast<double>(mFileSize)));
        }
    }
    else if (word == "fveri")
    {
        // A verdict counts only while one is awaited: an unsolicited one never starts the upgrade.
        if (mUpgradeState != UPGRADE_VERIFYING)
        {
            return;
        }
        StepAnswered();
        const std::string unit = "Firmware upgrade of unit " + mAddress.ToStringWithPort();
        // A non-empty verdict is taken as acceptance and an empty one as refusal of the sum.
        if (!value.empty())
        {
            // Until SendNextCommand sends "fupgr", DriveUpgrade times the reboot from this queued
            // time.
            mRebootQueuedMs = Now();
            mRebootSentMs = -1;
            AppendCommand(CByteBuffer("fupgr"), COMMAND_REBOOT);
            SetUpgradeState(UPGRADE_REBOOTING);
            Log(unit + " done: the unit accepted \"" + mFirmwarePath + "\" and was told to upgrade");
        }
        else
        {
            SetUpgradeState(UPGRADE_BAD_CHECKSUM);
            Log(unit + " failed: the unit refused the byte sum of \"" + mFirmwarePath + "\"");
        }
    }
}
