// One task of an action in a unit's action list.
#include "engine/Task.h"

#include <tinyxml.h>

#include "engine/Action.h"
#include "engine/BackupFormat.h"

namespace
{
// Copies the attribute's text into member only when the element has that attribute; an absent one
// leaves the member's earlier text, which is why ReadXml changes only the fields the element
// names.
void ReadAttribute(const TiXmlElement* element, const char* name, std::string& member)
{
    const std::string* value = element->Attribute(std::string(name));
    if (value)
    {
        member = *value;
    }
}
}

CTask::CTask(CAction* owner)
    : mOwner(owner)
{
}

int CTask::GetIndex() const
{
    // The position comes from the owning action's IndexOf, so it follows any reordering of that
    // action's tasks; a task built with a null owner always reports -1.
    return mOwner ? mOwner->IndexOf(this) : -1;
}

void CTask::WriteXml(TiXmlElement* element) const
{
    if (!element)
    {
        return;
    }
    // The names come from CBackupFormat, the same constants ReadXml looks up, so a task written
    // here reads back into the same five fields.
    element->SetAttribute(std::string(CBackupFormat::kType), mType);
    element->SetAttribute(std::string(CBackupFormat::kFeature), mFeature);
    element->SetAttribute(std::string(CBackupFormat::kFunction), mFunction);
    element->SetAttribute(std::string(CBackupFormat::kParameter0), mParameter0);
    element->SetAttribute(std::string(CBackupFormat::kParameter1), mParameter1);
}

void CTask::ReadXml(const TiXmlNode* node)
{
    const TiXmlElement* element = node ? node->ToElement() : nullptr;
    if (!element)
    {
        return;
    }
    ReadAttribute(element, CBackupFormat::kType, mType);
    ReadAttribute(element, CBackupFormat::kFeature, mFeature);
    ReadAttribute(element, CBackupFormat::kFunction, mFunction);
    ReadAttribute(element, CBackupFormat::kParameter0, mParameter0);
    ReadAttribute(element, CBackupFormat::kParameter1, mParameter1);
}
