// A unit's backup and restore: the whole read, the restore's work, their progress and outcome.
#include "engine/Vind.h"

#include <algorithm>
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
        ReportFailure("Backup failed: there is no data folder\n" + GetDisplayName());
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
    BeginServiceWatch();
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
    mRead.End();
    DropDownloadQueries();
    mServiceRead.End();
    mListsAwaitingSource.clear();
    mOwnAnswerMs = Now();
    CRestoreWork::CLink link;
    link.send = [this](const std::string& text, bool query) {
        return AppendCommand(CByteBuffer(text), query ? COMMAND_CONFIRM : COMMAND_RESTORE);
    };
    link.queued = [this]() { return mCommands.size(); };
    link.beginRead = [this](const std::vector<std::string>& queries) { BeginServiceRead(queries); };
    link.image = [this]() { return CUnitImage::FromUnit(*this); };
    mRestore.reset(new CRestoreWork(std::move(commands), mDue, link));
    BeginServiceWatch();
    SetServiceWork(SERVICE_RESTORE, 0.0f);
    DriveService(Now());
    return true;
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

std::size_t CVind::GetRestoreCommandCount() const
{
    CLock lock(mLock);
    return mRestore ? mRestore->GetCommandCount() : 0;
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

void CVind::BeginServiceWatch()
{
    mEarlierReadAnswers = 0;
    mEarlierReadQueries = 0;
    mWatch.Begin(Now(), CountServiceSteps(), CountServiceItems());
}

std::size_t CVind::CountServiceSteps() const
{
    return mEarlierReadAnswers + mRead.GetAnswered() + (mRestore ? mRestore->GetConfirmed() : 0);
}

std::size_t CVind::CountServiceItems() const
{
    return mEarlierReadQueries + mRead.GetKnown() + (mRestore ? mRestore->GetHanded() : 0);
}

void CVind::WatchServiceAnswers(std::int64_t nowMs)
{
    // Silence is judged by the answers to the work's own questions alone: a unit that answers
    // its polls but not the backup's questions is silent for the backup. It only paces the asks.
    const bool reading = mServiceRead.IsActive();
    const std::size_t answers = (reading ? mRead.GetAnswered() : 0) + (mRestore ? mRestore->GetOwnAnswers() : 0);
    const bool awaiting = (reading && mRead.IsAwaitingAnswer()) || (mRestore && mRestore->IsAwaitingAnswer());
    if (answers != mServiceAnswers || !awaiting || nowMs < mOwnAnswerMs)
    {
        mServiceAnswers = answers;
        mOwnAnswerMs = nowMs;
    }
    // The end is judged by progress alone: answers that read or confirm nothing new do not hold
    // the work open.
    const CProgressWatch::TVerdict verdict = mWatch.Watch(nowMs, CountServiceSteps(), CountServiceItems());
    if (verdict == CProgressWatch::WATCH_GOING)
    {
        return;
    }
    const std::string awaited = reading ? mRead.DescribeAwaited() : std::string();
    const std::string stall = CProgressWatch::DescribeMs(mWatch.GetStallMs());
    const std::string limit = CProgressWatch::DescribeMs(mWatch.GetLimitMs());
    if (mRestore && verdict == CProgressWatch::WATCH_STALLED)
    {
        mRestore->Stalled(stall, awaited);
    }
    else if (mRestore)
    {
        mRestore->TimedOut(limit);
    }
    // A backup whose read has ended is the engine thread's to write, whatever the time.
    else if (reading && mRead.IsRunning() && verdict == CProgressWatch::WATCH_STALLED)
    {
        mRead.Abandon("for " + stall
                      + (awaited.empty() ? " the unit answered none of the backup's questions"
                                         : " the unit did not answer " + awaited));
    }
    else if (reading && mRead.IsRunning())
    {
        mRead.Abandon("the backup did not end within " + limit + ", all that a backup of its size may take");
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

void CVind::BeginServiceRead(const std::vector<std::string>& queries, bool again)
{
    // The work's progress counts the reads before this one too.
    mEarlierReadAnswers += mRead.GetAnswered();
    mEarlierReadQueries += mRead.GetKnown();
    mRead.Begin(kWholeReadTries);
    mReadStartProgress = mServiceProgress;
    mListsAwaitingSource.clear();
    if (queries.empty())
    {
        mServiceRead.BeginUnit(again);
        for (const char* query : kPollList)
        {
            mRead.Add(query);
        }
        mRead.Add(kActionListCountQuery);
    }
    else
    {
        mServiceRead.BeginQueries();
        for (const std::string& query : queries)
        {
            mRead.Add(query);
        }
    }
    PumpDownload(Now());
}

bool CVind::ServiceReadEnded()
{
    if (!mRead.IsWhole())
    {
        return true;
    }
    switch (mServiceRead.EveryQueryAnswered())
    {
    case CServiceRead::STEP_RECHECK:
        // The counts are read again after every other answer: a unit that changed meanwhile
        // shows it here.
        mRead.Add(kActionListCountQuery);
        for (std::size_t l = 0; l < mActionLists.size(); ++l)
        {
            const std::string list = std::to_string(l);
            mRead.Add("galco" + list);
            for (unsigned a = 0; a < mActionLists[l]->GetActionCount(); ++a)
            {
                mRead.Add("gacco" + list + " " + std::to_string(a));
            }
        }
        PumpDownload(Now());
        return !mRead.IsRunning();
    case CServiceRead::STEP_READ_AGAIN:
        Log("Unit " + mAddress.ToStringWithPort() + ": its lists changed while they were read; they are read again");
        BeginServiceRead(std::vector<std::string>(), true);
        return false;
    case CServiceRead::STEP_GIVE_UP:
        mRead.Refuse(kListsKeptChanging);
        return true;
    case CServiceRead::STEP_END:
        break;
    }
    return true;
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
    if (mRestore->GetPhase() == CRestoreWork::PHASE_CHECK && mServiceRead.IsActive() && !mRead.IsRunning()
        && ServiceReadEnded())
    {
        mServiceRead.End();
        mRestore->ReadEnded(mRead.IsWhole(), mRead.DescribeGap());
        mRestore->Pump(nowMs, [this](unsigned tries) { return ServiceAnswerMs(tries); }, IsUnitSilent(nowMs));
    }
    // Sending lasts until the last restore command has left the queue.
    const std::size_t queued = mRestore->GetPhase() != CRestoreWork::PHASE_DONE ? CountQueuedRestore() : 0;
    const float total = static_cast<float>(mRestore->GetCommandCount() > 0 ? mRestore->GetCommandCount() : 1);
    const float sent = static_cast<float>(mRestore->GetCommandCount() - mRestore->GetUnhanded() - queued) / total;
    // One scale from the first command to the outcome, never shown lower than before: sending
    // fills the first share; each read of the check fills most of what is left from where it
    // began, so that mends, reads again and a new start from the clearing only hold it.
    const float shown = mServiceProgress;
    switch (mRestore->GetPhase())
    {
    case CRestoreWork::PHASE_SEND:
        SetServiceWork(SERVICE_RESTORE, std::max(shown, sent * kRestoreSendShare));
        return;
    case CRestoreWork::PHASE_CHECK:
        if (queued > 0 || !mServiceRead.IsActive())
        {
            SetServiceWork(SERVICE_RESTORE, std::max(shown, sent * kRestoreSendShare));
            return;
        }
        SetServiceWork(SERVICE_CHECK,
                       std::max(shown, mReadStartProgress + (1.0f - mReadStartProgress) * kRestoreReadShare
                                                                * mRead.GetProgress()));
        return;
    case CRestoreWork::PHASE_DONE:
        break;
    }
    const bool complete = mRestore->IsComplete();
    const std::string outcome = mRestore->GetOutcome();
    mRestore.reset();
    mRead.End();
    mServiceRead.End();
    SetServiceWork(SERVICE_IDLE, 0.0f);
    const std::string text = outcome + "\n" + GetDisplayName();
    if (complete)
    {
        ReportSuccess("Restore complete: " + text);
    }
    else
    {
        ReportFailure("Restore incomplete: " + text);
    }
}

bool CVind::EndBackupRead(CBackupEnd& end)
{
    if (mServiceWork != SERVICE_BACKUP || mRead.IsRunning() || !ServiceReadEnded())
    {
        return false;
    }
    end.whole = mRead.IsWhole();
    end.reason = mRead.DescribeGap();
    // The unit is named; a read refused for the file's sake names the file too.
    end.forFile = !mRead.GetRefusal().empty() && mRead.GetRefusal() != kListsKeptChanging;
    if (end.whole)
    {
        const CUnitImage image = CUnitImage::FromUnit(*this);
        end.lists = image.lists.size();
        end.actions = image.CountActions();
        end.tasks = image.CountTasks();
    }
    mRead.End();
    mServiceRead.End();
    SetServiceWork(SERVICE_IDLE, 0.0f);
    return true;
}

void CVind::FinishBackup(const CBackupEnd& end)
{
    const std::string path = CBackup::FilePath().generic_string();
    if (!end.whole)
    {
        ReportFailure("Backup failed: " + end.reason + ". " + CBackup::DescribeFileLeft() + "\n" + GetDisplayName()
                      + (end.forFile ? "\n" + path : ""));
        return;
    }
    // The read is whole: the values held now are the unit's (the transport thread only
    // refreshes them).
    CBackup backup;
    if (!backup.Save(*this))
    {
        return;
    }
    ReportSuccess("Backup written: " + Util::CountOf(end.lists, "list", "lists") + ", "
                            + Util::CountOf(end.actions, "action", "actions") + ", "
                            + Util::CountOf(end.tasks, "task", "tasks") + "\n" + GetDisplayName() + "\n" + path);
}

void CVind::EndServiceWork(bool programEnds)
{
    // Looked at before the lock is taken: it asks the file system.
    const std::string fileLeft = CBackup::DescribeFileLeft();
    CLock lock(mLock);
    const std::string why = programEnds ? "the program ended" : "the unit left the list";
    if (mRestore)
    {
        const bool checking = mRestore->GetPhase() != CRestoreWork::PHASE_SEND && CountQueuedRestore() == 0;
        const std::size_t unsent = mRestore->GetUnhanded() + CountQueuedRestore();
        // The queue goes with the unit: what is still in it never reaches the unit.
        const std::string held = mRestore->DescribeHeld(CountQueuedRestore() == 0);
        if (programEnds)
        {
            Log("Restore of unit " + mAddress.ToStringWithPort() + " cut short: "
                + (checking ? std::string("it was not checked whole") : std::to_string(unsent) + " commands were not sent")
                + ", " + why + ". " + held);
        }
        else
        {
            // Its lists were cleared and only partly sent again or not checked: the operator must know.
            ReportFailure(std::string("Restore failed: the unit left the list before ")
                          + (checking ? "it was checked" : "all was sent") + ". " + held + "\n" + GetDisplayName());
        }
        mRestore.reset();
    }
    else if (mServiceWork == SERVICE_BACKUP)
    {
        if (programEnds)
        {
            Log("Backup of unit " + mAddress.ToStringWithPort() + " cut short: " + why);
        }
        else
        {
            ReportFailure("Backup failed: the unit left the list before it was read whole. " + fileLeft + "\n"
                          + GetDisplayName());
        }
    }
    mServiceWork = SERVICE_IDLE;
    mServiceProgress = 0.0f;
    mRead.End();
    mServiceRead.End();
}
