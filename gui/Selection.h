// An observable, ordered set of selected items with a maximum size and the list of the last operation's changes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "shared/foundation/names/Notify.h"
#include "shared/foundation/Subject.h"

// Items are kept in the order they were selected, each once, never null, and
// never more than the maximum count. After each operation GetChanged holds
// the items whose selected state it changed (deselected ones in their old
// order, then newly selected ones in their new order), so that observers can
// repaint just those; Remove is the exception and leaves it empty. Single-item
// operations notify NOTIFY_UNKNOWN, list operations NOTIFY_LIST; a silent call
// changes the lists without notifying. Items are compared by pointer only.
template <typename T>
class CSelection : public CSubject
{
public:
    explicit CSelection(uint32_t maximumCount) : mMaximumCount(maximumCount) {}
    // Observers hear NOTIFY_RELEASE twice: here, and from the subject's own destructor.
    ~CSelection() override
    {
        Notify(NOTIFY_RELEASE);
        mSelection.clear();
        mChanged.clear();
    }

    const std::vector<T*>& GetItems() const { return mSelection; }
    const std::vector<T*>& GetChanged() const { return mChanged; }
    uint32_t GetMaximumCount() const { return mMaximumCount; }
    bool IsSelected(const T* item) const
    {
        return item != nullptr && std::find(mSelection.begin(), mSelection.end(), item) != mSelection.end();
    }

    // Nothing at all on an empty selection.
    virtual void Clear(bool silent = false)
    {
        if (mSelection.empty())
            return;
        mChanged = mSelection;
        mSelection.clear();
        NotifyUnless(silent, NOTIFY_UNKNOWN);
    }

    // This item alone (none for null). Nothing when it already is.
    virtual void Select(T* item, bool silent = false)
    {
        if (mSelection.size() == 1 && mSelection.front() == item)
            return;
        const std::vector<T*> old = mSelection;
        mSelection.clear();
        if (item != nullptr && mMaximumCount != 0)
            mSelection.push_back(item);
        SetChangedFrom(old);
        NotifyUnless(silent, NOTIFY_UNKNOWN);
    }

    // Appended unless null or full; nothing when already selected.
    virtual void Add(T* item, bool silent = false)
    {
        if (IsSelected(item))
            return;
        const std::vector<T*> old = mSelection;
        if (item != nullptr && !IsFull())
            mSelection.push_back(item);
        SetChangedFrom(old);
        NotifyUnless(silent, NOTIFY_UNKNOWN);
    }

    // Leaves the changed list empty. Nothing for null or an unselected item.
    virtual void Remove(T* item, bool silent = false)
    {
        if (!IsSelected(item))
            return;
        mChanged.clear();
        mSelection.erase(std::find(mSelection.begin(), mSelection.end(), item));
        NotifyUnless(silent, NOTIFY_UNKNOWN);
    }

    // Removes a selected item, appends an unselected one unless null or full.
    virtual void Toggle(T* item, bool silent = false)
    {
        const std::vector<T*> old = mSelection;
        auto at = item != nullptr ? std::find(mSelection.begin(), mSelection.end(), item) : mSelection.end();
        if (at != mSelection.end())
            mSelection.erase(at);
        else if (item != nullptr && !IsFull())
            mSelection.push_back(item);
        SetChangedFrom(old);
        NotifyUnless(silent, NOTIFY_UNKNOWN);
    }

    // The selection becomes the listed items (nulls and repeats skipped, up to the maximum).
    virtual void SelectList(const std::vector<T*>& items)
    {
        const std::vector<T*> old = mSelection;
        mSelection.clear();
        const bool notify = TakeItems(items) || !old.empty();
        SetChangedFrom(old);
        if (notify)
            Notify(NOTIFY_LIST);
    }

    // The listed items appended; already selected ones change nothing.
    virtual void AddList(const std::vector<T*>& items)
    {
        const std::vector<T*> old = mSelection;
        const bool notify = TakeItems(items);
        SetChangedFrom(old);
        if (notify)
            Notify(NOTIFY_LIST);
    }

    // Each listed item toggled; the changed list is the change of the whole list.
    virtual void ToggleList(const std::vector<T*>& items)
    {
        if (items.empty())
            return;
        const std::vector<T*> old = mSelection;
        for (T* item : items)
            Toggle(item, true);
        SetChangedFrom(old);
        Notify(NOTIFY_LIST);
    }

private:
    bool IsFull() const { return mSelection.size() >= mMaximumCount; }

    void NotifyUnless(bool silent, int code)
    {
        if (!silent)
            Notify(code);
    }

    // Appends the items not yet taken until full. True when the list held a
    // null, an item was taken, or one was refused for want of room.
    bool TakeItems(const std::vector<T*>& items)
    {
        bool notify = false;
        for (T* item : items)
        {
            if (item == nullptr)
            {
                notify = true;
                continue;
            }
            if (IsSelected(item))
                continue;
            if (IsFull())
            {
                notify = true;
                continue;
            }
            mSelection.push_back(item);
            notify = true;
        }
        return notify;
    }

    // The symmetric difference of the old and the current selection.
    void SetChangedFrom(const std::vector<T*>& old)
    {
        mChanged = old;
        for (T* item : mSelection)
        {
            auto at = std::find(mChanged.begin(), mChanged.end(), item);
            if (at != mChanged.end())
                mChanged.erase(at);
            else
                mChanged.push_back(item);
        }
    }

    uint32_t mMaximumCount;
    std::vector<T*> mSelection;
    std::vector<T*> mChanged;
};
