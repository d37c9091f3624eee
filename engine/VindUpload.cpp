// A unit's firmware upgrade: the file check, the preparation, the chunk upload, the verification
// and the resending of steps that get no answer.
#include "engine/Vind.h"
#include "engine/ReplyText.h"

#include "shared/foundation/Lock.h"
#include "shared/values/Macro.h"
#include "shared/values/Message.h"

#include <sys/stat.h>

#include <cerrno>

namespace
{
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
    return command.ToString().substr(0, CVind::kWordLength);
}
}

void CVind::RequestUpgrade(const std::string& path)
{
    CLock lock(mLock);
    const std::string unit = "Firmware upgrade of unit " + mAddress.ToStringWithPort();
    if (mUpgradeState == UPGRADE_PREPARING || mUpgradeState == UPGRADE_UPLOADING
        || mUpgradeState == UPGRADE_VERIFYING || mUpgradeState == UPGRADE_REBOOTING)
    {
        Log(unit + " not started with \"" + path + "\": the unit is " + UpgradeStateName(mUpgradeState));
        BeepFailure();
        return;
    }
    std::int64_t size = 0;
    std::string problem;
    if (!CheckFirmwareFile(path, size, problem))
    {
        Log(unit + " not started: \"" + path + "\" " + problem);
        BeepFailure();
        return;
    }
    Log(unit + " started: \"" + path + "\", " + std::to_string(size) + " bytes");
    // After a time-out or a refused byte sum the upgrade starts over.
    SetUpgradeState(UPGRADE_IDLE);
    mFirmwarePath = path;
    mUpgradeRequested = true;
    SendStep(CByteBuffer("fprep"));
}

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
    if (mUpgradeState == value)
    {
        return;
    }
    Log("Firmware upgrade of unit " + mAddress.ToStringWithPort() + ": " + UpgradeStateName(mUpgradeState) + " -> "
        + UpgradeStateName(value));
    mUpgradeState = value;
    Notify(NOTIFY_STATE);
    if (value == UPGRADE_UPLOADING)
    {
        OpenFirmwareFile();
    }
    else
    {
        CloseFirmwareFile();
    }
    SetProgress(0.0f);
}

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

CVind::TChunkRead CVind::ReadFirmwareChunk(std::uint32_t index, CByteBuffer& buffer)
{
    if (mFirmwareFile == nullptr)
    {
        return CHUNK_FAILED;
    }
    std::uint8_t data[kChunkBytes];
    const std::size_t count = std::fread(data, 1, kChunkBytes, mFirmwareFile);
    if (count < kChunkBytes && std::ferror(mFirmwareFile) != 0)
    {
        mFirmwareError = "cannot be read";
        return CHUNK_FAILED;
    }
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

void CVind::AppendChecksum(CByteBuffer& buffer) const
{
    AppendLittleEndian(buffer, mByteSum, 4);
}

void CVind::SendStep(const CByteBuffer& command)
{
    mStep = command;
    mStepPending = true;
    ++mStepSerial;
    AppendCommand(command);
}

void CVind::FailUpgrade(const std::string& cause)
{
    Log("Firmware upgrade of unit " + mAddress.ToStringWithPort() + " failed: \"" + mFirmwarePath + "\" " + cause);
    mUpgradeRequested = false;
    mStepPending = false;
    SetUpgradeState(UPGRADE_IDLE);
    BeepFailure();
}

void CVind::BeepFailure()
{
    CMacro macro;
    macro.Add(CMessage(TModuleId::Engine, TMessageId::ccBeepFailure));
    PostReply(macro);
}

void CVind::StartUpload()
{
    mChunkIndex = 1;
    mByteSum = 0;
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

void CVind::PollUpgrade(std::int64_t nowMs)
{
    StampStep(nowMs);
    switch (mUpgradeState)
    {
    case UPGRADE_IDLE:
        if (mUpgradeRequested && mStepPending)
        {
            CheckStep(nowMs);
        }
        break;
    case UPGRADE_PREPARING:
        if (mStepPending)
        {
            CheckStep(nowMs);
        }
        else if (nowMs - mStepSentMs >= kPrepareAskPeriodMs)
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
        break;
    case UPGRADE_UPLOADING:
    case UPGRADE_VERIFYING:
        if (mStepPending)
        {
            CheckStep(nowMs);
        }
        break;
    default:
        break;
    }
    StampStep(nowMs);
}

void CVind::StampStep(std::int64_t nowMs)
{
    if (mStepStamped != mStepSerial)
    {
        mStepStamped = mStepSerial;
        mStepSentMs = nowMs;
        mStepResends = 0;
    }
}

void CVind::CheckStep(std::int64_t nowMs)
{
    if (nowMs - mStepSentMs < kStepResendMs)
    {
        return;
    }
    const std::string unit = "Firmware upgrade of unit " + mAddress.ToStringWithPort();
    if (mStepResends < kMaxStepResends)
    {
        ++mStepResends;
        mStepSentMs = nowMs;
        Log(unit + ": no answer to \"" + WordOf(mStep) + "\", sent again (" + std::to_string(mStepResends) + " of "
            + std::to_string(kMaxStepResends) + ")");
        AppendCommand(mStep);
        return;
    }
    Log(unit + " failed: no answer to \"" + WordOf(mStep) + "\" after " + std::to_string(kMaxStepResends)
        + " resends");
    mUpgradeRequested = false;
    mStepPending = false;
    SetUpgradeState(UPGRADE_TIMEOUT);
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
        mStepPending = false;
        float progress = 0.0f;
        if (ReadFloat(value, progress))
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
        if (ReadInteger(value, index) && static_cast<std::uint32_t>(index) == mChunkIndex && mStepPending)
        {
            mStepPending = false;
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
        mStepPending = false;
        const std::string unit = "Firmware upgrade of unit " + mAddress.ToStringWithPort();
        if (!value.empty())
        {
            AppendCommand(CByteBuffer("fupgr"));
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
