// One action list of a unit.
#include "engine/ActionList.h"

#include <cctype>
#include <cstring>

#include <tinyxml.h>

#include "engine/Action.h"
#include "engine/BackupFormat.h"
#include "engine/Vind.h"

// The list counts as a touch panel when its source matches this text in any letter case, as
// IsTouchPanel checks.
const char* const CActionList::kTouchPanelSource = "Kestrivanol";

CActionList::CActionList(CVind* owner)
    : mOwner(owner)
{
}

CActionList::~CActionList() = default;

unsigned CActionList::GetActionCount() const
{
    return static_cast<unsigned>(mActions.size());
}

CAction* CActionList::GetAction(std::uint32_t i) const
{
    return i < mActions.size() ? mActions[i].get() : nullptr;
}

CAction* CActionList::AddAction()
{
    // The vector's unique_ptr owns the new action. Growing the vector moves only the pointers, so
    // the returned address stays valid until RemoveAction, ReadXml's clear or the list's
    // destruction.
    mActions.push_back(std::make_unique<CAction>(this));
    return mActions.back().get();
}

void CActionList::RemoveAction(std::uint32_t i)
{
    if (i < mActions.size())
    {
        // Erasing destroys the action, so any pointer still held to it dangles.
        mActions.erase(mActions.begin() + i);
    }
}

int CActionList::IndexOf(const CAction* action) const
{
    for (std::size_t i = 0; i < mActions.size(); ++i)
    {
        if (mActions[i].get() == action)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int CActionList::GetIndex() const
{
    return mOwner ? mOwner->IndexOfActionList(this) : -1;
}

bool CActionList::IsTouchPanel() const
{
    // Comparing lengths first lets the loop index both strings without running past either. For
    // example, "kestrivanol" matches but "Kestrivanol " does not.
    const std::size_t length = std::strlen(kTouchPanelSource);
    if (mSource.size() != length)
    {
        return false;
    }
    for (std::size_t i = 0; i < length; ++i)
    {
        // The cast to unsigned char keeps negative chars out of toupper, which is undefined for
        // them.
        if (std::toupper(static_cast<unsigned char>(mSource[i]))
            != std::toupper(static_cast<unsigned char>(kTouchPanelSource[i])))
        {
            return false;
        }
    }
    return true;
}

void CActionList::WriteXml(TiXmlElement* element) const
{
    if (!element)
    {
        return;
    }
    element->SetAttribute(std::string(CBackupFormat::kEnabled), std::string(mEnabled ? "true" : "false"));
    element->SetAttribute(std::string(CBackupFormat::kSource), mSource);
    for (const auto& action : mActions)
    {
        TiXmlElement* child = new TiXmlElement(CBackupFormat::kAction);
        action->WriteXml(child);
        element->LinkEndChild(child);
    }
}

void CActionList::ReadXml(const TiXmlNode* node)
{
    // The clear comes before the null check, so a null or non-element node leaves no actions but
    // keeps the old source and enabled flag.
    mActions.clear();
    const TiXmlElement* element = node ? node->ToElement() : nullptr;
    if (!element)
    {
        return;
    }
    const std::string* source = element->Attribute(std::string(CBackupFormat::kSource));
    if (source)
    {
        mSource = *source;
    }
    const std::string* enabled = element->Attribute(std::string(CBackupFormat::kEnabled));
    if (enabled)
    {
        // Only the exact text counts as true, so "TRUE" reads as false.
        mEnabled = *enabled == "true";
    }
    for (const TiXmlNode* child = element->FirstChild(); child; child = child->NextSibling())
    {
        // Text, comments and elements with other names are skipped.
        if (child->Type() == TiXmlNode::TINYXML_ELEMENT && child->ValueStr() == CBackupFormat::kAction)
        {
            AddAction()->ReadXml(child);
        }
    }
}
