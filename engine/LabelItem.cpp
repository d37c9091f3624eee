// One labelled scene slot of a unit.
#include "engine/LabelItem.h"

#include <tinyxml.h>

#include "engine/BackupFormat.h"
#include "engine/Vind.h"

CLabelItem::CLabelItem(CVind* owner)
    : mOwner(owner)
{
}

int CLabelItem::GetIndex() const
{
    // The owner's scene list decides the position, so a slot that is not in that list gets
    // whatever IndexOfScene returns.
    return mOwner ? mOwner->IndexOfScene(this) : -1;
}

void CLabelItem::WriteLabel(TiXmlElement* element) const
{
    if (element)
    {
        // Written under the same attribute name that ReadLabel reads, so a label survives a backup
        // round trip.
        element->SetAttribute(std::string(CBackupFormat::kLabel), mLabel);
    }
}

void CLabelItem::ReadLabel(const TiXmlNode* node)
{
    // Non-element nodes, such as text or comments, are ignored.
    const TiXmlElement* element = node ? node->ToElement() : nullptr;
    if (!element)
    {
        return;
    }
    const std::string* label = element->Attribute(std::string(CBackupFormat::kLabel));
    // Without the attribute the current label is kept, not blanked.
    if (label)
    {
        mLabel = *label;
    }
}
