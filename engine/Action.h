// One action of a unit's action list: label, type, trigger, colour and its tasks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shared/values/Colour8.h"

class CActionList;
class CTask;
class TiXmlElement;
class TiXmlNode;

// Owns its tasks. No lock of its own: the unit's lock guards the whole tree.
class CAction
{
public:
    explicit CAction(CActionList* owner);
    ~CAction();
    CAction(const CAction&) = delete;
    CAction& operator=(const CAction&) = delete;

    unsigned GetTaskCount() const;
    // Task i, or null when i is not below the count.
    CTask* GetTask(std::uint32_t i) const;
    // A new empty task owned by this action, appended and returned.
    CTask* AddTask();
    // Deletes task i; later tasks move down by one. Nothing when i is not below the count.
    void RemoveTask(std::uint32_t i);
    // Position of the task among this action's tasks; -1 when it is not one of them.
    int IndexOf(const CTask* task) const;

    CActionList* GetOwner() const { return mOwner; }
    // Position in the owner's actions; -1 without owner.
    int GetIndex() const;

    std::string GetLabel() const { return mLabel; }
    void SetLabel(const std::string& value) { mLabel = value; }
    std::string GetType() const { return mType; }
    void SetType(const std::string& value) { mType = value; }
    std::string GetTriggerType() const { return mTriggerType; }
    void SetTriggerType(const std::string& value) { mTriggerType = value; }
    std::string GetTriggerValue() const { return mTriggerValue; }
    void SetTriggerValue(const std::string& value) { mTriggerValue = value; }
    std::string GetTriggerFlank() const { return mTriggerFlank; }
    void SetTriggerFlank(const std::string& value) { mTriggerFlank = value; }
    CColour8 GetColour() const { return mColour; }
    void SetColour(const CColour8& value) { mColour = value; }

    // Fills an "action" element: "label"; for a touch-panel list also "type" and "colour" and a
    // "trigger" with "flank" only, otherwise a "trigger" with "type", "value" and "flank"; then a
    // "tasks" element holding one "task" per task. Nothing for a null element.
    void WriteXml(TiXmlElement* element) const;
    // Deletes every task, then reads an "action" element: the attributes present replace their
    // members ("colour" parsed from opaque black), each "trigger" child is read, and each "task"
    // element of each "tasks" child becomes a new task.
    void ReadXml(const TiXmlNode* node);
    // Reads the "type", "value" and "flank" attributes that are present; nothing for a node that
    // is not an element.
    void ReadTrigger(const TiXmlNode* node);

private:
    void ClearTasks();

    CActionList* mOwner;
    std::vector<std::unique_ptr<CTask>> mTasks;
    std::string mLabel;
    std::string mType;
    std::string mTriggerType;
    std::string mTriggerValue;
    std::string mTriggerFlank;
    CColour8 mColour;
};
