// The toolkit's table: a header of column titles over scrolling rows of cells whose content comes from callbacks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/Area.h"
#include "shared/resources/Image.h"
#include "shared/resources/Surface.h"

class CScrollbar;

// The grid stores no cell data: every draw asks the owners for titles and
// cells. Rows are row height apart below a header band of the same height;
// the scroll bar fills a column of that width at the right edge. A row index
// of -1 is the header; a row at or past the row count is no row.
//
// Callbacks are called as function(owner, grid, ...), only when the function
// is set. The title, mouse-down, double-click and wheel callbacks share one
// owner: the one registered last applies to all four.
class CGrid : public CArea
{
public:
    typedef void (*TTitleCallback)(void* owner, CGrid* grid, uint32_t column, std::string& text);
    typedef void (*TCellCallback)(void* owner, CGrid* grid, uint32_t column, uint32_t row,
        std::string& text, CColour8& colour, bool& highlighted, std::vector<CImage>& images);
    typedef void (*TProgressCallback)(void* owner, CGrid* grid, uint32_t column, uint32_t row,
        std::string& text, CColour8& colour, bool& highlighted, std::vector<CImage>& images,
        float& progress);
    typedef void (*TSelectionCallback)(void* owner, CGrid* grid);
    typedef void (*TMouseDownCallback)(void* owner, CGrid* grid, int32_t column, int32_t row,
        TMouseButton button);
    typedef void (*TDoubleClickCallback)(void* owner, CGrid* grid, int32_t column, int32_t row);
    typedef void (*TWheelCallback)(void* owner, CGrid* grid, int32_t column, int32_t row, int32_t delta,
        bool& handled);

    static constexpr uint32_t kMaxColumns = 32;
    static constexpr uint32_t kMaxRows = 512;
    static constexpr uint32_t kDefaultRowHeight = 35;
    static constexpr uint32_t kDefaultColumnWidth = 50;
    static constexpr int32_t kFontSize = 11;

    // 400 x 250, one column, no rows, "arial" at 11 points, a scroll bar child.
    // With outlineSelection the selected cells are outlined.
    CGrid(CArea* parent, bool outlineSelection);
    ~CGrid() override;

    // Children follow; the frame is tinted again.
    void SetForeground(const CColour8& colour) override;
    // Stores the flag for the grid alone; the scroll bar follows through
    // UpdateScrollbar (its grip is hatched while disabled).
    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override;
    // The next draw repaints everything.
    void Invalidate() override;
    void Layout() override;
    void Draw() override;
    void OnMouseDown(const CPoint& point, TMouseButton button) override;
    void OnMouseMove(const CPoint& point) override;
    void OnMouseUp(const CPoint& point) override;
    void OnMouseWheel(const CPoint& point, int32_t step, bool& handled) override;
    void OnDoubleClick(const CPoint& point, TMouseButton button) override;

    // 0 becomes 1, more than 32 becomes 32.
    virtual void SetColumnCount(uint32_t count);
    // Empty unless the title callback fills it.
    virtual std::string GetColumnTitle(uint32_t column);
    virtual void DrawRows();
    virtual void DrawHeader();
    virtual void DrawRow(uint32_t row);

    // Callback setters; the first four replace the shared owner.
    void SetColumnTitleCallback(void* owner, TTitleCallback callback);
    void SetMouseDownCallback(void* owner, TMouseDownCallback callback);
    void SetDoubleClickCallback(void* owner, TDoubleClickCallback callback);
    void SetWheelCallback(void* owner, TWheelCallback callback);
    void SetCellCallback(void* owner, TCellCallback callback);
    void SetCellProgressCallback(void* owner, TProgressCallback callback);
    void SetSelectionCallback(void* owner, TSelectionCallback callback);

    // More than 512 becomes 512; the first visible row is pulled back so the
    // last page stays full.
    void SetRowCount(uint32_t count);
    void SetEqualColumns(bool equal);
    // With two-line cells, a cell text too wide for one line is drawn on two
    // lines, broken at a blank, when both lines fit the cell's width and two
    // lines its height; any other text too wide is shortened in the middle.
    void SetTwoLineCells(bool twoLines);
    // The lines of text the last draw showed in a visible cell (shortened as
    // drawn); empty for a cell not drawn or outside the visible rows.
    std::vector<std::string> GetShownLines(uint32_t column, uint32_t row) const;
    bool GetEqualColumns() const { return mEqualColumns; }
    // Lists widths up to the column (50 for the ones not given yet); columns
    // from 32 on are ignored.
    void SetColumnWidth(uint32_t column, uint32_t width);
    // The listed width; 50 beyond the list.
    uint32_t GetColumnWidth(uint32_t column) const;
    // 0 counts as 1 (rows are divided by it).
    void SetRowHeight(uint32_t height);
    uint32_t GetRowHeight() const { return mRowHeight; }
    // Centres the row on the visible rows as far as the rows allow.
    void ScrollToRow(uint32_t row);
    uint32_t GetFirstVisibleRow() const { return mFirstVisibleRow; }

    CRect GetSelection() const { return mSelection; }
    // Width and height 0; no repaint, no callback.
    void ClearSelection();
    // In cells (x column, y row, width columns, height rows). A change is
    // stored (emptied when its top row lies past the row count), repainted
    // and reported.
    void SetSelection(const CRect& selection);

    // Queues a visible row for the next partial repaint.
    void InvalidateRow(uint32_t row);
    // The cell under a point in grid coordinates: row -1 on the header, a row
    // at or past the row count below the rows; a column past the last right
    // of the columns. Matches what Draw puts under the point.
    void CellAt(const CPoint& point, int32_t& column, int32_t& row) const;
    // The drawn rectangle of a cell; a column past the last counts as the last.
    CRect CellRect(uint32_t column, uint32_t row) const;

    uint32_t GetRowCount() const { return mRowCount; }
    uint32_t GetColumnCount() const { return mColumnCount; }
    uint32_t GetVisibleRowCount() const { return mVisibleRowCount; }
    bool IsRowVisible(uint32_t row) const;
    // Width for each column of the range when the others keep their listed
    // widths, and the remainder of that division; never below 0.
    uint32_t GetSpreadWidth(uint32_t firstColumn, uint32_t lastColumn, uint32_t& remainder) const;
    // 0.6 times the foreground.
    CColour8 GetHighlightColour() const;
    CScrollbar* GetScrollbar() const { return mScrollbar; }
    bool IsDragging() const { return mDragging; }

protected:
    // The drag state, shared with the smart grid.
    void StartDrag(int32_t row, int32_t column);
    void EndDrag() { mDragging = false; }
    int32_t GetDragRow() const { return mDragRow; }
    int32_t GetDragColumn() const { return mDragColumn; }
    // The rectangle spanning two cells; rows above the first count as row 0.
    static CRect SpanCells(int32_t column1, int32_t row1, int32_t column2, int32_t row2);

    void DrawCell(uint32_t column, uint32_t row);
    // Whether a drawn cell gets the outline: with outlining on, the cells of the selection
    // rectangle. `highlighted` is what the cell callback said of the cell.
    virtual bool IsOutlined(uint32_t column, uint32_t row, bool highlighted) const;
    bool OutlinesSelection() const { return mOutlineSelection; }
    void UpdateScrollbar();
    void UpdateVisibleRows();
    void InvalidateVisibleRows();

private:
    // What a drawn cell showed and the picture it gave. A full repaint asks every visible cell
    // again; one whose answers are unchanged is blitted from here without rendering its text.
    struct CCellPicture
    {
        bool valid = false;
        std::string text;
        CColour8 textColour;
        CColour8 background;
        CColour8 foreground;
        bool highlighted = false;
        bool outlined = false;
        std::vector<CImage> images;
        float progress = -1.0f;
        uint32_t width = 0;
        uint32_t height = 0;
        const void* font = nullptr;
        std::string fontName;
        int32_t fontSize = 0;
        CSurface picture;
        // The text as drawn, line by line: follows from the fields above.
        std::vector<std::string> lines;

        // Whether the other shows the same: every field but valid and picture.
        bool Shows(const CCellPicture& other) const;
    };
    // The picture slot of a visible cell; null for a cell outside the visible rows.
    CCellPicture* CellPicture(uint32_t column, uint32_t row);

    static void OnScrollbar(void* owner, CScrollbar* scrollbar);
    // The text as it fits a room of that many pixels in a cell of that height:
    // whole, on two lines (two-line cells only), or shortened in the middle.
    std::vector<std::string> FitCellText(const std::string& text, uint32_t room, uint32_t height);
    void RenderFrame();
    // Left edge of the column's cell (margin included) and its width.
    void ColumnExtent(uint32_t column, int64_t& x, uint32_t& width) const;
    // Width of an equal column; 0 for a grid too narrow for any.
    uint32_t EqualColumnWidth() const;

    void* mCallbackOwner = nullptr;
    uint32_t mColumnCount = 1;
    uint32_t mRowCount = 0;
    uint32_t mFirstVisibleRow = 0;
    uint32_t mVisibleRowCount = 0;
    uint32_t mRowHeight = kDefaultRowHeight;
    bool mEqualColumns = true;
    bool mFullRepaint = true;
    std::vector<uint32_t> mColumnWidths;
    std::vector<uint32_t> mRepaintRows;
    CScrollbar* mScrollbar = nullptr;
    void* mCellOwner = nullptr;
    TCellCallback mCellCallback = nullptr;
    void* mProgressOwner = nullptr;
    TProgressCallback mProgressCallback = nullptr;
    void* mSelectionOwner = nullptr;
    TSelectionCallback mSelectionCallback = nullptr;
    CRect mSelection;
    bool mOutlineSelection = false;
    int32_t mDragRow = 0;
    int32_t mDragColumn = 0;
    bool mDragging = false;
    TTitleCallback mTitleCallback = nullptr;
    TMouseDownCallback mMouseDownCallback = nullptr;
    TDoubleClickCallback mDoubleClickCallback = nullptr;
    TWheelCallback mWheelCallback = nullptr;
    // The frame, made ready to blit when it is rendered: a full repaint only blits it.
    CSurface mFrame;
    bool mEnabled = true;
    bool mTwoLineCells = false;
    // Per visible row slot and column; emptied when the column count changes.
    std::vector<CCellPicture> mCellPictures;
};
