// One action of a unit's action list.
#include "engine/Action.h"

#include <tinyxml.h>

#include "engine/ActionList.h"
#include "engine/Task.h"

namespace
{
void ReadAttribute(const TiXmlElement* element, const char* name, std::string& member)
{
    const std::string* value = element->Attribute(std::string(name));
    if (value)
    {
        member = *value;
    }
}

bool IsElementNamed(const TiXmlNode* node, const char* name)
{
    return node->Type() == TiXmlNode::TINYXML_ELEMENT && node->ValueStr() == name;
}
}

CAction::CAction(CActionList* owner)
    : mOwner(owner)
{
}

CAction::~CAction() = default;

unsigned CAction::GetTaskCount() const
{
    return static_cast<unsigned>(mTasks.size());
}

CTask* CAction::GetTask(std::uint32_t i) const
{
    return i < mTasks.size() ? mTasks[i].get() : nullptr;
}

CTask* CAction::AddTask()
{
    mTasks.push_back(std::make_unique<CTask>(this));
    return mTasks.back().get();
}

void CAction::RemoveTask(std::uint32_t i)
{
    if (i < mTasks.size())
    {
        mTasks.erase(mTasks.begin() + i);
    }
}

int CAction::IndexOf(const CTask* task) const
{
    for (std::size_t i = 0; i < mTasks.size(); ++i)
    {
        if (mTasks[i].get() == task)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int CAction::GetIndex() const
{
    return mOwner ? mOwner->IndexOf(this) : -1;
}

void CAction::WriteXml(TiXmlElement* element) const
{
    if (!element)
    {
        return;
    }
    element->SetAttribute(std::string("label"), mLabel);
    TiXmlElement* trigger = new TiXmlElement("trigger");
    if (mOwner && mOwner->IsTouchPanel())
    {
        element->SetAttribute(std::string("type"), mType);
        element->SetAttribute(std::string("colour"), mColour.ToString());
        trigger->SetAttribute(std::string("flank"), mTriggerFlank);
    }
    else
    {
        trigger->SetAttribute(std::string("type"), mTriggerType);
        trigger->SetAttribute(std::string("value"), mTriggerValue);
        trigger->SetAttribute(std::string("flank"), mTriggerFlank);
    }
    element->LinkEndChild(trigger);

    TiXmlElement* tasks = new TiXmlElement("tasks");
    for (const auto& task : mTasks)
    {
        TiXmlElement* child = new TiXmlElement("task");
        task->WriteXml(child);
        tasks->LinkEndChild(child);
    }
    element->LinkEndChild(tasks);
}

void CAction::ReadXml(const TiXmlNode* node)
{
    ClearTasks();
    const TiXmlElement* element = node ? node->ToElement() : nullptr;
    if (!element)
    {
        return;
    }
    ReadAttribute(element, "label", mLabel);
    ReadAttribute(element, "type", mType);
    const std::string* colour = element->Attribute(std::string("colour"));
    if (colour)
    {
        CColour8 parsed;
        parsed.Parse(*colour);
        mColour = parsed;
    }
    for (const TiXmlNode* child = element->FirstChild(); child; child = child->NextSibling())
    {
        if (IsElementNamed(child, "trigger"))
        {
            ReadTrigger(child);
        }
        else if (IsElementNamed(child, "tasks"))
        {
            for (const TiXmlNode* item = child->FirstChild(); item; item = item->NextSibling())
            {
                if (IsElementNamed(item, "task"))
                {
                    AddTask()->ReadXml(item);
                }
            }
        }
    }
}

void CAction::ReadTrigger(const TiXmlNode* node)
{
    const TiXmlElement* element = node ? node->ToElement() : nullptr;
    if (!element)
    {
        return;
    }
    ReadAttribute(element, "type", mTriggerType);
    ReadAttribute(element, "value", mTriggerValue);
    ReadAttribute(element, "flank", mTriggerFlank);
}

void CAction::ClearTasks()
{
    mTasks.clear();
}
