// Macro: the do list and undo list of messages that travel between the GUI and the engine.
#pragma once

#include <vector>

#include "shared/values/Message.h"

// A plain value that owns copies of its messages; copying a macro copies every
// message of both lists. Nothing here throws (apart from running out of memory).
class CMacro
{
public:
    // Appends a copy of the message to the do list.
    void Add(const CMessage& message);
    // Appends a copy of the message to the undo list.
    void AddUndo(const CMessage& message);

    // Number of messages in the do list.
    unsigned GetCount() const;
    bool HasUndo() const;
    // A copy of the do-list message at index, or a default message when the
    // index is out of range.
    CMessage GetMessageAt(unsigned index) const;

    // Exchanges the two lists, each keeping its order: undo, and again redo.
    void SwapDoUndo();

private:
    std::vector<CMessage> mDo;
    std::vector<CMessage> mUndo;
};
