// One labelled scene slot of a unit.
#pragma once

#include <string>

class CVind;
class TiXmlElement;
class TiXmlNode;

class CLabelItem
{
public:
    // A null owner makes a slot that belongs to no unit (a work slot).
    explicit CLabelItem(CVind* owner);
    CLabelItem(const CLabelItem&) = delete;
    CLabelItem& operator=(const CLabelItem&) = delete;

    std::string GetLabel() const { return mLabel; }
    void SetLabel(const std::string& value) { mLabel = value; }

    CVind* GetOwner() const { return mOwner; }
    // Position among the owner's scene slots; -1 without owner.
    int GetIndex() const;

    // Sets the attribute "label"; nothing for a null element.
    void WriteLabel(TiXmlElement* element) const;
    // Takes the "label" attribute of an element that has one; otherwise the label stays.
    void ReadLabel(const TiXmlNode* node);

private:
    CVind* mOwner;
    std::string mLabel;
};
