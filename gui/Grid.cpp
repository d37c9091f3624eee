// The grid: geometry and hit test, full and per-row repaint, cells drawn as images, selection, mouse and scrolling.
#include "gui/Grid.h"

#include <algorithm>

#include "gui/Draw.h"
#include "gui/DrawText.h"
#include "gui/FontManager.h"
#include "gui/Scrollbar.h"
#include "shared/foundation/Util.h"
#include "shared/resources/GlyphManager.h"

namespace {

// Cells start this far right of the grid's left edge.
constexpr int32_t kCellMargin = 5;
// Rows start this far below the header band.
constexpr int32_t kRowOffset = 4;
// The text of a cell starts this far right of its images.
constexpr int32_t kTextIndent = 5;
// Titles start this far right of their column.
constexpr int32_t kTitleIndent = 9;
// Factor the foreground colour is scaled by for the divider line under the header and for the
// highlight colour of selected cells.
constexpr float kShade = 0.6f;
// Grids at least this wide draw only their background and frame.
constexpr uint32_t kMaxDrawnWidth = 1000;
// Longer texts lose their middle at once, so shortening never measures a huge text.
constexpr size_t kMaxMeasuredLength = 256;

}  // namespace

// The grid starts 400 x 250; outlineSelection decides whether IsOutlined ever reports a selected
// cell, and so whether selected cells get a drawn outline.
CGrid::CGrid(CArea* parent, bool outlineSelection)
    : CArea(parent, 400, 250), mOutlineSelection(outlineSelection)
{
    SetName("CGrid");
    // Falls back to the font manager's default when no "arial" is listed, or to no font at all, in
    // which case cells draw no text.
    SetFont(gFontManager.GetFont("arial"));
    SetFontSize(kFontSize);
    mScrollbar = new CScrollbar(this);
    mScrollbar->SetCallback(this, &CGrid::OnScrollbar);
    mScrollbar->SetEndsShown(true);
    AddChild(mScrollbar);
    SetTextColour(GetForeground());
    // Must follow the creation of mScrollbar, since UpdateScrollbar passes the range straight to
    // it.
    UpdateScrollbar();
    UpdateVisibleRows();
    mSelection = CRect();
    // Frame and scroll bar in place even when the owner keeps the default size.
    Layout();
}

CGrid::~CGrid() = default;

// --- Callbacks ---

void CGrid::SetColumnTitleCallback(void* owner, TTitleCallback callback)
{
    // The title, mouse-down, double-click and wheel setters all write the one mCallbackOwner, so
    // whichever of them is called last decides the owner passed to all four callbacks.
    mCallbackOwner = owner;
    mTitleCallback = callback;
}

void CGrid::SetMouseDownCallback(void* owner, TMouseDownCallback callback)
{
    mCallbackOwner = owner;
    mMouseDownCallback = callback;
}

void CGrid::SetDoubleClickCallback(void* owner, TDoubleClickCallback callback)
{
    mCallbackOwner = owner;
    mDoubleClickCallback = callback;
}

void CGrid::SetWheelCallback(void* owner, TWheelCallback callback)
{
    mCallbackOwner = owner;
    mWheelCallback = callback;
}

void CGrid::SetCellCallback(void* owner, TCellCallback callback)
{
    mCellOwner = owner;
    mCellCallback = callback;
}

// When set, this callback is used instead of the cell callback in DrawCell, and its progress value
// adds a strip to the cell.
void CGrid::SetCellProgressCallback(void* owner, TProgressCallback callback)
{
    mProgressOwner = owner;
    mProgressCallback = callback;
}

void CGrid::SetSelectionCallback(void* owner, TSelectionCallback callback)
{
    mSelectionOwner = owner;
    mSelectionCallback = callback;
}

// --- Setters ---

void CGrid::SetForeground(const CColour8& colour)
{
    CArea::SetForeground(colour);
    // The frame image is built from the foreground colour in RenderFrame, so a new colour needs a
    // new layout to take effect.
    Relayout();
}

void CGrid::SetEnabled(bool enabled)
{
    if (enabled == mEnabled)
        return;
    mEnabled = enabled;
    UpdateScrollbar();
    Invalidate();
}

bool CGrid::IsEnabled() const
{
    return mEnabled;
}

void CGrid::Invalidate()
{
    // Draw repaints everything while mFullRepaint is set; per-row invalidation calls
    // CArea::Invalidate directly so that it leaves this flag alone.
    mFullRepaint = true;
    CArea::Invalidate();
}

void CGrid::SetColumnCount(uint32_t count)
{
    // At least one column keeps ColumnExtent's mColumnCount - 1 from wrapping and the width
    // divisions from dividing by zero; the cached pictures go because their index depends on the
    // column count.
    count = std::min(std::max(count, 1u), kMaxColumns);
    if (count == mColumnCount)
        return;
    mColumnCount = count;
    mCellPictures.clear();
    UpdateScrollbar();
    Invalidate();
}

void CGrid::SetRowCount(uint32_t count)
{
    // The first visible row is pulled back so the last page ends at the last row: 100 rows, 10
    // visible, first 95, new count 50 gives lastFirst 40 and first 40; a count below the page
    // height gives 0.
    count = std::min(count, kMaxRows);
    if (count == mRowCount)
        return;
    mRowCount = count;
    const int64_t lastFirst = int64_t(mRowCount) - int64_t(mVisibleRowCount);
    if (lastFirst < int64_t(mFirstVisibleRow))
        mFirstVisibleRow = uint32_t(std::max<int64_t>(lastFirst, 0));
    UpdateScrollbar();
    Invalidate();
}

void CGrid::SetTwoLineCells(bool twoLines)
{
    if (twoLines == mTwoLineCells)
        return;
    mTwoLineCells = twoLines;
    // One- and two-line cells break their text differently, so no cached picture can be reused.
    mCellPictures.clear();
    Invalidate();
}

std::vector<std::string> CGrid::GetShownLines(uint32_t column, uint32_t row) const
{
    // The subtraction is unsigned but is reached only once row >= mFirstVisibleRow holds.
    if (row < mFirstVisibleRow || row - mFirstVisibleRow >= mVisibleRowCount || column >= mColumnCount)
        return std::vector<std::string>();
    // Pictures are indexed by position in the view, not by absolute row.
    const size_t index = size_t(row - mFirstVisibleRow) * mColumnCount + column;
    if (index >= mCellPictures.size() || !mCellPictures[index].valid)
        return std::vector<std::string>();
    return mCellPictures[index].lines;
}

void CGrid::SetEqualColumns(bool equal)
{
    if (equal == mEqualColumns)
        return;
    mEqualColumns = equal;
    UpdateScrollbar();
    Invalidate();
}

// Columns at or past kMaxColumns are ignored; any gap below the given column is filled with
// kDefaultColumnWidth.
void CGrid::SetColumnWidth(uint32_t column, uint32_t width)
{
    if (column >= kMaxColumns)
        return;
    if (mColumnWidths.size() <= column)
        mColumnWidths.resize(column + 1, kDefaultColumnWidth);
    mColumnWidths[column] = width;
    UpdateScrollbar();
    Invalidate();
}

uint32_t CGrid::GetColumnWidth(uint32_t column) const
{
    return column < mColumnWidths.size() ? mColumnWidths[column] : kDefaultColumnWidth;
}

void CGrid::SetRowHeight(uint32_t height)
{
    height = std::max(height, 1u);
    if (height == mRowHeight)
        return;
    mRowHeight = height;
    // Layout makes the scroll bar as wide as a row is high, so its ends are set to the same
    // length.
    mScrollbar->SetEndLength(int32_t(height));
    Relayout();
}

void CGrid::ScrollToRow(uint32_t row)
{
    // Puts the row in the middle of the view: 10 visible rows and row 50 give first 45; row 98 of
    // 100 gives 93, capped to 90; row 2 gives -3, raised to 0.
    int64_t first = int64_t(row) - int64_t(mVisibleRowCount / 2);
    first = std::min<int64_t>(first, int64_t(mRowCount) - int64_t(mVisibleRowCount));
    mFirstVisibleRow = uint32_t(std::max<int64_t>(first, 0));
    Invalidate();
    UpdateScrollbar();
}

// --- Selection ---

void CGrid::ClearSelection()
{
    // Only empties the rectangle: it neither repaints nor calls the selection callback.
    mSelection.SetWidth(0);
    mSelection.SetHeight(0);
}

bool CGrid::IsOutlined(uint32_t column, uint32_t row, bool) const
{
    // The selection is kept in cell units, x as column and y as row; the third argument is not
    // used.
    return mOutlineSelection && mSelection.Contains(CPoint(int32_t(column), int32_t(row)));
}

void CGrid::SetSelection(const CRect& selection)
{
    if (selection == mSelection)
        return;
    mSelection = selection;
    // A selection starting below the row count is emptied (a y equal to the count stays); the
    // callback comes last and only when the selection changed.
    if (mSelection.GetY() > int64_t(mRowCount))
    {
        mSelection.SetWidth(0);
        mSelection.SetHeight(0);
    }
    Invalidate();
    if (mSelectionCallback != nullptr)
        mSelectionCallback(mSelectionOwner, this);
}

CRect CGrid::SpanCells(int32_t column1, int32_t row1, int32_t column2, int32_t row2)
{
    // Negative cells, such as the header's row -1 from CellAt, are raised to 0; the span includes
    // both corners, so (3, 5) to (1, 2) gives x 1, y 2, 3 wide and 4 high.
    row1 = std::max(row1, 0);
    row2 = std::max(row2, 0);
    column1 = std::max(column1, 0);
    column2 = std::max(column2, 0);
    return CRect(std::min(column1, column2), std::min(row1, row2),
        uint32_t(std::abs(column2 - column1)) + 1, uint32_t(std::abs(row2 - row1)) + 1);
}

void CGrid::StartDrag(int32_t row, int32_t column)
{
    // The anchor cell from which OnMouseMove spans the selection until the mouse goes up.
    mDragging = true;
    mDragRow = row;
    mDragColumn = column;
}

// --- Geometry ---

bool CGrid::IsRowVisible(uint32_t row) const
{
    // Summed in 64 bits so a first row near the top of the range cannot wrap.
    return row >= mFirstVisibleRow && uint64_t(row) < uint64_t(mFirstVisibleRow) + mVisibleRowCount;
}

uint32_t CGrid::EqualColumnWidth() const
{
    // The width less the scroll bar (one row height) and 6 pixels, split evenly: width 400, row
    // height 20 and 3 columns give 374 / 3 = 124.
    const int64_t room = int64_t(GetWidth()) - int64_t(mRowHeight) - 6;
    return room > 0 ? uint32_t(room / mColumnCount) : 0;
}

void CGrid::ColumnExtent(uint32_t column, int64_t& x, uint32_t& width) const
{
    const uint32_t last = mColumnCount - 1;
    column = std::min(column, last);
    if (mEqualColumns)
    {
        const uint32_t base = EqualColumnWidth();
        x = kCellMargin + int64_t(column) * base;
        width = base;
        if (column == last)
        {
            // The last column takes the remainder of a room 5 pixels in: width 400, row height 20
            // and 3 columns give 375 % 3 = 0, so it stays 124.
            const int64_t room = int64_t(GetWidth()) - int64_t(mRowHeight) - 5;
            if (room > 0)
                width += uint32_t(room % mColumnCount);
        }
        width = std::min(width, GetWidth());
        return;
    }
    // Columns before the asked one add their widths: widths 100 and 150 with width 400 and row
    // height 20 put the third at x 255 and leave it 400 - 20 - 2 - 255 = 123.
    x = kCellMargin;
    for (uint32_t c = 0; c < column; ++c)
        x += GetColumnWidth(c);
    if (column == last)
    {
        // The last column ends 2 pixels before the scroll bar, or has no room at all.
        const int64_t rest = int64_t(GetWidth()) - int64_t(mRowHeight) - 2 - x;
        width = uint32_t(std::max<int64_t>(rest, 0));
    }
    else
    {
        width = GetColumnWidth(column);
    }
}

CRect CGrid::CellRect(uint32_t column, uint32_t row) const
{
    int64_t x = 0;
    uint32_t width = 0;
    ColumnExtent(column, x, width);
    // The header takes the first row slot, so with row height 20 and first row 10, row 12 starts
    // at 3 * 20 + 4 = 64; a height of one less leaves a pixel between rows.
    const int64_t top = (int64_t(row) - int64_t(mFirstVisibleRow) + 1) * mRowHeight + kRowOffset;
    return CRect(int32_t(x), int32_t(top), width, mRowHeight - 1);
}

void CGrid::CellAt(const CPoint& point, int32_t& column, int32_t& row) const
{
    // Rows as drawn: each starts kRowOffset below its slot of row height.
    const int64_t rowsTop = int64_t(mRowHeight) + kRowOffset;
    // Points in the header band give row -1, which double-click treats as a column click.
    if (point.y < rowsTop)
    {
        row = -1;
    }
    else
    {
        // With row height 20 a point at y 64 lies 40 below rowsTop 24, in slot 2.
        const int64_t slot = (int64_t(point.y) - rowsTop) / mRowHeight;
        if (slot >= int64_t(mVisibleRowCount))
            row = int32_t(mRowCount);  // below the drawn rows: no row
        else
            row = int32_t(mFirstVisibleRow + slot);
    }
    // Columns as drawn: after the left margin, each as wide as its cell.
    int64_t rest = int64_t(point.x) - kCellMargin;
    uint32_t c = 0;
    while (c < mColumnCount)
    {
        // A point left of the margin falls in column 0; one past every column gives mColumnCount.
        rest -= CellRect(c, 0).GetWidth();
        if (rest < 0)
            break;
        ++c;
    }
    column = int32_t(c);
}

// The room for the columns first..last once the other columns, the scroll bar and 15 pixels are
// taken: width 400, row height 20, two other columns of 100 and a span of two give 165, so 82 each
// with remainder 1.
uint32_t CGrid::GetSpreadWidth(uint32_t firstColumn, uint32_t lastColumn, uint32_t& remainder) const
{
    remainder = 0;
    if (lastColumn < firstColumn)
        return 0;
    int64_t room = int64_t(GetWidth()) - int64_t(mRowHeight) - 15;
    for (uint32_t c = 0; c < mColumnCount; ++c)
    {
        if (c < firstColumn || c > lastColumn)
            room -= GetColumnWidth(c);
    }
    if (room <= 0)
        return 0;
    const int64_t count = int64_t(lastColumn) - int64_t(firstColumn) + 1;
    remainder = uint32_t(room % count);
    return uint32_t(room / count);
}

CColour8 CGrid::GetHighlightColour() const
{
    return GetForeground() * kShade;
}

// --- Layout and scrolling ---

void CGrid::Layout()
{
    // The frame is built for the new size first; the scroll bar is then put against the right
    // edge, a row height wide and as high as the grid, at its old y.
    RenderFrame();
    mScrollbar->SetRect(CRect(int32_t(GetWidth()) - int32_t(mRowHeight), mScrollbar->GetY(), mRowHeight,
        GetHeight()));
    UpdateVisibleRows();
    UpdateScrollbar();
}

void CGrid::RenderFrame()
{
    CImage frame;
    gGlyphManager.GetFrame(frame, int(GetWidth()), int(GetHeight()), false, false);
    frame.Fill(GetForeground(), true);
    // The divider under the header is drawn only when the grid is more than 60 wide and more than
    // 100 high.
    if (GetWidth() > 60 && GetHeight() > 100)
    {
        const int32_t y = int32_t(mRowHeight) + 1;
        frame.DrawLine(CPoint(3, y), CPoint(int32_t(GetWidth()) - int32_t(mRowHeight), y),
            GetForeground() * kShade);
    }
    // Kept in mFrame so each full repaint blits the frame without building it again.
    SetBlitImage(mFrame, frame);
}

void CGrid::UpdateVisibleRows()
{
    // The height less the header row and 8 pixels, in whole rows: height 250 and row height 20
    // give 222 / 20 = 11.
    const int64_t room = int64_t(GetHeight()) - int64_t(mRowHeight) - 8;
    mVisibleRowCount = room > 0 ? uint32_t(room / mRowHeight) : 0;
    // Keeps the grid and its scroll bar agreeing on the range, so neither
    // pulls the other back again and again.
    const uint32_t lastFirst = mRowCount > mVisibleRowCount ? mRowCount - mVisibleRowCount : 0;
    mFirstVisibleRow = std::min(mFirstVisibleRow, lastFirst);
}

void CGrid::UpdateScrollbar()
{
    mScrollbar->SetEnabled(mEnabled);
    mScrollbar->SetRange(mRowCount, mVisibleRowCount, mFirstVisibleRow);
}

void CGrid::OnScrollbar(void* owner, CScrollbar*)
{
    // A static callback: the owner given at SetCallback is the grid itself.
    CGrid* grid = static_cast<CGrid*>(owner);
    if (grid->mEnabled)
    {
        grid->mFirstVisibleRow = grid->mScrollbar->GetPosition();
        // Scrolling repaints only the rows; the header and frame stay as drawn.
        grid->InvalidateVisibleRows();
    }
    // A disabled grid puts the scroll bar back.
    grid->UpdateScrollbar();
}

void CGrid::InvalidateRow(uint32_t row)
{
    // Rows outside the view are not queued, and each row is queued at most once.
    if (!IsRowVisible(row))
        return;
    if (std::find(mRepaintRows.begin(), mRepaintRows.end(), row) != mRepaintRows.end())
        return;
    mRepaintRows.push_back(row);
    CArea::Invalidate();
}

void CGrid::InvalidateVisibleRows()
{
    // Stops at the last row or the end of the view, whichever comes first.
    for (uint32_t row = mFirstVisibleRow; row < mRowCount && IsRowVisible(row); ++row)
    {
        if (std::find(mRepaintRows.begin(), mRepaintRows.end(), row) != mRepaintRows.end())
            continue;
        mRepaintRows.push_back(row);
        CArea::Invalidate();
    }
}

// --- Drawing ---

void CGrid::Draw()
{
    if (mFullRepaint)
    {
        Fill(GetBackground());
        DrawSurface(CPoint(0, 0), mFrame.GetSurface());
        // Grids of 60 pixels or less, or of kMaxDrawnWidth and more, show only background and
        // frame.
        if (GetWidth() > 60 && GetWidth() < kMaxDrawnWidth)
        {
            DrawHeader();
            DrawRows();
        }
        mFullRepaint = false;
        // Every visible row was just drawn, so queued rows are dropped.
        mRepaintRows.clear();
        return;
    }
    // Iterates a copy, so a row queued while drawing (a cell callback may call InvalidateRow) does
    // not disturb the loop; the clear below drops it.
    const std::vector<uint32_t> rows = mRepaintRows;
    for (uint32_t row : rows)
    {
        if (IsRowVisible(row))
            DrawRow(row);
    }
    mRepaintRows.clear();
}

std::string CGrid::GetColumnTitle(uint32_t column)
{
    std::string title;
    // Without a title callback every title is empty.
    if (mTitleCallback != nullptr)
        mTitleCallback(mCallbackOwner, this, column, title);
    return title;
}

void CGrid::DrawHeader()
{
    if (GetTextColour() != GetForeground())
        CArea::SetTextColour(GetForeground());
    // The middle of the header band, 2 pixels below half a row height.
    const int32_t middle = int32_t(mRowHeight / 2) + 2;
    int64_t x = 0;
    for (uint32_t column = 0; column < mColumnCount; ++column)
    {
        // Equal columns place titles at column times the shared width, with no cell margin;
        // otherwise titles follow the summed widths.
        const uint32_t width = mEqualColumns ? EqualColumnWidth() : GetColumnWidth(column);
        if (mEqualColumns)
            x = int64_t(column) * width;
        // Titles fit the column as drawn: the last listed column takes the rest of the row.
        const uint32_t room = CellRect(column, mFirstVisibleRow).GetWidth();
        const std::string title = Util::ShortenMiddleToFit(GetColumnTitle(column),
            [this, room](const std::string& shown) {
                int32_t textWidth = 0;
                int32_t textHeight = 0;
                GetTextSize(shown, textWidth, textHeight);
                return textWidth <= int64_t(room);
            },
            Util::kShortTextLength, kMaxMeasuredLength);
        const CPoint at(int32_t(x) + kTitleIndent, middle);
        DrawText(title, at, ALIGN_LEFT, ALIGN_MIDDLE);
        // A disabled grid hatches each title's text rectangle, centred on the header's middle like
        // the text.
        if (!mEnabled)
        {
            CRect line;
            TextLineRect(title, line);
            line = CRect(at.x, at.y - int32_t(line.GetHeight() / 2), line.GetWidth(), line.GetHeight());
            HatchRect(line, false);
        }
        if (!mEqualColumns)
            x += width;
    }
}

void CGrid::DrawRows()
{
    // No rows are drawn unless the grid is more than two row heights high.
    if (GetHeight() <= 2 * mRowHeight)
        return;
    for (uint32_t row = mFirstVisibleRow; row < mRowCount && IsRowVisible(row); ++row)
        DrawRow(row);
}

void CGrid::DrawRow(uint32_t row)
{
    for (uint32_t column = 0; column < mColumnCount; ++column)
        DrawCell(column, row);
}

void CGrid::DrawCell(uint32_t column, uint32_t row)
{
    const CRect cell = CellRect(column, row);
    // A cell with no content callback or no width stays as the full repaint left it.
    if ((mCellCallback == nullptr && mProgressCallback == nullptr) || cell.GetWidth() == 0)
        return;

    std::string text;
    CColour8 textColour = GetForeground();
    bool highlighted = false;
    std::vector<CImage> images;
    // A progress below 0 draws no strip; above 1 is cut to 1 below.
    float progress = -1.0f;
    if (mProgressCallback != nullptr)
        mProgressCallback(mProgressOwner, this, column, row, text, textColour, highlighted, images, progress);
    else
        mCellCallback(mCellOwner, this, column, row, text, textColour, highlighted, images);
    progress = std::min(progress, 1.0f);
    Util::CutMiddle(text, kMaxMeasuredLength);

    CColour8 background = GetBackground();
    if (highlighted)
    {
        background = GetHighlightColour();
        // On a highlighted cell text in the default colour takes the background colour, since the
        // background becomes the shaded foreground.
        if (textColour == GetForeground())
            textColour = GetBackground();
    }

    // The description of what the cell would show; when it matches the cached one, the cached
    // surface is blitted without rendering again.
    CCellPicture shown;
    shown.valid = true;
    shown.text = text;
    shown.textColour = textColour;
    shown.background = background;
    shown.foreground = GetForeground();
    shown.highlighted = highlighted;
    shown.outlined = IsOutlined(column, row, highlighted);
    shown.images = std::move(images);
    shown.progress = progress;
    shown.width = cell.GetWidth();
    shown.height = cell.GetHeight();
    shown.font = GetFont();
    shown.fontName = GetFont() != nullptr ? GetFont()->GetName() : std::string();
    shown.fontSize = GetFontSize();
    CCellPicture* slot = CellPicture(column, row);
    if (slot != nullptr && slot->valid && slot->Shows(shown))
    {
        DrawSurface(cell.GetPosition(), slot->picture.GetSurface());
        return;
    }

    CImage image(cell);
    image.Fill(background, false);

    // Each image takes the cell height plus 1 and the text 2 more: height 19 and two images give
    // 42, so a 100 wide cell leaves 100 - 8 - 42 = 50 for text.
    const int64_t textStart = shown.images.empty() ? 0 : int64_t(shown.images.size()) * (cell.GetHeight() + 1) + 2;
    // Compared as unsigned: a cell too narrow for its images leaves the text whole.
    const uint32_t room = uint32_t(int64_t(cell.GetWidth()) - 8 - textStart);
    shown.lines = FitCellText(text, room, cell.GetHeight());

    if (GetFont() != nullptr)
    {
        int32_t textWidth = 0;
        int32_t lineHeight = 0;
        // The line height is measured on an empty text.
        GetTextSize(std::string(), textWidth, lineHeight);
        // Lines are a line height apart, centred on the cell's middle together.
        int32_t y = int32_t(image.GetHeight() / 2) - int32_t(shown.lines.size() - 1) * lineHeight / 2;
        CColour8 fill = background;
        for (const std::string& line : shown.lines)
        {
            DrawTextOnImage(image, line, fill, textColour, int32_t(textStart) + kTextIndent, y, GetFont()->GetName(),
                GetFontSize(), ALIGN_LEFT, ALIGN_MIDDLE);
            // Later lines draw over the first one's fill.
            fill = CColour8(0, 0, 0, 0);
            y += lineHeight;
        }
    }

    if (shown.outlined)
    {
        // The outline runs one pixel inside the cell's edge.
        CRect outline(0, 0, image.GetWidth(), image.GetHeight());
        outline.Shrink(1);
        image.DrawRect(GetForeground(), outline);
    }

    if (!shown.images.empty())
    {
        // Images are scaled to the side of the cell's square part and placed side + 1 apart from
        // the left edge.
        CRect square = cell;
        square.FitAspect(1.0f, false);
        const uint32_t side = std::min(square.GetWidth(), square.GetHeight());
        if (side != 0)
        {
            CImage scaled(side, side);
            for (size_t i = 0; i < shown.images.size(); ++i)
            {
                scaled.ScaleFrom(shown.images[i], true);
                image.Blend(CPoint(int32_t(i * (side + 1)), 0), scaled);
            }
        }
    }

    if (progress >= 0.0f)
    {
        // The strip is the progress share of the width along the bottom fifth: width 100, height
        // 19 and 0.25 give 25 x 3 at y 16, its colours swapped.
        const uint32_t stripWidth = uint32_t(float(image.GetWidth()) * progress);
        const uint32_t stripHeight = image.GetHeight() / 5;
        if (stripWidth != 0)
        {
            const CRect strip(0, int32_t(image.GetHeight() - stripHeight), stripWidth, stripHeight);
            if (highlighted)
                image.SwapColours(textColour, background, strip);
            else
                image.SwapColours(background, textColour, strip);
        }
    }

    // Cells outside the view have no cache slot and are drawn directly each time.
    if (slot == nullptr)
    {
        DrawImage(cell.GetPosition(), image);
        return;
    }
    *slot = std::move(shown);
    SetBlitImage(slot->picture, image);
    // Without a surface (SDL out of memory) the next draw tries again.
    slot->valid = slot->picture.GetSurface() != nullptr;
    DrawSurface(cell.GetPosition(), slot->picture.GetSurface());
}

// One line when the text fits; two lines broken at a blank when enabled, the text is at most
// kMaxMeasuredLength bytes and the cell holds two line heights; otherwise one line shortened
// around its middle.
std::vector<std::string> CGrid::FitCellText(const std::string& text, uint32_t room, uint32_t height)
{
    const auto fits = [this, room](const std::string& line) {
        int32_t textWidth = 0;
        int32_t textHeight = 0;
        GetTextSize(line, textWidth, textHeight);
        return room >= uint32_t(textWidth);
    };
    if (fits(text))
        return {text};
    int32_t textWidth = 0;
    int32_t lineHeight = 0;
    GetTextSize(std::string(), textWidth, lineHeight);
    if (mTwoLineCells && text.size() <= kMaxMeasuredLength && int64_t(2) * lineHeight <= int64_t(height))
    {
        // The longest first line that fits, broken at a blank; the rest must fit as it is.
        for (size_t blank = text.rfind(' '); blank != std::string::npos && blank > 0; blank = text.rfind(' ', blank - 1))
        {
            const std::string first = text.substr(0, blank);
            if (!fits(first))
                continue;
            const std::string second = text.substr(blank + 1);
            if (!second.empty() && fits(second))
                return {first, second};
            // Once a first line fits, earlier blanks only lengthen the second line, so the search
            // stops.
            break;
        }
    }
    return {Util::ShortenMiddleToFit(text, fits)};
}

bool CGrid::CCellPicture::Shows(const CCellPicture& other) const
{
    // Compares every described field but not lines, valid or the picture itself, which follow from
    // these.
    return text == other.text && textColour == other.textColour && background == other.background
        && foreground == other.foreground && highlighted == other.highlighted && outlined == other.outlined
        && images == other.images && progress == other.progress && width == other.width
        && height == other.height && font == other.font && fontName == other.fontName
        && fontSize == other.fontSize;
}

CGrid::CCellPicture* CGrid::CellPicture(uint32_t column, uint32_t row)
{
    // A slot belongs to a position in the view, so after scrolling it holds another row's picture
    // and Shows decides whether it is reused.
    if (row < mFirstVisibleRow || row - mFirstVisibleRow >= mVisibleRowCount || column >= mColumnCount)
        return nullptr;
    const size_t index = size_t(row - mFirstVisibleRow) * mColumnCount + column;
    // The cache grows to one slot per visible cell on first use after being cleared.
    if (index >= mCellPictures.size())
        mCellPictures.resize(size_t(mVisibleRowCount) * mColumnCount);
    return &mCellPictures[index];
}

// --- Mouse ---

void CGrid::OnMouseDown(const CPoint& point, TMouseButton button)
{
    if (!mEnabled)
        return;
    int32_t column = 0;
    int32_t row = 0;
    CellAt(point, column, row);
    // The mouse-down callback runs before the selection moves to the clicked cell; a header click
    // selects row 0 because SpanCells raises -1.
    if (mMouseDownCallback != nullptr)
        mMouseDownCallback(mCallbackOwner, this, column, row, button);
    StartDrag(row, column);
    SetSelection(SpanCells(column, row, column, row));
}

void CGrid::OnMouseMove(const CPoint& point)
{
    if (!mDragging)
        return;
    int32_t column = 0;
    int32_t row = 0;
    CellAt(point, column, row);
    // Spans from the cell where the drag started to the one under the mouse.
    SetSelection(SpanCells(mDragColumn, mDragRow, column, row));
}

void CGrid::OnMouseUp(const CPoint&)
{
    mDragging = false;
}

void CGrid::OnDoubleClick(const CPoint& point, TMouseButton)
{
    if (!mEnabled)
        return;
    int32_t column = 0;
    int32_t row = 0;
    CellAt(point, column, row);
    if (row < 0)
    {
        // A double-click on the header selects the whole column and calls no double-click
        // callback.
        SetSelection(CRect(column, 0, 1, mRowCount));
        Invalidate();
        return;
    }
    if (mDoubleClickCallback != nullptr)
        mDoubleClickCallback(mCallbackOwner, this, column, row);
}

void CGrid::OnMouseWheel(const CPoint& point, int32_t step, bool& handled)
{
    if (!mEnabled)
        return;
    if (mWheelCallback != nullptr)
    {
        int32_t column = 0;
        int32_t row = 0;
        CellAt(point, column, row);
        // The wheel callback may set handled to stop the default scrolling below.
        mWheelCallback(mCallbackOwner, this, column, row, step, handled);
    }
    if (handled)
        return;
    // A step of 0 or less scrolls down one row, a positive step up one row, each only when the
    // scroll bar allows.
    if (step <= 0)
    {
        if (mScrollbar->CanScrollDown())
        {
            ++mFirstVisibleRow;
            InvalidateVisibleRows();
        }
    }
    else if (mScrollbar->CanScrollUp())
    {
        --mFirstVisibleRow;
        InvalidateVisibleRows();
    }
    UpdateScrollbar();
    // The wheel counts as handled even when the grid could not scroll.
    handled = true;
}
