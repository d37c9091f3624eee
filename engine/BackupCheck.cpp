// The check of a parsed backup file against what the writer makes (CBackupFormat).
#include "engine/BackupCheck.h"

#include "engine/BackupFormat.h"
#include "shared/foundation/Util.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace
{
using Format = CBackupFormat;

// Where in the lists an element stands, for a refusal: " (list 1, action 2, task 3)".
struct CPlace
{
    unsigned list = 0;
    unsigned action = 0;
    unsigned task = 0;

    std::string Text() const
    {
        if (list == 0)
        {
            return std::string();
        }
        std::string text = " (list " + std::to_string(list);
        if (action != 0)
        {
            text += ", action " + std::to_string(action);
        }
        if (task != 0)
        {
            text += ", task " + std::to_string(task);
        }
        return text + ")";
    }
};

bool IsBlankText(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

// Checks one element against its form: only its attributes, each value at most a reply's value
// long; only its child elements, each at most once unless repeated; text only when it holds text
// (then nothing else inside), white space between elements otherwise. Comments pass. Returns the
// reason when it is not so, empty when it is.
std::string CheckElement(const TiXmlElement& element, const Format::CForm& form, const CPlace& place)
{
    const std::string name = "\"" + element.ValueStr() + "\"";
    for (const TiXmlAttribute* attribute = element.FirstAttribute(); attribute != nullptr;
         attribute = attribute->Next())
    {
        if (!form.HasAttribute(attribute->Name()))
        {
            return "the file's " + name + " has an attribute " + Format::Quoted(attribute->NameTStr())
                   + " that a backup never has" + place.Text();
        }
        if (attribute->ValueStr().size() > Format::kMaxTextBytes)
        {
            return "the " + std::string(attribute->Name()) + " of " + name + " is "
                   + Util::GroupThousands(attribute->ValueStr().size()) + " bytes long, longer than any value a unit gives ("
                   + Util::GroupThousands(Format::kMaxTextBytes) + ")" + place.Text();
        }
    }
    std::vector<std::string> seen;
    std::size_t texts = 0;
    for (const TiXmlNode* child = element.FirstChild(); child != nullptr; child = child->NextSibling())
    {
        if (const TiXmlElement* inner = child->ToElement())
        {
            if (form.holdsText || !form.HasChild(inner->Value()))
            {
                return "the file's " + name + " holds an element " + Format::Quoted(inner->ValueStr())
                       + " that a backup never holds there" + place.Text();
            }
            if (!form.repeated && std::find(seen.begin(), seen.end(), inner->ValueStr()) != seen.end())
            {
                return "the file's " + name + " holds " + Format::Quoted(inner->ValueStr()) + " twice" + place.Text();
            }
            seen.push_back(inner->ValueStr());
        }
        else if (const TiXmlText* text = child->ToText())
        {
            if (form.holdsText)
            {
                if (++texts > 1)
                {
                    return "the file's " + name + " holds its text in pieces" + place.Text();
                }
                if (text->ValueStr().size() > Format::kMaxTextBytes)
                {
                    return "the " + element.ValueStr() + " is " + Util::GroupThousands(text->ValueStr().size())
                           + " bytes long, longer than any value a unit gives ("
                           + Util::GroupThousands(Format::kMaxTextBytes) + ")";
                }
            }
            else if (!IsBlankText(text->ValueStr()))
            {
                return "the file's " + name + " holds text where a backup holds none" + place.Text();
            }
        }
        else if (child->ToComment() == nullptr)
        {
            return "the file's " + name + " holds markup a backup never holds" + place.Text();
        }
    }
    return std::string();
}

// "memories" as "%u" reads it, empty when a unit could have given it: a number with a sign, or
// one that does not fit 32 bits, could not have come from a unit.
std::string CheckMemories(const std::string& text)
{
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
    {
        ++at;
    }
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
    {
        return "memories " + Format::Quoted(text) + " has a sign, which a unit's memories never have";
    }
    std::uint64_t value = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at)
    {
        value = value * 10 + static_cast<std::uint64_t>(text[at] - '0');
        if (value > 0xFFFFFFFFull)
        {
            return "memories " + Format::Quoted(text) + " is more than a unit holds (4,294,967,295)";
        }
    }
    return std::string();
}

// The element and everything below it, each against its form; `place` counts the lists, actions
// and tasks passed on the way.
std::string CheckTree(const TiXmlElement& element, CPlace& place)
{
    // Never null: the parent's form named the element.
    const Format::CForm* form = Format::Find(element.Value());
    std::string problem = CheckElement(element, *form, place);
    if (problem.empty() && element.ValueStr() == Format::kMemories)
    {
        problem = CheckMemories(Format::ElementText(&element));
    }
    for (const TiXmlElement* child = element.FirstChildElement(); problem.empty() && child != nullptr;
         child = child->NextSiblingElement())
    {
        if (child->ValueStr() == Format::kActionList)
        {
            ++place.list;
            place.action = 0;
            place.task = 0;
        }
        else if (child->ValueStr() == Format::kAction)
        {
            ++place.action;
            place.task = 0;
        }
        else if (child->ValueStr() == Format::kTask)
        {
            ++place.task;
        }
        problem = CheckTree(*child, place);
    }
    return problem;
}
}

const TiXmlElement* CBackupCheck::CheckDocument(const TiXmlDocument& document, std::string* error)
{
    std::string problem;
    const TiXmlElement* root = nullptr;
    std::size_t elements = 0;
    for (const TiXmlNode* node = document.FirstChild(); node != nullptr; node = node->NextSibling())
    {
        if (const TiXmlElement* element = node->ToElement())
        {
            ++elements;
            if (root == nullptr && element->ValueStr() == Format::kRoot)
            {
                root = element;
            }
        }
        else if (node->ToDeclaration() == nullptr && node->ToComment() == nullptr
                 && (node->ToText() == nullptr || !IsBlankText(node->ValueStr())) && problem.empty())
        {
            problem = "the file holds markup a backup never holds beside its \"backup\" element";
        }
    }
    if (root == nullptr)
    {
        problem = "the file has no \"backup\" element";
    }
    else if (elements > 1)
    {
        problem = "the file holds " + std::to_string(elements) + " elements at its top; a backup holds one, \"backup\"";
    }
    if (problem.empty())
    {
        CheckAsWritten(*root, &problem);
    }
    if (!problem.empty())
    {
        if (error != nullptr)
        {
            *error = problem;
        }
        return nullptr;
    }
    return root;
}

bool CBackupCheck::CheckAsWritten(const TiXmlElement& root, std::string* error)
{
    const std::string* device = root.Attribute(std::string(Format::kDevice));
    const TiXmlElement* settings = root.FirstChildElement(Format::kSettings);
    const TiXmlElement* actions = root.FirstChildElement(Format::kActions);
    const TiXmlElement* scenes = root.FirstChildElement(Format::kScenes);
    std::string problem;
    if (root.FirstChildElement() == nullptr)
    {
        problem = "the file's backup is empty";
    }
    else if (device == nullptr)
    {
        problem = "the file does not name the kind of unit it is of";
    }
    else if (*device != Format::kDeviceName)
    {
        problem = "the file is the backup of another kind of unit (" + Format::Quoted(*device) + ")";
    }
    else
    {
        problem = CheckElement(root, *Format::Find(Format::kRoot), CPlace());
    }
    if (problem.empty() && actions == nullptr)
    {
        problem = "the file has no \"actions\" element";
    }
    if (problem.empty())
    {
        // The writer's order: "settings", "actions", "scenes".
        std::size_t position = 0;
        std::size_t settingsAt = 0;
        std::size_t actionsAt = 0;
        std::size_t scenesAt = 0;
        for (const TiXmlElement* child = root.FirstChildElement(); child != nullptr; child = child->NextSiblingElement())
        {
            ++position;
            (child == settings ? settingsAt : child == actions ? actionsAt : scenesAt) = position;
        }
        if ((settings != nullptr && settingsAt > actionsAt) || (scenes != nullptr && scenesAt < actionsAt))
        {
            problem = "the file's \"settings\", \"actions\" and \"scenes\" stand in another order than a backup's";
        }
    }
    // Each part below the root (each stands once) counts its own places; the lists are checked
    // last, so that a refusal names a fault of the settings or scenes first.
    for (const TiXmlElement* part : {settings, scenes, actions})
    {
        if (problem.empty() && part != nullptr)
        {
            CPlace place;
            problem = CheckTree(*part, place);
        }
    }
    if (!problem.empty() && error != nullptr)
    {
        *error = problem;
    }
    return problem.empty();
}
