// One action of a unit's action list.
#include "engine/Action.h"

#include <tinyxml.h>

#include "engine/ActionList.h"
#include "engine/BackupFormat.h"
#include "engine/Task.h"

namespace
{
// An absent attribute leaves the member as it was. ReadXml resets none of them, so earlier values
// survive a file that omits them.
void ReadAttribute(const TiXmlElement* element, const char* name, std::string& member)
{
    const std::string* value = element->Attribute(std::string(name));
    if (value)
    {
        member = *value;
    }
}

// Checks the node type before the name, so text or comment nodes are never taken for elements.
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
    // The task is built with this action as its owner.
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

// Compares pointers only, in one linear pass.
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

// For touch-panel lists the type and colour go on the action element itself. The trigger then
// carries only the flank, and mTriggerType and mTriggerValue are not written.
void CAction::WriteXml(TiXmlElement* element) const
{
    if (!element)
    {
        return;
    }
    element->SetAttribute(std::string(CBackupFormat::kLabel), mLabel);
    // The trigger is linked only after the branch has filled it. LinkEndChild gives ownership of
    // the new element to its parent.
    TiXmlElement* trigger = new TiXmlElement(CBackupFormat::kTrigger);
    if (mOwner && mOwner->IsTouchPanel())
    {
        element->SetAttribute(std::string(CBackupFormat::kType), mType);
        element->SetAttribute(std::string(CBackupFormat::kColour), mColour.ToString());
        trigger->SetAttribute(std::string(CBackupFormat::kFlank), mTriggerFlank);
    }
    else
    {
        trigger->SetAttribute(std::string(CBackupFormat::kType), mTriggerType);
        trigger->SetAttribute(std::string(CBackupFormat::kValue), mTriggerValue);
        trigger->SetAttribute(std::string(CBackupFormat::kFlank), mTriggerFlank);
    }
    element->LinkEndChild(trigger);

    // Tasks are written in list order, and ReadXml appends them in document order, so a round trip
    // keeps positions.
    TiXmlElement* tasks = new TiXmlElement(CBackupFormat::kTasks);
    for (const auto& task : mTasks)
    {
        TiXmlElement* child = new TiXmlElement(CBackupFormat::kTask);
        task->WriteXml(child);
        tasks->LinkEndChild(child);
    }
    element->LinkEndChild(tasks);
}

void CAction::ReadXml(const TiXmlNode* node)
{
    // Tasks are cleared before the null check. A node that is not an element leaves no tasks but
    // keeps the label, type, trigger and colour.
    ClearTasks();
    const TiXmlElement* element = node ? node->ToElement() : nullptr;
    if (!element)
    {
        return;
    }
    ReadAttribute(element, CBackupFormat::kLabel, mLabel);
    ReadAttribute(element, CBackupFormat::kType, mType);
    // The colour is replaced only when the attribute exists; otherwise the previous colour stays.
    const std::string* colour = element->Attribute(std::string(CBackupFormat::kColour));
    if (colour)
    {
        CColour8 parsed;
        parsed.Parse(*colour);
        mColour = parsed;
    }
    // Each trigger child is read in turn, so a later one overrides the attributes it carries. Each
    // tasks child appends, so two tasks elements give their tasks one after the other.
    for (const TiXmlNode* child = element->FirstChild(); child; child = child->NextSibling())
    {
        if (IsElementNamed(child, CBackupFormat::kTrigger))
        {
            ReadTrigger(child);
        }
        else if (IsElementNamed(child, CBackupFormat::kTasks))
        {
            for (const TiXmlNode* item = child->FirstChild(); item; item = item->NextSibling())
            {
                if (IsElementNamed(item, CBackupFormat::kTask))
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
    ReadAttribute(element, CBackupFormat::kType, mTriggerType);
    ReadAttribute(element, CBackupFormat::kValue, mTriggerValue);
    ReadAttribute(element, CBackupFormat::kFlank, mTriggerFlank);
}

void CAction::ClearTasks()
{
    mTasks.clear();
}
