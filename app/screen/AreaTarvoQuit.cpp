// The main screen's quit path: closing the window while a unit's backup or restore runs asks first.
#include "app/screen/AreaTarvo.h"

#include <cctype>
#include <string>
#include <vector>

#include "app/proxy/PrxVind.h"
#include "app/proxy/PrxVindManager.h"
#include "app/screen/UnitCommands.h"
#include "gui/DialogMessage.h"
#include "gui/Screen.h"
#include "platform/QuitSignals.h"
#include "shared/foundation/Logger.h"
#include "shared/foundation/Util.h"

namespace
{
const char* const kLogSender = "AreaTarvo";
// The units' names line: names come from outside, so a long list is shortened, with a mark.
constexpr std::size_t kMaxNamesBytes = 200;

void Log(const std::string& text)
{
    if (gLogger != nullptr)
        gLogger->Log(kLogSender, text, 1);
}

// What quitting now would stop: the units that restore (or check a restore) and those that back up.
struct TWork
{
    std::vector<std::string> restoring;
    std::vector<std::string> backingUp;
    bool Any() const { return !restoring.empty() || !backingUp.empty(); }
};

TWork WorkOf(const CPrxVindManager* units)
{
    TWork work;
    for (std::uint32_t i = 0; units != nullptr && i < units->GetCount(); ++i)
    {
        const CPrxVind* unit = units->GetPrxVind(i);
        if (unit == nullptr || unit->GetServiceWork() == SERVICE_IDLE)
            continue;
        (unit->GetServiceWork() == SERVICE_BACKUP ? work.backingUp : work.restoring)
            .push_back(UnitCommands::UnitName(*unit));
    }
    return work;
}

std::string Joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

// The sentence: what a stopped restore and a stopped backup leave.
std::string QuitSentence(const TWork& work)
{
    if (work.backingUp.empty())
        return "Quit now? A running restore stops and leaves its unit's lists cleared or partial";
    if (work.restoring.empty())
        return "Quit now? A running backup stops and writes no backup file";
    return "Quit now? A running restore leaves its unit's lists cleared or partial; a backup writes no file";
}

// The line after it: which unit does what.
std::string QuitNames(const TWork& work)
{
    std::string text;
    if (!work.restoring.empty())
        text = "Restoring: " + Joined(work.restoring);
    if (!work.backingUp.empty())
        text += (text.empty() ? "" : "; ") + std::string("backing up: ") + Joined(work.backingUp);
    if (!text.empty())
        text[0] = char(std::toupper(static_cast<unsigned char>(text[0])));
    return Util::CutEnd(text, kMaxNamesBytes);
}
}  // namespace

bool CAreaTarvo::OnQuitEvent()
{
    if (GetQuitSignal() != 0 || mQuitConfirmed || !WorkOf(mPrxVindManager).Any())
        return true;
    // Asked once; another close while the question waits or shows changes nothing.
    if (mQuitDialog == nullptr && !mQuitAsked)
        Log("Window closed while units are at work: asking first");
    mQuitAsked = mQuitDialog == nullptr;
    ShowQuitConfirmation();
    return false;
}

void CAreaTarvo::ShowQuitConfirmation()
{
    if (!mQuitAsked || GetDialog() != nullptr)
        return;
    mQuitAsked = false;
    const TWork work = WorkOf(mPrxVindManager);
    if (!work.Any())
    {
        // The work ended while the question waited: the close goes ahead.
        PushQuitEvent();
        return;
    }
    CDialogMessage* dialog = new CDialogMessage(this);
    dialog->SetCaption("Quit?", false);
    dialog->SetMessage(QuitSentence(work), false);
    dialog->SetLinkText(QuitNames(work), false);
    dialog->ShowCancel(true);
    dialog->SetForeground(CPropertiesModel::kOrange);
    mQuitDialog = dialog;
    OpenDialog(dialog, false);
}

void CAreaTarvo::FinishQuitConfirmation(bool ok)
{
    mQuitDialog = nullptr;
    if (!ok)
    {
        Log("Quit cancelled");
        return;
    }
    Log("Quit confirmed while units are at work");
    mQuitConfirmed = true;
    // Saved before the quit path runs: a quit that hangs and is then killed keeps the log.
    if (gLogger != nullptr)
        gLogger->Save();
    PushQuitEvent();
}
