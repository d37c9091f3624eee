// One table of the operator's words for the fields, questions and steps of a backup or restore.
#include "engine/FieldNames.h"

#include <cstring>

namespace
{
// By the four letters after a word's "s" or "g": "labl" for "slabl" and "glabl".
struct CFieldWords
{
    // Compared with the four characters after a word's first, so "gactf2" and "sactf" both give
    // "actf".
    const char* stem;
    const char* one;
    const char* many;
    // The phrase QuestionName returns; some fields share all their words, such as the five service
    // values.
    const char* question;
};

// Searched front to back, and the first match wins; every stem appears once, so the order of
// entries does not change a result.
const CFieldWords kFields[] = {
    {"labl", "label", "labels", "the unit's label"},
    {"seme", "memories value", "memories values", "the unit's memories value"},
    {"sedu", "duplicate flag", "duplicate flags", "the unit's duplicate flag"},
    {"toem", "OEM flag", "OEM flags", "the unit's OEM flag"},
    {"verf", "firmware version", "firmware versions", "the unit's firmware version"},
    {"verp", "board version", "board versions", "the unit's board version"},
    {"maca", "MAC address", "MAC addresses", "the unit's MAC address"},
    {"subn", "subnet mask", "subnet masks", "the unit's subnet mask"},
    {"date", "date", "dates", "the unit's date"},
    {"time", "time", "times", "the unit's time"},
    {"pser", "PCB serial number", "PCB serial numbers", "the unit's PCB serial number"},
    {"seup", "service value", "service values", "one of the unit's service values"},
    {"seop", "service value", "service values", "one of the unit's service values"},
    {"sela", "service value", "service values", "one of the unit's service values"},
    {"selo", "service value", "service values", "one of the unit's service values"},
    {"seut", "service value", "service values", "one of the unit's service values"},
    {"amco", "list count", "list counts", "the number of action lists"},
    {"also", "list source", "list sources", "a list's source"},
    {"alen", "enabled flag", "enabled flags", "whether a list is enabled"},
    {"alco", "action count", "action counts", "a list's action count"},
    {"acla", "action label", "action labels", "an action's label"},
    {"acty", "action type", "action types", "an action's type"},
    {"accl", "action colour", "action colours", "an action's colour"},
    {"actt", "trigger type", "trigger types", "an action's trigger type"},
    {"actv", "trigger value", "trigger values", "an action's trigger value"},
    {"actf", "trigger flank", "trigger flanks", "an action's trigger flank"},
    {"acco", "task count", "task counts", "an action's task count"},
    {"atty", "task type", "task types", "a task's type"},
    {"atfe", "task feature", "task features", "a task's feature"},
    {"atfu", "task function", "task functions", "a task's function"},
    {"atp0", "first task parameter", "first task parameters", "a task's first parameter"},
    {"atp1", "second task parameter", "second task parameters", "a task's second parameter"},
};

const CFieldWords* FindField(const std::string& word)
{
    // The task's type is given by the command that adds the task.
    const std::string stem = word.compare(0, 5, "sacad") == 0 ? "atty" : word.substr(1, 4);
    for (const CFieldWords& field : kFields)
    {
        if (stem == field.stem)
        {
            return &field;
        }
    }
    return nullptr;
}
}

const char* FieldName(const std::string& word, bool many)
{
    // Any first letter is accepted here, so a set word and a query word name the same field; words
    // under five characters and unknown stems fall back to "value" or "values".
    const CFieldWords* field = word.size() >= 5 ? FindField(word) : nullptr;
    if (field == nullptr)
    {
        return many ? "values" : "value";
    }
    return many ? field->many : field->one;
}

std::string QuestionName(const std::string& query)
{
    // Only query words, which start with 'g', are looked up: "sactf" yields the default phrase
    // while "gactf" yields "an action's trigger flank".
    const CFieldWords* field = query.size() >= 5 && query[0] == 'g' ? FindField(query) : nullptr;
    return field != nullptr ? field->question : "one of the unit's values";
}

std::string StepName(const std::string& command)
{
    // The four words are the commands that change the lists' shape; the table is built once.
    static const struct
    {
        const char* word;
        const char* step;
    } kSteps[] = {
        {"samcl", "clearing the lists"},
        {"samad", "adding a list"},
        {"salad", "adding an action"},
        {"sacad", "adding a task"},
    };
    for (const auto& step : kSteps)
    {
        // Matches by prefix, so arguments after the word are ignored: "salad2 ..." gives "adding
        // an action". Queries and every other set word fall to "setting a value".
        if (command.compare(0, std::strlen(step.word), step.word) == 0)
        {
            return step.step;
        }
    }
    return "setting a value";
}
