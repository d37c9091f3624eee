// One task of an action in a unit's action list.
#include "engine/Task.h"

#include <tinyxml.h>

#include "engine/Action.h"

namespace
{
// The file format spells the parameter attributes without the second "e".
const char* const kParameter0Attribute = "paramter0";
const char* const kParameter1Attribute = "paramter1";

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
    return mOwner ? mOwner->IndexOf(this) : -1;
}

void CTask::WriteXml(TiXmlElement* element) const
{
    if (!element)
    {
        return;
    }
    element->SetAttribute(std::string("type"), mType);
    element->SetAttribute(std::string("feature"), mFeature);
    element->SetAttribute(std::string("function"), mFunction);
    element->SetAttribute(std::string(kParameter0Attribute), mParameter0);
    element->SetAttribute(std::string(kParameter1Attribute), mParameter1);
}

void CTask::ReadXml(const TiXmlNode* node)
{
    const TiXmlElement* element = node ? node->ToElement() : nullptr;
    if (!element)
    {
        return;
    }
    ReadAttribute(element, "type", mType);
    ReadAttribute(element, "feature", mFeature);
    ReadAttribute(element, "function", mFunction);
    ReadAttribute(element, kParameter0Attribute, mParameter0);
    ReadAttribute(element, kParameter1Attribute, mParameter1);
}
