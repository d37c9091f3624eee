// The image of a unit that a restore builds, and its comparison with a read of the unit.
#include "engine/UnitImage.h"

#include "engine/Action.h"
#include "engine/ActionList.h"
#include "engine/FieldNames.h"
#include "engine/ReplyText.h"
#include "engine/Task.h"
#include "engine/Vind.h"
#include "shared/foundation/Util.h"

// Digits are gathered into a 64-bit number, and the loop stops as soon as it passes 0xFFFFFFFF, so
// it cannot overflow and such a number fails. An empty run of digits fails too. After each number
// one blank is consumed, or the end is accepted. For example, "1 0 Go" with count 2 gives 1 and 0
// with rest "Go", "1 0" gives rest "", "1x" fails, and "1" with count 2 fails at the second index.
bool ReadCommandIndexes(const std::string& argument, unsigned count, std::uint32_t* indexes, std::string& rest)
{
    std::size_t position = 0;
    for (unsigned i = 0; i < count; ++i)
    {
        const std::size_t start = position;
        std::uint64_t number = 0;
        while (position < argument.size() && argument[position] >= '0' && argument[position] <= '9'
               && number <= 0xFFFFFFFFu)
        {
            number = number * 10 + static_cast<unsigned>(argument[position] - '0');
            ++position;
        }
        if (position == start || number > 0xFFFFFFFFu)
        {
            return false;
        }
        indexes[i] = static_cast<std::uint32_t>(number);
        if (position < argument.size())
        {
            if (argument[position] != ' ')
            {
                return false;
            }
            ++position;
        }
    }
    rest = argument.substr(position);
    return true;
}

namespace
{

// Joins the indexes with single blanks and no blank at either end: {1, 0, 2} gives "1 0 2".
std::string Indexes(const std::uint32_t* indexes, unsigned count)
{
    std::string text;
    for (unsigned i = 0; i < count; ++i)
    {
        text += (i > 0 ? " " : "") + std::to_string(indexes[i]);
    }
    return text;
}

// The query that reads what a set word sets: "satfe" is read by "gatfe".
std::string QueryOf(const std::string& word, const std::string& indexes)
{
    // The indexes follow the word directly, as they do in the set command: "satp0" with "1 0 2"
    // gives "gatp01 0 2".
    return "g" + word.substr(1) + indexes;
}

// carried stays at its default of true. FromUnit passes an empty command and query, because a read
// of the unit has no command.
CUnitImage::CField Field(const std::string& value, const std::string& command, const std::string& query)
{
    return CUnitImage::CField{value, command, query};
}

// These are the six action set words that FromUnit also fills. FromCommands passes the count 6 by
// hand. A word added here that FromUnit does not fill finds no held value in CompareFields, so it
// always counts as differing.
const char* const kActionWords[] = {"sacla", "sacty", "saccl", "sactt", "sactv", "sactf"};
const char* const kTaskWords[] = {"satfe", "satfu", "satp0", "satp1"};

bool IsOneOf(const std::string& word, const char* const* words, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
    {
        if (word == words[i])
        {
            return true;
        }
    }
    return false;
}

}

// Used by Compare to spot a difference in total action count before it walks the lists one by one.
std::size_t CUnitImage::CountActions() const
{
    std::size_t count = 0;
    for (const CListImage& list : lists)
    {
        count += list.actions.size();
    }
    return count;
}

std::size_t CUnitImage::CountTasks() const
{
    std::size_t count = 0;
    for (const CListImage& list : lists)
    {
        for (const CActionImage& action : list.actions)
        {
            count += action.tasks.size();
        }
    }
    return count;
}

// The word is the command's first kWordLength characters, or the whole command if it is shorter. A
// 300-byte "sacla0 0 ..." comes back as its first 255 bytes, while a 300-byte "slabl..." comes
// back whole.
std::string CUnitImage::Carried(const std::string& command)
{
    const std::string word = command.substr(0, CVind::kWordLength);
    if (word == "slabl" || word == "samad" || command.size() <= kMaxCommandBytes)
    {
        return command;
    }
    return command.substr(0, kMaxCommandBytes);
}

// Each command's indexes are checked against the image built so far. A command that names a list,
// action or task not yet appended is skipped, so the order of the commands matters. When steps is
// given, it is sized to the commands, so each step lines up with its command at the same index.
CUnitImage CUnitImage::FromCommands(const std::vector<std::string>& commands, std::vector<CStep>* steps)
{
    CUnitImage image;
    if (steps != nullptr)
    {
        steps->assign(commands.size(), CStep());
    }
    for (std::size_t i = 0; i < commands.size(); ++i)
    {
        const std::string& command = commands[i];
        // Too short to hold a word; its step stays the default SHAPE_NONE assigned above.
        if (command.size() < CVind::kWordLength)
        {
            continue;
        }
        const std::string word = command.substr(0, CVind::kWordLength);
        const std::string argument = command.substr(CVind::kWordLength);
        // A command that Carried would cut gets carried false; CompareFields and DescribeUncarried
        // read that flag.
        const bool carried = Carried(command).size() == command.size();
        CStep step;
        std::uint32_t at[3] = {0, 0, 0};
        std::string text;
        if (word == "samcl")
        {
            // Only the lists are cleared; settings given before "samcl" stay in the image.
            image.lists.clear();
            step = CStep{SHAPE_CLEAR, "gamco", 0};
        }
        else if (word == "slabl" || word == "sseme" || word == "ssedu")
        {
            std::string value = argument;
            std::uint32_t number = 0;
            // When the argument reads as a number, it is written back with std::to_string, the
            // same form that FromUnit gives the stored count. Otherwise the text is kept as sent.
            if (word == "sseme" && ReadUnsigned(argument, number))
            {
                value = std::to_string(number);
            }
            // Keyed by word, so a later command for the same setting replaces the earlier one.
            // Settings take no indexes, so "slabl" is read back by "glabl".
            image.settings[word] = CField{value, command, QueryOf(word, ""), carried};
        }
        else if (word == "samad")
        {
            CListImage list;
            list.source = argument;
            // The new list's index is the size before push_back, so the first "samad" builds
            // "salen0 1" and the query "galen0". The step's count is the size after the push.
            const std::string index = std::to_string(image.lists.size());
            // A new list is enabled.
            list.enabled = Field("1", "salen" + index + " 1", QueryOf("salen", index));
            image.lists.push_back(list);
            step = CStep{SHAPE_APPEND, "gamco", static_cast<std::uint32_t>(image.lists.size())};
        }
        else if (word == "salen" && ReadCommandIndexes(argument, 1, at, text) && at[0] < image.lists.size())
        {
            const std::string index = Indexes(at, 1);
            // Any text but "1" counts as disabled: "salen0 1" gives "1", "salen0 2" gives "0". The
            // mend resends the command as the file has it.
            image.lists[at[0]].enabled = CField{text == "1" ? "1" : "0", command, QueryOf(word, index), carried};
        }
        else if (word == "salad" && ReadCommandIndexes(argument, 1, at, text) && at[0] < image.lists.size())
        {
            std::vector<CActionImage>& actions = image.lists[at[0]].actions;
            // The new action has no fields. Only later set words add them, and Compare checks only
            // the fields that were set.
            actions.emplace_back();
            step = CStep{SHAPE_APPEND, "galco" + Indexes(at, 1), static_cast<std::uint32_t>(actions.size())};
        }
        else if ((word == "sacad" || IsOneOf(word, kActionWords, 6)) && ReadCommandIndexes(argument, 2, at, text)
                 && at[0] < image.lists.size() && at[1] < image.lists[at[0]].actions.size())
        {
            // at[0] is the list and at[1] the action. What follows them is the task type for
            // "sacad", or otherwise the field's value.
            CActionImage& action = image.lists[at[0]].actions[at[1]];
            if (word == "sacad")
            {
                CTaskImage task;
                task.type = text;
                task.typeCarried = carried;
                action.tasks.push_back(task);
                // The count query names the list and action: for list 1, action 2 it is "gacco1
                // 2".
                step = CStep{SHAPE_APPEND, "gacco" + Indexes(at, 2), static_cast<std::uint32_t>(action.tasks.size())};
            }
            else
            {
                action.fields[word] = CField{text, command, QueryOf(word, Indexes(at, 2)), carried};
            }
        }
        else if (IsOneOf(word, kTaskWords, 4) && ReadCommandIndexes(argument, 3, at, text) && at[0] < image.lists.size()
                 && at[1] < image.lists[at[0]].actions.size() && at[2] < image.lists[at[0]].actions[at[1]].tasks.size())
        {
            // Task fields need three indexes (list, action, task), each checked against the image
            // so far.
            image.lists[at[0]].actions[at[1]].tasks[at[2]].fields[word] =
                CField{text, command, QueryOf(word, Indexes(at, 3)), carried};
        }
        // Commands that changed no shape, including malformed ones, leave SHAPE_NONE here.
        if (steps != nullptr)
        {
            (*steps)[i] = step;
        }
    }
    return image;
}

namespace
{
// Fields not carried whole, by kind in the order first met, each with where they are.
struct CUncarried
{
    // A vector keeps the kinds in the order first met, so the description lists them that way;
    // count totals the places across all kinds.
    std::vector<std::pair<std::string, std::vector<std::string>>> kinds;
    std::size_t count = 0;

    void Add(const std::string& word, const std::string& place)
    {
        auto kind = kinds.begin();
        while (kind != kinds.end() && kind->first != word)
        {
            ++kind;
        }
        if (kind == kinds.end())
        {
            kinds.emplace_back(word, std::vector<std::string>());
            // The iterator is taken after emplace_back, because the vector may have moved its
            // elements.
            kind = kinds.end() - 1;
        }
        kind->second.push_back(place);
        ++count;
    }
    // TFields is a std::map, so within one place the words are met in key order.
    void AddFields(const CUnitImage::TFields& fields, const std::string& place)
    {
        for (const auto& field : fields)
        {
            if (!field.second.carried)
            {
                Add(field.first, place);
            }
        }
    }
};

// Places named in full per kind; of more, only how many.
const std::size_t kShownPlaces = 4;

// "(list 1, action 2, task 1; list 2, action 2, task 1)"
std::string Places(const std::vector<std::string>& places)
{
    // Six places show the first four, then "; 2 more", with the remainder formatted by
    // Util::GroupThousands.
    std::string text;
    for (std::size_t p = 0; p < places.size() && p < kShownPlaces; ++p)
    {
        text += (p == 0 ? "" : "; ") + places[p];
    }
    if (places.size() > kShownPlaces)
    {
        text += "; " + Util::GroupThousands(places.size() - kShownPlaces) + " more";
    }
    return "(" + text + ")";
}
}

// Walks settings, then each list's enabled flag, each action's fields, and each task's type and
// fields, numbering lists, actions and tasks from 1. A list appended by "samad" is uncarried only
// through a later long "salen".
std::string CUnitImage::DescribeUncarried() const
{
    CUncarried uncarried;
    uncarried.AddFields(settings, "settings");
    for (std::size_t l = 0; l < lists.size(); ++l)
    {
        const std::string list = "list " + std::to_string(l + 1);
        if (!lists[l].enabled.carried)
        {
            uncarried.Add("salen", list);
        }
        for (std::size_t a = 0; a < lists[l].actions.size(); ++a)
        {
            const CActionImage& action = lists[l].actions[a];
            const std::string place = list + ", action " + std::to_string(a + 1);
            uncarried.AddFields(action.fields, place);
            for (std::size_t t = 0; t < action.tasks.size(); ++t)
            {
                const std::string taskPlace = place + ", task " + std::to_string(t + 1);
                if (!action.tasks[t].typeCarried)
                {
                    uncarried.Add("sacad", taskPlace);
                }
                uncarried.AddFields(action.tasks[t].fields, taskPlace);
            }
        }
    }
    if (uncarried.count == 0)
    {
        return std::string();
    }
    // One kind: its places follow the sentence; several: each kind's places follow its name.
    const bool one = uncarried.kinds.size() == 1;
    std::string kinds;
    for (std::size_t k = 0; k < uncarried.kinds.size(); ++k)
    {
        const std::vector<std::string>& places = uncarried.kinds[k].second;
        // The first kind has no separator, the last gets " and ", the others ", ": three kinds
        // read "A, B and C". The verb below follows the total count, so two kinds with one place
        // each still take "are".
        kinds += std::string(k == 0 ? "" : k + 1 == uncarried.kinds.size() ? " and " : ", ")
                 + Util::GroupThousands(places.size()) + " " + FieldName(uncarried.kinds[k].first, places.size() != 1)
                 + (one ? "" : " " + Places(places));
    }
    return kinds + (uncarried.count == 1 ? " is" : " are") + " longer than a command can carry"
           + (one ? " " + Places(uncarried.kinds[0].second) : "");
}

// Every field here has an empty command and query. Compare reads only the held values, so these
// never matter. All known words are filled, including ones a file may not set; Compare iterates
// the wanted image only.
CUnitImage CUnitImage::FromUnit(const CVind& unit)
{
    CUnitImage image;
    image.settings["slabl"] = Field(unit.GetLabel(), "", "");
    image.settings["sseme"] = Field(std::to_string(unit.GetMemories()), "", "");
    image.settings["ssedu"] = Field(unit.GetDuplicate() ? "1" : "0", "", "");
    for (unsigned l = 0; l < unit.GetActionListCount(); ++l)
    {
        const CActionList* list = unit.GetActionList(l);
        CListImage listImage;
        listImage.source = list->GetSource();
        listImage.enabled = Field(list->GetEnabled() ? "1" : "0", "", "");
        for (unsigned a = 0; a < list->GetActionCount(); ++a)
        {
            const CAction* action = list->GetAction(a);
            CActionImage actionImage;
            actionImage.fields["sacla"] = Field(action->GetLabel(), "", "");
            actionImage.fields["sacty"] = Field(action->GetType(), "", "");
            actionImage.fields["saccl"] = Field(action->GetColour().ToString(), "", "");
            actionImage.fields["sactt"] = Field(action->GetTriggerType(), "", "");
            actionImage.fields["sactv"] = Field(action->GetTriggerValue(), "", "");
            actionImage.fields["sactf"] = Field(action->GetTriggerFlank(), "", "");
            for (unsigned t = 0; t < action->GetTaskCount(); ++t)
            {
                const CTask* task = action->GetTask(t);
                CTaskImage taskImage;
                taskImage.type = task->GetType();
                taskImage.fields["satfe"] = Field(task->GetFeature(), "", "");
                taskImage.fields["satfu"] = Field(task->GetFunction(), "", "");
                taskImage.fields["satp0"] = Field(task->GetParameter0(), "", "");
                taskImage.fields["satp1"] = Field(task->GetParameter1(), "", "");
                actionImage.tasks.push_back(taskImage);
            }
            listImage.actions.push_back(actionImage);
        }
        image.lists.push_back(listImage);
    }
    return image;
}

namespace
{
// Adds the wanted fields whose held value differs; `place` says where they are ("list 2, action
// 3: "), empty for the settings.
void CompareFields(const CUnitImage::TFields& wanted, const CUnitImage::TFields& held, const std::string& place,
                   CImageDifference& difference)
{
    // Only wanted fields are visited, and a held image without the word counts as differing.
    // mends, queries and fields are pushed together, so one index refers to the same value in all
    // three.
    for (const auto& field : wanted)
    {
        if (!field.second.carried)
        {
            continue;
        }
        const auto found = held.find(field.first);
        if (found == held.end() || found->second.value != field.second.value)
        {
            difference.mends.push_back(field.second.command);
            difference.queries.push_back(field.second.query);
            difference.fields.push_back(place + FieldName(field.first));
        }
    }
}

// Fields named in a difference; of more, only how many.
const std::size_t kNamedFields = 3;
}

// Totals come first: a differing list count wins over actions, and actions over tasks. With 204
// tasks wanted and 200 held, the result is "the unit holds 200 of the file's 204 tasks".
CImageDifference CImageDifference::Compare(const CUnitImage& wanted, const CUnitImage& held)
{
    CImageDifference difference;
    const std::size_t wantedActions = wanted.CountActions();
    const std::size_t wantedTasks = wanted.CountTasks();
    const std::size_t heldActions = held.CountActions();
    const std::size_t heldTasks = held.CountTasks();
    std::string counts;
    if (held.lists.size() != wanted.lists.size())
    {
        counts = Util::GroupThousands(held.lists.size()) + " of the file's " + Util::CountOf(wanted.lists.size(), "list", "lists");
    }
    else if (heldActions != wantedActions)
    {
        counts = Util::GroupThousands(heldActions) + " of the file's " + Util::CountOf(wantedActions, "action", "actions");
    }
    else if (heldTasks != wantedTasks)
    {
        counts = Util::GroupThousands(heldTasks) + " of the file's " + Util::CountOf(wantedTasks, "task", "tasks");
    }
    // The walk starts only when all totals agree, so held.lists[l] exists. It stops at the first
    // list or action whose count differs. Lists of 3 and 1 actions against 2 and 2 keep equal
    // totals but end as a shape difference.
    bool shape = counts.empty();
    std::size_t otherKind = 0;
    for (std::size_t l = 0; shape && l < wanted.lists.size(); ++l)
    {
        const CUnitImage::CListImage& want = wanted.lists[l];
        const CUnitImage::CListImage& have = held.lists[l];
        otherKind += want.source != have.source ? 1 : 0;
        shape = want.actions.size() == have.actions.size();
        for (std::size_t a = 0; shape && a < want.actions.size(); ++a)
        {
            shape = want.actions[a].tasks.size() == have.actions[a].tasks.size();
            for (std::size_t t = 0; shape && t < want.actions[a].tasks.size(); ++t)
            {
                const CUnitImage::CTaskImage& task = want.actions[a].tasks[t];
                // A type whose "sacad" was cut is not compared, because the unit holds it cut.
                otherKind += task.typeCarried && task.type != have.actions[a].tasks[t].type ? 1 : 0;
            }
        }
    }
    if (!shape && counts.empty())
    {
        counts = "lists that differ in shape from the file's";
    }
    // A structural difference returns with no mends, because set commands cannot add, remove or
    // retype lists and tasks.
    if (!counts.empty() || otherKind > 0)
    {
        difference.structural = true;
        difference.what = !counts.empty() ? "the unit holds " + counts
                                          : Util::CountOf(otherKind, "list or task", "lists or tasks")
                                                + " of another source or type";
        return difference;
    }
    // Past the structural check the shapes are equal, so indexing held by wanted's positions stays
    // in range.
    CompareFields(wanted.settings, held.settings, "", difference);
    for (std::size_t l = 0; l < wanted.lists.size(); ++l)
    {
        const CUnitImage::CListImage& want = wanted.lists[l];
        const CUnitImage::CListImage& have = held.lists[l];
        const std::string list = "list " + std::to_string(l + 1);
        // A list built by "samad" wants "1", with the command "salen<i> 1" made for it; a cut
        // "salen" is not compared.
        if (want.enabled.carried && want.enabled.value != have.enabled.value)
        {
            difference.mends.push_back(want.enabled.command);
            difference.queries.push_back(want.enabled.query);
            difference.fields.push_back(list + ": " + FieldName("salen"));
        }
        for (std::size_t a = 0; a < want.actions.size(); ++a)
        {
            const std::string action = list + ", action " + std::to_string(a + 1);
            CompareFields(want.actions[a].fields, have.actions[a].fields, action + ": ", difference);
            for (std::size_t t = 0; t < want.actions[a].tasks.size(); ++t)
            {
                CompareFields(want.actions[a].tasks[t].fields, have.actions[a].tasks[t].fields,
                              action + ", task " + std::to_string(t + 1) + ": ", difference);
            }
        }
    }
    // Up to kNamedFields places are named. With five differing values, three are named, followed
    // by "; and 2 more".
    if (!difference.mends.empty())
    {
        difference.what = Util::CountOf(difference.mends.size(), "value on the unit differs", "values on the unit differ")
                          + " from the file's: ";
        for (std::size_t f = 0; f < difference.fields.size() && f < kNamedFields; ++f)
        {
            difference.what += (f == 0 ? "" : "; ") + difference.fields[f];
        }
        if (difference.fields.size() > kNamedFields)
        {
            difference.what += "; and " + Util::GroupThousands(difference.fields.size() - kNamedFields) + " more";
        }
    }
    return difference;
}
