// A grid whose rows stand for items: plain, shift, ctrl and drag clicks become selection requests with the picked items.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "gui/Grid.h"

// A selection request of the smart grid.
enum TSelectMode : int32_t
{
    SELECT_CLEAR = 0,    // a click on a row without an item
    SELECT_ADD = 1,      // add the picked items (not sent by the grid)
    SELECT_REPLACE = 2,  // plain click, shift click, drag
    SELECT_TOGGLE = 3    // ctrl click
};

// The owner supplies the item count and the item of each row, and carries
// each request, with GetPicked, to its selection. Without an item or request
// callback the grid acts as a plain table. Items are compared by pointer only.
template <typename T>
class CGridSmart : public CGrid
{
public:
    typedef uint32_t (*TItemCountCallback)(void* owner, CGridSmart<T>* grid);
    typedef T* (*TItemCallback)(void* owner, CGridSmart<T>* grid, int32_t row);
    typedef void (*TRequestCallback)(void* owner, CGridSmart<T>* grid, TSelectMode mode);

    explicit CGridSmart(CArea* parent) : CGrid(parent, true) { SetName("CGridSmart"); }
    ~CGridSmart() override = default;

    void SetItemCountCallback(void* owner, TItemCountCallback callback)
    {
        mItemCountOwner = owner;
        mItemCountCallback = callback;
    }
    void SetItemCallback(void* owner, TItemCallback callback)
    {
        mItemOwner = owner;
        mItemCallback = callback;
    }
    void SetRequestCallback(void* owner, TRequestCallback callback)
    {
        mRequestOwner = owner;
        mRequestCallback = callback;
    }

    // The items of the last request.
    std::vector<T*> GetPicked() const { return mPicked; }
    // The row of the last click on an item; -1 before the first.
    int32_t GetAnchorRow() const { return mAnchorRow; }

    // Plain click: that item, and a drag starts. Shift: the items from the
    // anchor row to the clicked row. Ctrl: that item toggled. A row without
    // an item asks for the selection to be cleared.
    void OnMouseDown(const CPoint& point, TMouseButton) override
    {
        if (!IsEnabled())
            return;
        int32_t column = 0;
        int32_t row = 0;
        CellAt(point, column, row);
        mPicked.clear();
        const uint32_t count = mItemCountCallback != nullptr ? mItemCountCallback(mItemCountOwner, this) : 0;
        if (mRequestCallback == nullptr || mItemCallback == nullptr)
        {
            SetSelection(SpanCells(column, row, column, row));
            return;
        }
        T* item = mItemCallback(mItemOwner, this, row);
        if (item == nullptr)
        {
            Request(SELECT_CLEAR);
            SetSelection(CRect());
            return;
        }
        if (CArea::IsShiftDown())
        {
            if (mAnchorRow >= 0 && uint32_t(mAnchorRow) >= count)
                mAnchorRow = int32_t(count) - 1;
            // Without an anchor yet the range starts at the first row.
            const int32_t anchor = std::max(mAnchorRow, 0);
            PickRows(anchor, row);
            mAnchorRow = row;
            Request(SELECT_REPLACE);
            return;
        }
        mAnchorRow = row;
        mPicked.push_back(item);
        if (CArea::IsCtrlDown())
        {
            Request(SELECT_TOGGLE);
            return;
        }
        Request(SELECT_REPLACE);
        StartDrag(row, column);
        SetSelection(SpanCells(column, row, column, row));
    }

    // While dragging: the items from the drag row to the row under the
    // pointer, requested on every move.
    void OnMouseMove(const CPoint& point) override
    {
        if (!IsDragging())
            return;
        int32_t column = 0;
        int32_t row = 0;
        CellAt(point, column, row);
        row = std::max(row, 0);
        mPicked.clear();
        PickRows(std::max(GetDragRow(), 0), row);
        SetSelection(SpanCells(GetDragColumn(), GetDragRow(), column, row));
        Request(SELECT_REPLACE);
    }

    void OnMouseUp(const CPoint&) override { EndDrag(); }

protected:
    // A grid of items outlines the rows its owner shows as selected (highlighted), and only
    // those: an outline never stays on a row whose item has left the selection.
    bool IsOutlined(uint32_t column, uint32_t row, bool highlighted) const override
    {
        if (mRequestCallback == nullptr || mItemCallback == nullptr)
            return CGrid::IsOutlined(column, row, highlighted);
        return OutlinesSelection() && highlighted;
    }

private:
    // The items of the rows between the two, both included, in rising order
    // (null for rows without one).
    void PickRows(int32_t a, int32_t b)
    {
        const int32_t first = std::min(a, b);
        const int32_t last = std::max(a, b);
        for (int32_t row = first; row <= last; ++row)
            mPicked.push_back(mItemCallback != nullptr ? mItemCallback(mItemOwner, this, row) : nullptr);
    }

    void Request(TSelectMode mode)
    {
        if (mRequestCallback != nullptr)
            mRequestCallback(mRequestOwner, this, mode);
    }

    void* mItemCountOwner = nullptr;
    TItemCountCallback mItemCountCallback = nullptr;
    void* mItemOwner = nullptr;
    TItemCallback mItemCallback = nullptr;
    void* mRequestOwner = nullptr;
    TRequestCallback mRequestCallback = nullptr;
    int32_t mAnchorRow = -1;
    std::vector<T*> mPicked;
};
