// One task of an action in a unit's action list: five texts as the unit reports them.
#pragma once

#include <string>

class CAction;
class TiXmlElement;
class TiXmlNode;

class CTask
{
public:
    explicit CTask(CAction* owner);
    CTask(const CTask&) = delete;
    CTask& operator=(const CTask&) = delete;

    std::string GetType() const { return mType; }
    void SetType(const std::string& value) { mType = value; }
    std::string GetFeature() const { return mFeature; }
    void SetFeature(const std::string& value) { mFeature = value; }
    std::string GetFunction() const { return mFunction; }
    void SetFunction(const std::string& value) { mFunction = value; }
    std::string GetParameter0() const { return mParameter0; }
    void SetParameter0(const std::string& value) { mParameter0 = value; }
    std::string GetParameter1() const { return mParameter1; }
    void SetParameter1(const std::string& value) { mParameter1 = value; }

    CAction* GetOwner() const { return mOwner; }
    // Position in the owner's tasks; -1 without owner.
    int GetIndex() const;

    // Sets "type", "feature", "function", "paramter0", "paramter1" (the file format's spelling);
    // nothing for a null element.
    void WriteXml(TiXmlElement* element) const;
    // Each of those attributes that is present replaces its text; others stay. Nothing for a
    // null node or one that is not an element.
    void ReadXml(const TiXmlNode* node);

private:
    std::string mType;
    std::string mFeature;
    std::string mFunction;
    std::string mParameter0;
    std::string mParameter1;
    CAction* mOwner;
};
