// Macro: do and undo lists of messages.
#include "shared/values/Macro.h"

void CMacro::Add(const CMessage& message)
{
    mDo.push_back(message);
}

void CMacro::AddUndo(const CMessage& message)
{
    mUndo.push_back(message);
}

unsigned CMacro::GetCount() const
{
    return static_cast<unsigned>(mDo.size());
}

bool CMacro::HasUndo() const
{
    return !mUndo.empty();
}

CMessage CMacro::GetMessageAt(unsigned index) const
{
    if (index >= mDo.size())
    {
        return CMessage();
    }
    return mDo[index];
}

void CMacro::SwapDoUndo()
{
    mDo.swap(mUndo);
}
