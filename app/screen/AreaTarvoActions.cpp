// The main screen's operator actions: a pressed button's table entry, a property row's editor, and what a closing dialog sends to which units.
#include "app/screen/AreaTarvo.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/proxy/Proxy.h"
#include "app/proxy/PrxVind.h"
#include "app/proxy/PrxVindManager.h"
#include "app/screen/DialogFirmware.h"
#include "app/screen/UnitConfirmation.h"
#include "gui/DialogMessage.h"
#include "gui/DialogString.h"
#include "gui/Grid.h"
#include "gui/ViewButton.h"
#include "shared/foundation/Util.h"

using UnitCommands::SendToUnits;

void CAreaTarvo::OnButton(CAreaButton* button)
{
    const auto pressed = std::find(std::begin(mButtons), std::end(mButtons), button);
    if (pressed == std::end(mButtons))
        return;
    const TScreenButtonEntry& entry = ScreenButtons::Entry(TScreenButton(pressed - std::begin(mButtons)));
    // The selection is read again for every unit, in its own order.
    const std::vector<CPrxVind*> every = mSelection->GetItems();
    CPrxVind* first = GetFirstSelected();
    mDialogUnitName = first != nullptr ? UnitCommands::UnitName(*first) : std::string();

    switch (entry.action)
    {
    case ACTION_SEND:
    {
        bool leftOut = false;
        const std::vector<CPrxVind*> units = ScreenButtons::Reached(entry, every, leftOut);
        SendToUnits(units, entry.command, leftOut);
        break;
    }
    case ACTION_EDIT_PROPERTY:
    {
        const TPropertyRowEntry* row = EditableRow();
        if (first != nullptr && row != nullptr)
            EditProperty(*row, *first);
        break;
    }
    case ACTION_CHOOSE_FIRMWARE:
        mFirmwareDialog = new CDialogFirmware(this, mProxy, "Select Firmware");
        OpenDialog(mFirmwareDialog, false);
        break;
    case ACTION_CONFIRM:
    {
        if (first == nullptr)
            break;
        if (entry.ask == nullptr)
        {
            OpenConfirmation(entry, *first, std::string());
            break;
        }
        // The confirmation opens once the engine answered; a mirror without its unit's identity asks nothing.
        SendToUnits({first}, entry.ask);
        if (first->HasIdentity())
            mAsked = {&entry, first, first->GetIdentity(), mDialogUnitName, false, std::string(), 0.0f};
        break;
    }
    }
}

void CAreaTarvo::OpenConfirmation(const TScreenButtonEntry& button, CPrxVind& unit, const std::string& answer)
{
    std::string refusal;
    CUnitConfirmation* dialog = button.confirm(this, unit, answer, refusal);
    if (dialog == nullptr)
    {
        PlayRefused();
        ShowFailure(refusal);
        return;
    }
    mDialogUnitName = UnitCommands::UnitName(unit);
    mConfirmation = {&button, dialog};
    OpenDialog(dialog, false);
}

void CAreaTarvo::ReceiveBackupSummary(const CPrxVind& unit, const std::string& summary)
{
    if (mAsked.button == nullptr || !unit.HasIdentity() || unit.GetIdentity() != mAsked.identity)
        return;
    mAsked.answered = true;
    mAsked.answer = summary;
}

void CAreaTarvo::ShowAnsweredConfirmation()
{
    if (GetDialog() != nullptr || !mAsked.answered)
        return;
    const TAsked asked = mAsked;
    mAsked = TAsked();
    // The unit wherever it stands now; one that left is named and nothing is asked.
    CPrxVind* unit = mPrxVindManager != nullptr ? mPrxVindManager->FindByIdentity(asked.identity) : nullptr;
    if (unit == nullptr)
    {
        PlayRefused();
        ShowFailure("Nothing sent: " + asked.unitName + " has left the list");
        return;
    }
    OpenConfirmation(*asked.button, *unit, asked.answer);
}

void CAreaTarvo::EditProperty(const TPropertyRowEntry& row, CPrxVind& first)
{
    const TPropertyEditor& editor = *row.editor;
    if (editor.open == nullptr)
    {
        const TEditResult nothing;
        SendToUnits(UnitCommands::Reached(mSelection->GetItems(), editor.reach),
            [&editor, &nothing](CPrxVind& unit) { editor.send(unit, nothing); });
        return;
    }
    mEdit = {&row, editor.open(this, first)};
    RefreshEdit();
    OpenDialog(mEdit.dialog, false);
}

void CAreaTarvo::RefreshEdit()
{
    CPrxVind* first = GetFirstSelected();
    if (mEdit.dialog == nullptr || mEdit.row->editor->refresh == nullptr || first == nullptr)
        return;
    std::vector<CPrxVind*> listed;
    for (uint32_t i = 0; mPrxVindManager != nullptr && i < mPrxVindManager->GetCount(); ++i)
        listed.push_back(mPrxVindManager->GetPrxVind(i));
    mEdit.row->editor->refresh(mEdit.dialog, *first, listed);
}

void CAreaTarvo::FinishEdit(CArea* dialog, bool ok)
{
    const TPropertyEditor& editor = *mEdit.row->editor;
    // Checked against the values as they stand now, of the unit the row reaches now.
    if (ok)
        RefreshEdit();
    mEdit = TEdit();
    if (!ok)
        return;
    TEditResult result;
    if (!editor.parse(dialog, result))
    {
        // The values changed after OK was pressed: the text is no longer what the unit may take.
        PlayRefused();
        const CDialogString* text = dynamic_cast<CDialogString*>(dialog);
        const CPrxVind* first = GetFirstSelected();
        if (text != nullptr && first != nullptr)
            ShowFailure("Nothing sent: " + text->CheckText(text->GetText()) + "\n" + UnitCommands::UnitName(*first));
        return;
    }
    // Receivers are read from the selection now, not when the dialog opened.
    SendToUnits(UnitCommands::Reached(mSelection->GetItems(), editor.reach),
        [&editor, &result](CPrxVind& unit) { editor.send(unit, result); });
}

bool CAreaTarvo::FinishConfirmation(CArea* dialog, bool ok)
{
    const TScreenButtonEntry& button = *mConfirmation.button;
    mConfirmation = TConfirmation();
    if (!ok)
        return true;
    // Exactly the unit the confirmation named, wherever it stands now.
    const CUnitConfirmation* confirmation = static_cast<CUnitConfirmation*>(dialog);
    CPrxVind* target = UnitCommands::FindSelected(mSelection->GetItems(), confirmation->GetUnitIdentity());
    if (target == nullptr)
    {
        PlayRefused();
        return false;
    }
    // A unit that cannot take it is left out, and the operator hears the refusal.
    bool leftOut = false;
    const std::string& confirmed = confirmation->GetConfirmed();
    SendToUnits(ScreenButtons::Reached(button, {target}, leftOut),
        [&button, &confirmed](CPrxVind& unit) { button.confirmed(unit, confirmed); }, leftOut);
    return true;
}

void CAreaTarvo::ShowMessage(const std::string& text, bool success)
{
    // The engine's refusal of the question waiting for a unit ("Restore refused: why", then the
    // unit's name) is its answer: none other comes.
    if (!success && mAsked.button != nullptr && !mAsked.answered)
    {
        const std::string refused = std::string(mAsked.button->caption) + " refused: ";
        const std::vector<std::string> lines = Util::SplitLines(text);
        if (lines.size() >= 2 && lines[0].compare(0, refused.size(), refused) == 0 && lines[1] == mAsked.unitName)
            mAsked = TAsked();
    }
    const bool waiting = std::any_of(mWaitingMessages.begin(), mWaitingMessages.end(),
        [&text](const TWaitingMessage& message) { return message.text == text; });
    if (!text.empty() && !waiting && mWaitingMessages.size() < kMaxWaitingMessages)
        mWaitingMessages.push_back({text, success});
}

const char* CAreaTarvo::MessageCaption(const std::string& sentence, bool success)
{
    if (success)
        return "Done";
    // What the sentence says before its colon ends with the kind of its outcome.
    const std::string what = sentence.substr(0, sentence.find(':'));
    const struct
    {
        const char* ending;
        const char* caption;
    } kinds[] = {
        {" failed", "Failed"}, {" refused", "Refused"}, {" incomplete", "Incomplete"}, {"Nothing sent", "Not Sent"}};
    for (const auto& kind : kinds)
    {
        const std::string ending = kind.ending;
        if (what.size() >= ending.size() && what.compare(what.size() - ending.size(), ending.size(), ending) == 0)
            return kind.caption;
    }
    return "Failure";
}

void CAreaTarvo::ShowWaitingMessage()
{
    if (GetDialog() != nullptr || mWaitingMessages.empty())
        return;
    const TWaitingMessage message = mWaitingMessages.front();
    mWaitingMessages.pop_front();
    // The sentence is shown whole; each detail after it on its own line, a long one (a path)
    // shortened in its middle, the file name kept.
    const std::vector<std::string> lines = Util::SplitLines(message.text);
    const std::string sentence = lines.empty() ? std::string() : lines[0];
    std::string details;
    for (std::size_t i = 1; i < lines.size(); ++i)
    {
        if (!lines[i].empty())
            details += (details.empty() ? "" : "\n") + Util::CutMiddleOfPath(lines[i], kShownDetailBytes);
    }
    CDialogMessage* dialog = new CDialogMessage(this);
    dialog->SetCaption(MessageCaption(sentence, message.success), true);
    dialog->SetMessage(sentence, false);
    dialog->SetLinkText(details, false);
    if (!message.success)
        dialog->SetForeground(CPropertiesModel::kOrange);
    mMessageDialog = dialog;
    OpenDialog(dialog, false);
}

void CAreaTarvo::OnDialogClose(CArea* dialog, TDialogResult result)
{
    const bool ok = result == DIALOG_OK && dialog != nullptr;
    // The unit a dialog was for has left: nothing is sent, and the operator is told.
    std::string leftUnit = ok && mSelection->GetItems().empty() ? mDialogUnitName : std::string();

    if (dialog != nullptr && dialog == mEdit.dialog)
        FinishEdit(dialog, ok);
    if (dialog != nullptr && dialog == mConfirmation.dialog)
    {
        const std::string named = static_cast<CUnitConfirmation*>(dialog)->GetUnitName();
        if (!FinishConfirmation(dialog, ok))
            leftUnit = named;
    }
    if (dialog != nullptr && dialog == mFirmwareDialog)
    {
        mFirmwareDialog = nullptr;
        if (ok)
        {
            const std::string path = static_cast<CDialogFirmware*>(dialog)->GetSelectedName();
            SendToUnits(mSelection->GetItems(), [&path](CPrxVind& unit) { unit.UpgradeFirmware(path); });
        }
    }
    if (dialog != nullptr && dialog == mQuitDialog)
        FinishQuitConfirmation(ok);
    if (dialog != nullptr && dialog == mMessageDialog)
    {
        mMessageDialog = nullptr;
        leftUnit.clear();
    }
    if (!leftUnit.empty())
        ShowFailure("Nothing sent: " + leftUnit + " has left the list");
    UpdateButtons();
}
