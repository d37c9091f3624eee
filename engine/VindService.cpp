// A unit's backup and restore: the whole read, the restore's work, their progress and outcome.
#include "engine/Vind.h"

#include <cmath>
#include <iterator>

#include "engine/Action.h"
#include "engine/ActionList.h"
#include "engine/Backup.h"
#include "engine/RestoreWork.h"
#include "engine/UnitImage.h"
#include "shared/foundation/Lock.h"
#include "shared/foundation/Util.h"

void CVind::StartBackup()
{
    if (CBackup::FilePath().empty())
    {
        Log("Backup of unit " + mAddress.ToString() + " not made: there is no data folder");
        ReportFailure("Backup failed: there is no data folder\n");
        return;
    }
    CLock lock(mLock);
    if (mServiceWork != SERVICE_IDLE)
    {
        ReportFailure("Backup refused: a backup or restore of the unit is still running\n" + GetDisplayName());
        return;
    }
    // Counted from the press: a unit quiet since its last poll is not silent yet.
    mOwnAnswerMs = Now();
    // The periodic download's queries still queued go; the answers still due to those that went
    // out are left to them (the read begun keeps them apart).
    DropDownloadQueries();
    SetServiceWork(SERVICE_BACKUP, 0.0f);
    BeginServiceRead(std::vector<std::string>());
}

bool CVind::StartRestore(std::vector<std::string> commands, std::string& busy)
{
    CLock lock(mLock);
    if (mServiceWork != SERVICE_IDLE)
    {
        busy = mServiceWork == SERVICE_BACKUP  ? "a backup of the unit is still reading it"
               : mServiceWork == SERVICE_CHECK ? "the previous restore is still being checked"
                                               : "the previous restore is still being sent";
        return false;
    }
    // The periodic download stops: it would read lists half rebuilt. Its queries still queued go;
    // the answers still due to those that went out are not the restore's.
    const std::vector<std::pair<std::string, std::int64_t>> due = mRead.End();
    DropDownloadQueries();
    mReadWhole = false;
    mListsAwaitingSource.clear();
    mOwnAnswerMs = Now();
    CRestoreWork::CLink link;
    link.send = [this](const std::string& text, bool query) {
        return AppendCommand(CByteBuffer(text), query ? COMMAND_CONFIRM : COMMAND_RESTORE);
    };
    link.queued = [this]() { return mCommands.size(); };
    link.beginRead = [this](const std::vector<std::string>& queries) {
        BeginServiceRead(queries);
        // Answers still due to read-backs no longer awaited are not the read's.
        if (mRestore)
        {
            for (const auto& answer : mRestore->TakeDueAnswers())
            {
                mRead.Disown(answer.first, answer.second);
            }
        }
    };
    link.image = [this]() { return CUnitImage::FromUnit(*this); };
    mRestore.reset(new CRestoreWork(std::move(commands), link));
    for (const auto& answer : due)
    {
        mRestore->Disown(answer.first, answer.second);
    }
    SetServiceWork(SERVICE_RESTORE, 0.0f);
    DriveService(Now());
    return true;
}

bool CVind::IsRestoreRunning() const
{
    CLock lock(mLock);
    return mRestore != nullptr;
}

TServiceWork CVind::GetServiceWork() const
{
    CLock lock(mLock);
    return mServiceWork;
}

float CVind::GetServiceProgress() const
{
    CLock lock(mLock);
    return mServiceProgress;
}

void CVind::SetServiceWork(TServiceWork work, float progress)
{
    progress = progress < 0.0f ? 0.0f : progress > 1.0f ? 1.0f : progress;
    if (work != mServiceWork)
    {
        mServiceWork = work;
        mServiceProgress = progress;
        mNotifiedPercent = static_cast<int>(std::floor(progress * 100.0f));
        Notify(NOTIFY_SERVICE_WORK);
        return;
    }
    // A read learns its size as it goes: when it finds more to read, its share falls back. Held
    // at its highest instead, it would stand at the share of the first few answers until the
    // rest caught up.
    mServiceProgress = progress;
    const int percent = static_cast<int>(std::floor(mServiceProgress * 100.0f));
    if (percent != mNotifiedPercent)
    {
        mNotifiedPercent = percent;
        Notify(NOTIFY_SERVICE_WORK);
    }
}

std::int64_t CVind::ServiceAnswerMs(unsigned tries) const
{
    return mServiceTimer.GetTimeoutMs(tries > 0 ? tries - 1 : 0);
}

bool CVind::IsUnitSilent(std::int64_t nowMs) const
{
    return nowMs >= mOwnAnswerMs && nowMs - mOwnAnswerMs > kServiceSilenceMs;
}

void CVind::DropDownloadQueries()
{
    for (auto it = mQueries.begin(); it != mQueries.end();)
    {
        it = it->kind == COMMAND_DOWNLOAD ? mQueries.erase(it) : std::next(it);
    }
}

void CVind::WatchServiceAnswers(std::int64_t nowMs)
{
    // Silence is judged by the answers to the work's own questions alone: a unit that answers
    // its polls but not the backup's questions is silent for the backup. One rule for both works.
    const std::size_t answers = (mReadWhole ? mRead.GetAnswered() : 0) + (mRestore ? mRestore->GetOwnAnswers() : 0);
    const bool awaiting = (mReadWhole && mRead.IsAwaitingAnswer()) || (mRestore && mRestore->IsAwaitingAnswer());
    if (answers != mServiceAnswers || !awaiting || nowMs < mOwnAnswerMs)
    {
        mServiceAnswers = answers;
        mOwnAnswerMs = nowMs;
        return;
    }
    if (nowMs - mOwnAnswerMs <= kServiceGiveUpMs)
    {
        return;
    }
    if (mRestore)
    {
        mRestore->GiveUp("the unit stopped answering the restore's questions");
    }
    else if (mReadWhole)
    {
        mRead.Abandon("the unit stopped answering the backup's questions");
    }
}

std::size_t CVind::CountQueuedRestore() const
{
    std::size_t count = 0;
    for (const CQueued& queued : mCommands)
    {
        count += queued.kind == COMMAND_RESTORE ? 1 : 0;
    }
    return count;
}

void CVind::DriveService(std::int64_t nowMs)
{
    if (mServiceWork != SERVICE_IDLE)
    {
        WatchServiceAnswers(nowMs);
    }
    if (!mRestore)
    {
        if (mServiceWork == SERVICE_BACKUP && mRead.GetKnown() > 0)
        {
            SetServiceWork(SERVICE_BACKUP, mRead.GetProgress());
        }
        return;
    }
    mRestore->Pump(nowMs, [this](unsigned tries) { return ServiceAnswerMs(tries); }, IsUnitSilent(nowMs));
    if (mRestore->GetPhase() == CRestoreWork::PHASE_CHECK && mReadWhole && !mRead.IsRunning())
    {
        mReadWhole = false;
        mRestore->ReadEnded(mRead.IsWhole(), mRead.DescribeGap());
        mRestore->Pump(nowMs, [this](unsigned tries) { return ServiceAnswerMs(tries); }, IsUnitSilent(nowMs));
    }
    // Sending lasts until the last restore command has left the queue.
    const std::size_t queued = mRestore->GetPhase() != CRestoreWork::PHASE_DONE ? CountQueuedRestore() : 0;
    const float total = static_cast<float>(mRestore->GetCommandCount() > 0 ? mRestore->GetCommandCount() : 1);
    const float sent = static_cast<float>(mRestore->GetCommandCount() - mRestore->GetUnhanded() - queued) / total;
    switch (mRestore->GetPhase())
    {
    case CRestoreWork::PHASE_SEND:
        SetServiceWork(SERVICE_RESTORE, sent);
        return;
    case CRestoreWork::PHASE_CHECK:
        if (queued > 0)
        {
            SetServiceWork(SERVICE_RESTORE, sent);
            return;
        }
        SetServiceWork(SERVICE_CHECK, mRead.GetProgress());
        return;
    case CRestoreWork::PHASE_DONE:
        break;
    }
    const bool complete = mRestore->IsComplete();
    const std::string outcome = mRestore->GetOutcome();
    const std::string text = std::string(complete ? "Restore complete: " : "Restore incomplete: ") + outcome + "\n"
                             + GetDisplayName();
    mRestore.reset();
    mRead.End();
    mReadWhole = false;
    SetServiceWork(SERVICE_IDLE, 0.0f);
    Log("Restore of unit " + mAddress.ToString() + (complete ? " complete: " : " not whole: ") + outcome);
    if (complete)
    {
        ReportSuccess(text);
    }
    else
    {
        ReportFailure(text);
    }
}

void CVind::FinishBackup()
{
    bool whole = false;
    bool unanswered = false;
    std::string reason;
    {
        CLock lock(mLock);
        if (mServiceWork != SERVICE_BACKUP || mRead.IsRunning())
        {
            return;
        }
        whole = mRead.IsWhole();
        reason = mRead.DescribeGap();
        // Answers that never came are the unit's: its name is the detail; a refused read, the file's.
        unanswered = mRead.GetRefusal().empty();
        mRead.End();
        mReadWhole = false;
        SetServiceWork(SERVICE_IDLE, 0.0f);
    }
    const std::string path = CBackup::FilePath().generic_string();
    if (!whole)
    {
        Log("Backup of unit " + mAddress.ToString() + " not written, the previous file is kept: " + reason);
        ReportFailure("Backup failed: " + reason + "\n" + (unanswered ? GetDisplayName() : path));
        return;
    }
    // The read is whole: the values held now are the unit's (the transport thread only
    // refreshes them).
    CBackup backup;
    if (!backup.Save(*this))
    {
        return;
    }
    std::size_t lists = 0;
    std::size_t actions = 0;
    std::size_t tasks = 0;
    {
        CLock lock(mLock);
        lists = mActionLists.size();
        for (const std::unique_ptr<CActionList>& list : mActionLists)
        {
            actions += list->GetActionCount();
            for (unsigned a = 0; a < list->GetActionCount(); ++a)
            {
                tasks += list->GetAction(a)->GetTaskCount();
            }
        }
    }
    ReportSuccess("Backup written: " + Util::CountOf(lists, "list", "lists") + ", " + Util::CountOf(actions, "action", "actions") + ", "
                  + Util::CountOf(tasks, "task", "tasks") + "\n" + path);
}

void CVind::EndServiceWork(bool programEnds)
{
    CLock lock(mLock);
    const std::string why = programEnds ? "the program ended" : "the unit left the list";
    if (mRestore)
    {
        const bool checking = mRestore->GetPhase() != CRestoreWork::PHASE_SEND && CountQueuedRestore() == 0;
        const std::size_t unsent = mRestore->GetUnhanded() + CountQueuedRestore();
        Log("Restore of unit " + mAddress.ToStringWithPort() + " cut short: "
            + (checking ? std::string("it was not checked whole") : std::to_string(unsent) + " commands were not sent")
            + ", " + why);
        if (!programEnds)
        {
            // Its lists were cleared and only partly sent again or not checked: the operator must know.
            ReportFailure(std::string("Restore failed: the unit left the list before ")
                          + (checking ? "it was checked" : "all was sent") + "\n" + GetDisplayName());
        }
        mRestore.reset();
    }
    else if (mServiceWork == SERVICE_BACKUP)
    {
        Log("Backup of unit " + mAddress.ToStringWithPort() + " cut short: " + why);
        if (!programEnds)
        {
            ReportFailure("Backup failed: the unit left the list before it was read whole\n" + GetDisplayName());
        }
    }
    mServiceWork = SERVICE_IDLE;
    mServiceProgress = 0.0f;
    mRead.End();
    mReadWhole = false;
}
