// One action list of a unit: its source, its enabled flag and its actions.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CAction;
class CVind;
class TiXmlElement;
class TiXmlNode;

// Owns its actions. No lock of its own: the unit's lock guards the whole tree.
class CActionList
{
public:
    // The source that marks a touch-panel list (compared ignoring letter case).
    static const char* const kTouchPanelSource;

    // A null owner makes a list that belongs to no unit (a work list).
    explicit CActionList(CVind* owner);
    ~CActionList();
    CActionList(const CActionList&) = delete;
    CActionList& operator=(const CActionList&) = delete;

    unsigned GetActionCount() const;
    // Action i, or null when i is not below the count.
    CAction* GetAction(std::uint32_t i) const;
    // A new empty action owned by this list, appended and returned.
    CAction* AddAction();
    // Deletes action i with its tasks; later actions move down by one. Nothing when i is not
    // below the count.
    void RemoveAction(std::uint32_t i);
    // Position of the action in this list; -1 when it is not one of its actions.
    int IndexOf(const CAction* action) const;

    CVind* GetOwner() const { return mOwner; }
    // Position among the owner's lists; -1 without owner.
    int GetIndex() const;

    std::string GetSource() const { return mSource; }
    void SetSource(const std::string& value) { mSource = value; }
    bool GetEnabled() const { return mEnabled; }
    void SetEnabled(bool value) { mEnabled = value; }
    // True when the source equals the touch-panel source ignoring letter case.
    bool IsTouchPanel() const;

    // Fills an "actionlist" element: "enabled" ("true"/"false"), "source", then one "action"
    // child per action. Nothing for a null element.
    void WriteXml(TiXmlElement* element) const;
    // Deletes every action, then reads an "actionlist" element: "source" and "enabled" (true only
    // for exactly "true") when present, and one new action per "action" child element.
    void ReadXml(const TiXmlNode* node);

private:
    CVind* mOwner;
    std::vector<std::unique_ptr<CAction>> mActions;
    std::string mSource;
    bool mEnabled = true;
};
