// The grid: geometry and hit-test tables, which rows each paint draws, wheel and scroll bar scrolling, selection by mouse, cell looks.
#include <gtest/gtest.h>

#include <algorithm>

#include "GuiTestSupport.h"
#include "RecordingGrid.h"
#include "gui/FontManager.h"
#include "gui/Grid.h"
#include "gui/Scrollbar.h"

using namespace guitest;

namespace {

// Logs the grid's mouse and title callbacks as strings and counts selection changes; handleWheel
// decides what the wheel callback reports back.
struct TMouseLog
{
    std::vector<std::string> calls;
    int selectionChanges = 0;
    bool handleWheel = false;

    // The button arrives as a number; the tests see b0 for the left button and b1 for the right.
    static void Down(void* owner, CGrid*, int32_t column, int32_t row, TMouseButton button)
    {
        static_cast<TMouseLog*>(owner)->calls.push_back(
            "down " + std::to_string(column) + "," + std::to_string(row) + " b" + std::to_string(button));
    }
    static void Double(void* owner, CGrid*, int32_t column, int32_t row)
    {
        static_cast<TMouseLog*>(owner)->calls.push_back("double " + std::to_string(column) + "," + std::to_string(row));
    }
    static void Wheel(void* owner, CGrid*, int32_t column, int32_t row, int32_t delta, bool& handled)
    {
        TMouseLog* self = static_cast<TMouseLog*>(owner);
        self->calls.push_back("wheel " + std::to_string(column) + "," + std::to_string(row) + " "
            + std::to_string(delta));
        // The grid scrolls only when this stays false, as
        // WheelScrollsWithinTheRowsAndIsAlwaysHandled shows.
        handled = self->handleWheel;
    }
    static void Selection(void* owner, CGrid*) { ++static_cast<TMouseLog*>(owner)->selectionChanges; }
    static void Title(void* owner, CGrid*, uint32_t column, std::string& text)
    {
        static_cast<TMouseLog*>(owner)->calls.push_back("title " + std::to_string(column));
        text = "Column " + std::to_string(column);
    }
};

// Formats a rectangle as "x,y wxh" so that a failed comparison prints a readable value.
std::string Str(const CRect& r)
{
    return std::to_string(r.GetX()) + "," + std::to_string(r.GetY()) + " " + std::to_string(r.GetWidth()) + "x"
        + std::to_string(r.GetHeight());
}

// A root 800 x 600 with one recording grid at the origin, events through the
// screen's loop body, and a click clock that only makes double clicks when asked.
class GridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The root records into log; RootHeardWheel searches it to tell whether a wheel event
        // passed the grid.
        root = new CRecordingArea(nullptr, CRect(0, 0, 800, 600), &log, "root");
        grid = new CRecordingGrid(root, true);
        root->AddChild(grid);
        ResetEventState();
        SetClickClock([this] { return clock; });
        SetRootArea(root);
        // The cell recorder fills cells.asked with every cell the grid asks for; Asked and CellsOf
        // compare against it.
        cells.Attach(*grid);
        grid->SetMouseDownCallback(&mouse, &TMouseLog::Down);
        grid->SetDoubleClickCallback(&mouse, &TMouseLog::Double);
        grid->SetSelectionCallback(&mouse, &TMouseLog::Selection);
    }
    void TearDown() override
    {
        SetRootArea(nullptr);
        SetClickClock(nullptr);
        ResetEventState();
        delete root;
    }

    void Press(int x, int y, int button = SDL_BUTTON_LEFT)
    {
        // Each press advances the clock by 1000, so separate presses never make a double click;
        // DoubleClick adds only 10 before its second press.
        clock += 1000;
        HandleEvent(ButtonEvent(true, button, x, y));
    }
    void Release(int x, int y) { HandleEvent(ButtonEvent(false, SDL_BUTTON_LEFT, x, y)); }
    void Move(int x, int y) { HandleEvent(MotionEvent(x, y)); }
    void Click(int x, int y)
    {
        Press(x, y);
        Release(x, y);
    }
    void DoubleClick(int x, int y)
    {
        Click(x, y);
        clock += 10;
        // The second press is sent directly rather than through Press, so the clock step stays at
        // 10 and the two presses form a double click.
        HandleEvent(ButtonEvent(true, SDL_BUTTON_LEFT, x, y));
        Release(x, y);
    }
    // The wheel arrives as a button press with SDL's wheel-up or wheel-down button.
    void Wheel(int x, int y, bool up) { HandleEvent(ButtonEvent(true, up ? SDL_BUTTON_WHEELUP : SDL_BUTTON_WHEELDOWN, x, y)); }
    // Paints and returns what the grid drew.
    std::vector<std::string> PaintNow()
    {
        // Takes the earlier drawing first, so that the returned list holds only what this paint
        // drew.
        grid->TakeDrawn();
        cells.asked.clear();
        root->Paint();
        return grid->TakeDrawn();
    }
    // The cells asked during the last paint, as "c,r".
    std::vector<std::string> Asked() const
    {
        // Cells come back in the order they were asked, one "column,row" string each.
        std::vector<std::string> out;
        for (const auto& cell : cells.asked)
            out.push_back(std::to_string(cell.first) + "," + std::to_string(cell.second));
        return out;
    }
    // Row-major with columns innermost, matching the grid's paint order; for example, (2, 0, 1)
    // gives 0,0 1,0 0,1 1,1.
    static std::vector<std::string> CellsOf(uint32_t columns, uint32_t first, uint32_t last)
    {
        std::vector<std::string> out;
        for (uint32_t row = first; row <= last; ++row)
            for (uint32_t column = 0; column < columns; ++column)
                out.push_back(std::to_string(column) + "," + std::to_string(row));
        return out;
    }
    bool RootHeardWheel() const
    {
        return std::any_of(log.begin(), log.end(), [](const std::string& s) { return s.find("wheel") != std::string::npos; });
    }
    void ExpectBarFollows()
    {
        // The scroll bar must mirror the grid: position equals the first visible row, total equals
        // the row count, and visible equals the visible row count.
        EXPECT_EQ(grid->GetFirstVisibleRow(), grid->GetScrollbar()->GetPosition());
        EXPECT_EQ(grid->GetRowCount(), grid->GetScrollbar()->GetTotal());
        EXPECT_EQ(grid->GetVisibleRowCount(), grid->GetScrollbar()->GetVisible());
    }

    std::vector<std::string> log;
    CRecordingArea* root = nullptr;
    CRecordingGrid* grid = nullptr;
    TCellRecorder cells;
    TMouseLog mouse;
    uint32_t clock = 0;
};

}  // namespace

TEST_F(GridTest, DefaultsAndLimits)
{
    // The default grid is 400 x 250 at the origin, with five visible rows of 35 and a 35-wide
    // scroll bar along the right edge.
    EXPECT_EQ(CRect(0, 0, 400, 250), grid->GetRect());
    EXPECT_EQ(1u, grid->GetColumnCount());
    EXPECT_EQ(0u, grid->GetRowCount());
    EXPECT_EQ(5u, grid->GetVisibleRowCount());
    EXPECT_EQ(35u, grid->GetRowHeight());
    EXPECT_EQ(11, grid->GetFontSize());
    EXPECT_TRUE(grid->GetEqualColumns());
    EXPECT_EQ(CRect(365, 0, 35, 250), grid->GetScrollbar()->GetRect());
    EXPECT_TRUE(grid->GetScrollbar()->GetEndsShown());
    EXPECT_EQ(0u, grid->GetSelection().GetWidth());
    EXPECT_EQ(0u, grid->GetSelection().GetHeight());
    EXPECT_EQ("", grid->GetColumnTitle(0));

    grid->SetRowCount(600);
    // The row count is capped at 512, so 600 becomes 512.
    EXPECT_EQ(512u, grid->GetRowCount());
    grid->SetColumnCount(0);
    // The column count stays between 1 and 32.
    EXPECT_EQ(1u, grid->GetColumnCount());
    grid->SetColumnCount(40);
    EXPECT_EQ(32u, grid->GetColumnCount());
    grid->SetRowHeight(0);
    EXPECT_EQ(1u, grid->GetRowHeight());
    // A row height of 0 becomes 1, and the scroll bar's end length follows the row height.
    EXPECT_EQ(1u, uint32_t(grid->GetScrollbar()->GetEndLength()));
}

TEST(GridGeometry, CellRectangles)
{
    struct TCase
    {
        const char* what;
        uint32_t width;
        uint32_t columns;
        // Listed widths go to the first columns in order; columns not listed take the default
        // width.
        std::vector<uint32_t> listed;  // empty: equal columns
        uint32_t firstVisible;
        uint32_t column, row;
        CRect expected;
    };
    const TCase cases[] = {
        {"2 equal, first", 400, 2, {}, 0, 0, 0, CRect(5, 39, 179, 34)},
        {"2 equal, second", 400, 2, {}, 0, 1, 0, CRect(184, 39, 179, 34)},
        {"2 equal, row 2", 400, 2, {}, 0, 1, 2, CRect(184, 109, 179, 34)},
        {"past the last is the last", 400, 2, {}, 0, 7, 0, CRect(184, 39, 179, 34)},
        {"7 equal, last takes the rest", 400, 7, {}, 0, 6, 0, CRect(5 + 6 * 51, 39, 54, 34)},
        {"scrolled: first visible row on top", 400, 1, {}, 3, 0, 3, CRect(5, 39, 359, 34)},
        {"scrolled: row above is above the rows", 400, 1, {}, 3, 0, 2, CRect(5, 4, 359, 34)},
        {"listed, first", 400, 3, {100, 150}, 0, 0, 0, CRect(5, 39, 100, 34)},
        {"listed, second", 400, 3, {100, 150}, 0, 1, 0, CRect(105, 39, 150, 34)},
        {"listed, last ends before the bar", 400, 3, {100, 150}, 0, 2, 0, CRect(255, 39, 108, 34)},
        {"listed, unlisted middle is 50", 400, 3, {100}, 0, 2, 0, CRect(155, 39, 208, 34)},
        {"listed too wide: last has no width", 400, 3, {300, 200}, 0, 2, 0, CRect(505, 39, 0, 34)},
        {"equal in a grid narrower than the bar", 30, 2, {}, 0, 1, 0, CRect(5, 39, 0, 34)},
    };
    // Every case gets a fresh grid with 20 rows, so scrolling and listed widths never carry over
    // between cases.
    for (const TCase& c : cases)
    {
        CGrid grid(nullptr, false);
        grid.SetWidth(c.width);
        grid.SetColumnCount(c.columns);
        grid.SetRowCount(20);
        if (!c.listed.empty())
        {
            grid.SetEqualColumns(false);
            for (uint32_t i = 0; i < c.listed.size(); ++i)
                grid.SetColumnWidth(i, c.listed[i]);
        }
        // ScrollToRow centres the given row, so asking for first + 5 / 2 lands on the wanted first
        // row; for example, 3 + 2 = 5 gives a first visible row of 3. The ASSERT stops the case if
        // it does not.
        grid.ScrollToRow(c.firstVisible + grid.GetVisibleRowCount() / 2);
        ASSERT_EQ(c.firstVisible, grid.GetFirstVisibleRow()) << c.what;
        // In the row-above case, row 2 with row 3 on top sits one 35-pixel step above y 39, at y
        // 4.
        EXPECT_EQ(Str(c.expected), Str(grid.CellRect(c.column, c.row))) << c.what;
    }
}

TEST(GridGeometry, CellAtMatchesTheDrawnCellsOnBothSidesOfEveryEdge)
{
    // Two equal columns: x 5..183 and 184..362; rows 35 apart from y 39, each
    // 34 high, then a 1-pixel gap; five rows fit.
    struct TCase
    {
        // The point to hit-test and the column and row that CellAt should report.
        int32_t x, y;
        int32_t column, row;
    };
    // y 73 is the one-pixel gap under row 0 (39..72) yet still hits row 0. y 214, below the last
    // drawn row, hits row 20, which is the row count. x 363 and beyond hit column 2, past the last
    // column.
    const TCase cases[] = {
        {50, 0, 0, -1},    {50, 34, 0, -1},   {50, 38, 0, -1},  // header band and the offset
        {50, 39, 0, 0},    {50, 72, 0, 0},    {50, 73, 0, 0},   // row 0: top, bottom pixel, gap
        {50, 74, 0, 1},    {50, 108, 0, 1},   {50, 109, 0, 2},
        {50, 213, 0, 4},   {50, 214, 0, 20},  {50, 249, 0, 20},  // last drawn row, then no row
        {0, 100, 0, 1},    {4, 100, 0, 1},    {183, 100, 0, 1}, {184, 100, 1, 1},
        {362, 100, 1, 1},  {363, 100, 2, 1},  {390, 100, 2, 1},  // right of the columns: past the last
    };
    CGrid grid(nullptr, false);
    grid.SetColumnCount(2);
    grid.SetRowCount(20);
    for (const TCase& c : cases)
    {
        // Start values that no case expects, so a result left unwritten by CellAt shows up as a
        // failure.
        int32_t column = -5;
        int32_t row = -5;
        grid.CellAt(CPoint(c.x, c.y), column, row);
        EXPECT_EQ(c.column, column) << c.x << "," << c.y;
        EXPECT_EQ(c.row, row) << c.x << "," << c.y;
        // A point on a row's drawn rectangle hits that row.
        if (row >= 0 && row < 20 && column < 2)
        {
            // The exceptions are exactly the hits that lie outside every cell rectangle: x below 5
            // is the left margin, and a y with y % 35 == 3 is a gap row, such as 73 = 2 * 35 + 3.
            EXPECT_TRUE(grid.CellRect(uint32_t(column), uint32_t(row)).Contains(CPoint(c.x, c.y))
                || c.x < 5 || c.y % 35 == 3) << c.x << "," << c.y;
        }
    }

    // Scrolled to row 10 (first visible 8): the slots shift with it.
    grid.ScrollToRow(10);
    // ScrollToRow(10) centres row 10, making 8 the first visible row; slot 0 at y 39 then hits row
    // 8 and slot 4 at y 213 hits row 12.
    int32_t column = 0;
    int32_t row = 0;
    grid.CellAt(CPoint(50, 39), column, row);
    EXPECT_EQ(8, row);
    grid.CellAt(CPoint(50, 213), column, row);
    EXPECT_EQ(12, row);

    // Three rows: the slot after the last is no row (the row count).
    CGrid few(nullptr, false);
    // With only three rows, the slot right after row 2 hits row 3, the row count, rather than no
    // row.
    few.SetRowCount(3);
    few.CellAt(CPoint(50, RowY(2) + 16), column, row);
    EXPECT_EQ(2, row);
    few.CellAt(CPoint(50, RowY(3)), column, row);
    EXPECT_EQ(3, row);

    // Listed widths too wide for the grid: a point far right ends the search.
    CGrid wide(nullptr, false);
    // Columns listed at 300 and 200 reach past the grid: x 390 falls inside column 1, which spans
    // 305..505, and x 2000 gives 3, the column count.
    wide.SetEqualColumns(false);
    wide.SetColumnCount(3);
    wide.SetColumnWidth(0, 300);
    wide.SetColumnWidth(1, 200);
    wide.CellAt(CPoint(390, 100), column, row);
    EXPECT_EQ(1, column);
    wide.CellAt(CPoint(2000, 100), column, row);
    EXPECT_EQ(3, column);
}

TEST(GridGeometry, VisibleRowsAndSpreadWidths)
{
    struct TCase
    {
        uint32_t height, rowHeight, visible;
    };
    // Each case gives a height, a row height and the visible row count the grid must derive from
    // them; too little height gives 0, never a negative count.
    const TCase cases[] = {{250, 35, 5}, {100, 35, 1}, {77, 35, 0}, {40, 35, 0}, {0, 35, 0}, {250, 20, 11}, {600, 35, 15}};
    for (const TCase& c : cases)
    {
        CGrid grid(nullptr, false);
        grid.SetRowHeight(c.rowHeight);
        grid.SetHeight(c.height);
        EXPECT_EQ(c.visible, grid.GetVisibleRowCount()) << c.height << "/" << c.rowHeight;
    }

    CGrid grid(nullptr, false);
    grid.SetEqualColumns(false);
    grid.SetColumnCount(3);
    grid.SetColumnWidth(0, 100);
    grid.SetColumnWidth(2, 80);
    // Column 1 and a column far past the count are both unlisted and take the default 50.
    EXPECT_EQ(50u, grid.GetColumnWidth(1));
    EXPECT_EQ(50u, grid.GetColumnWidth(9));
    // Set to 9 first so the test can see that GetSpreadWidth always writes the remainder.
    uint32_t remainder = 9;
    EXPECT_EQ(170u, grid.GetSpreadWidth(1, 1, remainder));  // 400 - 35 - 15 - 100 - 80
    EXPECT_EQ(0u, remainder);
    EXPECT_EQ(116u, grid.GetSpreadWidth(0, 2, remainder));
    EXPECT_EQ(2u, remainder);
    grid.SetColumnWidth(0, 1000);
    // Once the listed widths exceed the room, the spread width and its remainder are both 0.
    EXPECT_EQ(0u, grid.GetSpreadWidth(1, 2, remainder));
    EXPECT_EQ(0u, remainder);
    // Columns from 32 on cannot be listed.
    grid.SetColumnWidth(100000000, 5);
    // Listing an index of 32 or more is ignored, so that column keeps the default 50.
    EXPECT_EQ(50u, grid.GetColumnWidth(100000000));
}

TEST_F(GridTest, PaintDrawsHeaderAndVisibleRowsAndAsksOnlyTheirCells)
{
    grid->SetColumnCount(2);
    grid->SetRowCount(20);
    // The first paint draws the header and rows 0..4 and asks only for their ten cells.
    EXPECT_EQ(HeaderAndRows(true, 0, 4), PaintNow());
    EXPECT_EQ(CellsOf(2, 0, 4), Asked());
    // Nothing changed: nothing drawn.
    EXPECT_TRUE(PaintNow().empty());

    // The wheel scrolls one row: only the rows are drawn again.
    Wheel(100, RowY(1), false);
    // One wheel notch down moves the first row by one; the paint that follows redraws rows only,
    // without the header.
    EXPECT_EQ(1u, grid->GetFirstVisibleRow());
    ExpectBarFollows();
    EXPECT_EQ(HeaderAndRows(false, 1, 5), PaintNow());
    EXPECT_EQ(CellsOf(2, 1, 5), Asked());

    struct TCase
    {
        uint32_t row;
        uint32_t first;
    };
    // Rows 15, 19, 1 and 600 become first rows 13, 15, 0 and 15: the centred row is clamped to
    // 0..20-5, the last full page.
    const TCase cases[] = {{15, 13}, {19, 15}, {1, 0}, {600, 15}};
    for (const TCase& c : cases)
    {
        grid->ScrollToRow(c.row);
        EXPECT_EQ(c.first, grid->GetFirstVisibleRow()) << c.row;
        ExpectBarFollows();
        EXPECT_EQ(HeaderAndRows(true, c.first, c.first + 4), PaintNow()) << c.row;
    }

    // Fewer rows than fit: only those.
    grid->SetRowCount(3);
    // Shrinking to three rows pulls the first visible row back to 0.
    EXPECT_EQ(0u, grid->GetFirstVisibleRow());
    EXPECT_EQ(HeaderAndRows(true, 0, 2), PaintNow());
    EXPECT_EQ(CellsOf(2, 0, 2), Asked());
}

TEST_F(GridTest, TitlesAreAskedForEveryColumnAndNoRowsOnAGridTooWideOrTooLow)
{
    grid->SetColumnTitleCallback(&mouse, &TMouseLog::Title);
    grid->SetColumnCount(3);
    grid->SetRowCount(4);
    PaintNow();
    // A title is asked once for each column, in column order, during the paint.
    EXPECT_EQ(std::vector<std::string>({"title 0", "title 1", "title 2"}), mouse.calls);
    EXPECT_EQ("Column 1", grid->GetColumnTitle(1));

    grid->SetWidth(1000);
    // A grid too wide for the root draws nothing and asks for no cells.
    EXPECT_TRUE(PaintNow().empty());
    EXPECT_TRUE(Asked().empty());
    grid->SetWidth(400);
    grid->SetHeight(70);
    // A 70-high grid holds no full row: only the header is drawn, and the row range is empty
    // (1..0).
    EXPECT_EQ(HeaderAndRows(true, 1, 0), PaintNow());
}

TEST_F(GridTest, InvalidateRowQueuesOnlyVisibleRowsOnce)
{
    grid->SetRowCount(20);
    PaintNow();
    grid->InvalidateRow(7);
    // Row 7 is off screen, so invalidating it leaves the grid clean.
    EXPECT_FALSE(grid->IsDirty());
    grid->InvalidateRow(2);
    grid->InvalidateRow(2);
    grid->InvalidateRow(4);
    EXPECT_TRUE(grid->IsDirty());
    // Row 2 is queued twice but drawn once; the rows are drawn in row order, and no header is
    // drawn.
    EXPECT_EQ(std::vector<std::string>({"row 2", "row 4"}), PaintNow());
    EXPECT_EQ(std::vector<std::string>({"0,2", "0,4"}), Asked());
    // A queued row scrolled away before the paint is not drawn.
    grid->InvalidateRow(0);
    // The wheel scrolls row 0 out of view before the paint, so the full redraw of rows 1..5
    // replaces the queued row.
    Wheel(100, RowY(0), false);
    EXPECT_EQ(HeaderAndRows(false, 1, 5), PaintNow());
}

TEST_F(GridTest, WheelScrollsWithinTheRowsAndIsAlwaysHandled)
{
    grid->SetRowCount(8);  // 5 visible: 3 rows to scroll
    Wheel(100, RowY(0), true);
    // A wheel up at the top neither scrolls nor reaches the root.
    EXPECT_EQ(0u, grid->GetFirstVisibleRow());
    EXPECT_FALSE(RootHeardWheel());
    for (int i = 0; i < 5; ++i)
        Wheel(100, RowY(0), false);
    // Five notches down stop at 3 = 8 - 5, the last full page.
    EXPECT_EQ(3u, grid->GetFirstVisibleRow());
    ExpectBarFollows();
    // x 380 lies on the scroll bar, which spans 365..400, and the wheel scrolls the grid there
    // too.
    Wheel(380, 100, true);  // over the scroll bar, too
    EXPECT_EQ(2u, grid->GetFirstVisibleRow());
    ExpectBarFollows();
    EXPECT_FALSE(RootHeardWheel());

    // An owner that handles the wheel keeps the grid still; it hears the cell.
    mouse.handleWheel = true;
    // The callback reports "wheel 0,3 -1": RowY(1) with the first row at 2 is row 3, and -1 means
    // down.
    grid->SetWheelCallback(&mouse, &TMouseLog::Wheel);
    Wheel(200, RowY(1), false);
    EXPECT_EQ(2u, grid->GetFirstVisibleRow());
    EXPECT_EQ("wheel 0,3 -1", mouse.calls.back());
    mouse.handleWheel = false;
    Wheel(200, RowY(1), false);
    EXPECT_EQ(3u, grid->GetFirstVisibleRow());

    // A disabled grid leaves the wheel to others.
    grid->SetEnabled(false);
    // When disabled, the grid neither scrolls nor handles the wheel, so the event reaches the
    // root.
    Wheel(200, RowY(1), true);
    EXPECT_EQ(3u, grid->GetFirstVisibleRow());
    EXPECT_TRUE(RootHeardWheel());
}

TEST_F(GridTest, TrackClicksAndGripDragsScrollTheGrid)
{
    grid->SetRowCount(100);
    PaintNow();
    // A press on the track at y 200: the grip's top jumps there.
    // Free end 248 - 12 = 236; (200 - 2) / 234 * 95 = 80.
    Press(380, 200);
    // x 380 is on the scroll bar's track; the press jumps the grid straight to row 80.
    EXPECT_EQ(80u, grid->GetFirstVisibleRow());
    ExpectBarFollows();
    Release(380, 200);
    EXPECT_EQ(HeaderAndRows(false, 80, 84), PaintNow());

    // The grip now spans 200..229: drag it to the top.
    const CRect grip = grid->GetScrollbar()->GetGripRect();
    // The grip's top is now at the pressed y 200, and the next press at 210 lands on the grip and
    // starts dragging it.
    EXPECT_EQ(200, grip.GetY());
    Press(380, 210);
    EXPECT_EQ(80u, grid->GetFirstVisibleRow());
    Move(380, 120);
    const uint32_t middle = grid->GetFirstVisibleRow();
    // A drag partway up gives a first row strictly between 0 and 80, and only those rows are
    // redrawn.
    EXPECT_LT(middle, 80u);
    EXPECT_GT(middle, 0u);
    ExpectBarFollows();
    EXPECT_EQ(HeaderAndRows(false, middle, middle + 4), PaintNow());
    Move(380, 0);
    // Dragging past the top clamps the first row to 0.
    EXPECT_EQ(0u, grid->GetFirstVisibleRow());
    ExpectBarFollows();
    Release(380, 0);
    Move(380, 200);
    // Motion after the release no longer drags the grip.
    EXPECT_EQ(0u, grid->GetFirstVisibleRow());
    EXPECT_EQ(HeaderAndRows(false, 0, 4), PaintNow());
}

TEST_F(GridTest, DisabledGridPutsTheScrollBarBackAndNeverLoops)
{
    grid->SetRowCount(20);
    grid->ScrollToRow(4);
    ASSERT_EQ(2u, grid->GetFirstVisibleRow());
    grid->SetEnabled(false);
    // Disabling the grid also disables its scroll bar, so presses and drags on the bar do not
    // scroll.
    EXPECT_FALSE(grid->GetScrollbar()->IsEnabled());
    Press(380, 200);
    Move(380, 240);
    Release(380, 240);
    EXPECT_EQ(2u, grid->GetFirstVisibleRow());
    ExpectBarFollows();
    Click(100, RowY(1));
    // A click on a disabled grid reaches none of the owner's callbacks.
    EXPECT_TRUE(mouse.calls.empty());

    // The last page, then taller: the first visible row follows the larger
    // page instead of the bar and the grid pulling at each other.
    grid->ScrollToRow(19);
    // Row 19 scrolls to the last page, whose first row is 15.
    ASSERT_EQ(15u, grid->GetFirstVisibleRow());
    grid->SetHeight(600);
    EXPECT_EQ(15u, grid->GetVisibleRowCount());
    // At 600 high, 15 rows fit, so the first row is pulled back to 20 - 15 = 5 and the bar is set
    // to match.
    EXPECT_EQ(5u, grid->GetFirstVisibleRow());
    ExpectBarFollows();
    grid->SetRowHeight(10);
    // With rows 10 high, all 20 rows fit and the first row becomes 0.
    EXPECT_EQ(0u, grid->GetFirstVisibleRow());
    ExpectBarFollows();
    grid->SetEnabled(true);
    EXPECT_TRUE(grid->GetScrollbar()->IsEnabled());
}

TEST_F(GridTest, PressAndDragSelectCells)
{
    grid->SetColumnCount(2);
    grid->SetRowCount(10);
    // A press on the header: row -1 for the owner, row 0 for the selection.
    Press(250, 10);
    // The owner hears row -1 for the header, but the selection starts at row 0 of column 1.
    Release(250, 10);
    EXPECT_EQ(std::vector<std::string>({"down 1,-1 b0"}), mouse.calls);
    EXPECT_EQ(Str(CRect(1, 0, 1, 1)), Str(grid->GetSelection()));
    EXPECT_EQ(1, mouse.selectionChanges);

    // From row 3 up onto the header: rows 0 to 3.
    Press(100, RowY(3));
    // A press on a row starts a drag, and each move extends the rectangle from the pressed cell.
    EXPECT_TRUE(grid->IsDragging());
    Move(100, RowY(2));
    Move(100, 10);
    // Dragging from row 3 onto the header selects rows 0..3 of column 0.
    EXPECT_EQ(Str(CRect(0, 0, 1, 4)), Str(grid->GetSelection()));
    Release(100, 10);
    EXPECT_FALSE(grid->IsDragging());
    // Across both columns and down.
    Press(250, RowY(4));
    // Pressed at column 1, row 4 and dragged to column 0, row 2, the rectangle covers both columns
    // and rows 2..4.
    Move(100, RowY(2));
    EXPECT_EQ(Str(CRect(0, 2, 2, 3)), Str(grid->GetSelection()));
    const int changes = mouse.selectionChanges;
    Move(100, RowY(2));  // the same cell: no change reported
    EXPECT_EQ(changes, mouse.selectionChanges);
    Release(100, RowY(2));
    Move(100, RowY(0));
    // Motion after the release leaves the selection alone.
    EXPECT_EQ(Str(CRect(0, 2, 2, 3)), Str(grid->GetSelection()));

    // A right press selects too.
    Press(100, RowY(1), SDL_BUTTON_RIGHT);
    // The right button reports b1 and moves the selection just as the left button does.
    EXPECT_EQ("down 0,1 b1", mouse.calls.back());
    EXPECT_EQ(Str(CRect(0, 1, 1, 1)), Str(grid->GetSelection()));
}

TEST_F(GridTest, DoubleClicks)
{
    grid->SetColumnCount(2);
    grid->SetRowCount(7);
    DoubleClick(250, 10);
    // A double click on the header selects the whole column, rows 0..6; the owner hears only the
    // first press.
    EXPECT_EQ(Str(CRect(1, 0, 1, 7)), Str(grid->GetSelection()));
    EXPECT_EQ(std::vector<std::string>({"down 1,-1 b0"}), mouse.calls);  // only the first press

    mouse.calls.clear();
    DoubleClick(100, RowY(2));
    // A double click on a row reports a press and then a double click, leaves no drag running and
    // keeps a one-cell selection.
    EXPECT_EQ(std::vector<std::string>({"down 0,2 b0", "double 0,2"}), mouse.calls);
    EXPECT_FALSE(grid->IsDragging());
    EXPECT_EQ(Str(CRect(0, 2, 1, 1)), Str(grid->GetSelection()));
}

TEST_F(GridTest, SetSelectionReportsChangesOnly)
{
    grid->SetRowCount(5);
    // Changes are reported only when the rectangle really differs, so setting the same rectangle
    // twice counts once.
    grid->SetSelection(CRect(0, 1, 1, 2));
    EXPECT_EQ(1, mouse.selectionChanges);
    grid->SetSelection(CRect(0, 1, 1, 2));
    EXPECT_EQ(1, mouse.selectionChanges);
    // A top row past the row count empties it.
    grid->SetSelection(CRect(0, 6, 1, 1));
    // A top row of 6, past the five rows, empties the selection; that counts as a change, while
    // clearing an already empty selection does not.
    EXPECT_EQ(2, mouse.selectionChanges);
    EXPECT_EQ(0u, grid->GetSelection().GetWidth());
    EXPECT_EQ(0u, grid->GetSelection().GetHeight());
    grid->ClearSelection();
    EXPECT_EQ(2, mouse.selectionChanges);

    // No function, no call.
    grid->SetSelectionCallback(&mouse, nullptr);
    // With a null function the selection still changes but nothing is called.
    grid->SetSelection(CRect(0, 0, 1, 1));
    EXPECT_EQ(2, mouse.selectionChanges);
}

TEST_F(GridTest, ClicksBelowTheLastRowPickNoRow)
{
    grid->SetRowCount(3);
    // Row 2's bottom pixel hits row 2, the first slot after row 2 hits row 3, and y 240 below the
    // drawn rows of 20 hits 20, the row count; each one is reported to the owner as is.
    Click(100, RowY(2) + 16);  // the bottom pixel of row 2
    Click(100, RowY(3));       // the first row past the last
    grid->SetRowCount(20);
    Click(100, 240);  // below the drawn rows of a longer list
    EXPECT_EQ(std::vector<std::string>({"down 0,2 b0", "down 0,3 b0", "down 0,20 b0"}), mouse.calls);
}

TEST_F(GridTest, ListedWidthsTooWideLeaveTheLastColumnUndrawn)
{
    grid->SetEqualColumns(false);
    grid->SetColumnCount(3);
    grid->SetColumnWidth(0, 300);
    grid->SetColumnWidth(1, 200);
    grid->SetRowCount(1);
    PaintNow();
    // With columns listed at 300 and 200 filling all the room, column 2 has no width, and none of
    // its cells is asked.
    EXPECT_EQ(std::vector<std::string>({"0,0", "1,0"}), Asked());
}

TEST_F(GridTest, WithoutCallbacksNothingIsAskedAndNothingBreaks)
{
    // A second grid on the right half of the root, with no callbacks at all; painting, clicking,
    // double clicking and the wheel must all go through without them.
    CRecordingGrid* bare = new CRecordingGrid(root, false);
    root->AddChild(bare);
    bare->SetRect(CRect(400, 0, 400, 250));
    bare->SetRowCount(3);
    root->Paint();
    EXPECT_EQ(HeaderAndRows(true, 0, 2), bare->TakeDrawn());
    Click(450, RowY(1));
    DoubleClick(450, 10);
    Wheel(450, RowY(1), false);
    // The double click on the header selects the bare grid's column 0, all three rows.
    EXPECT_EQ(Str(CRect(0, 0, 1, 3)), Str(bare->GetSelection()));
}

TEST_F(GridTest, FiveHundredRowsScrollWithoutDrawingHiddenRows)
{
    grid->SetColumnCount(3);
    grid->SetRowCount(500);
    size_t total = 0;
    // Every drawn entry other than the header is "row N"; substr(4) skips "row " to get N, which
    // must lie in the visible window. No paint may ask for more than 15 cells, which is 3 columns
    // times 5 rows.
    auto check = [&](const std::vector<std::string>& drawn) {
        const uint32_t first = grid->GetFirstVisibleRow();
        for (const std::string& entry : drawn)
        {
            if (entry == "header")
                continue;
            const uint32_t row = uint32_t(std::stoul(entry.substr(4)));
            EXPECT_TRUE(row >= first && row < first + 5) << entry << " first " << first;
        }
        EXPECT_LE(cells.asked.size(), 15u);
        total += cells.asked.size();
    };
    check(PaintNow());
    // A press at the top of the scroll bar's track, then a drag down past its end, takes the first
    // row to 495 = 500 - 5.
    Press(380, 40);
    for (int y = 40; y <= 260; y += 5)
    {
        Move(380, y);
        check(PaintNow());
    }
    Release(380, 260);
    EXPECT_EQ(495u, grid->GetFirstVisibleRow());
    for (int i = 0; i < 30; ++i)
    {
        Wheel(100, RowY(0), true);
        check(PaintNow());
    }
    // Thirty notches up from 495 give 465.
    EXPECT_EQ(465u, grid->GetFirstVisibleRow());
    grid->ScrollToRow(250);
    const std::vector<std::string> drawn = PaintNow();
    // Row 250, centred, puts 248 on top.
    EXPECT_EQ(HeaderAndRows(true, 248, 252), drawn);
    check(drawn);
    // The total over all these paints stays far below 500 rows times 3 columns, showing that
    // hidden rows are never asked for.
    EXPECT_LT(total, 2000u);
}

TEST_F(GridTest, CellLooks)
{
    // An offscreen screen that the paint draws into, so that single pixels can be read back.
    COffscreenScreen screen(800, 600, 32);
    const CColour8 fg(200, 200, 200);
    const CColour8 bg(10, 10, 10);
    root->SetBackground(bg);
    root->SetForeground(fg);
    grid->SetRowCount(4);
    cells.highlightRows = {1};
    // Row 1 is highlighted by the recorder and row 2 is selected; row 3 gets an image and a
    // progress value from the callback below.
    grid->SetSelection(CRect(0, 2, 1, 1));
    struct TImages
    {
        static void Cell(void* owner, CGrid* g, uint32_t column, uint32_t row, std::string& text, CColour8& colour,
            bool& highlighted, std::vector<CImage>& images, float& progress)
        {
            TCellRecorder::Cell(owner, g, column, row, text, colour, highlighted, images);
            if (row == 3)
            {
                CImage red(10, 10);
                red.Fill(CColour8(255, 0, 0), false);
                images.push_back(red);
                // Progress is set to 0.5 only for row 3, so only that row has a strip.
                progress = 0.5f;
            }
        }
    };
    grid->SetCellProgressCallback(&cells, &TImages::Cell);
    PaintNow();

    auto at = [&](uint32_t row, int dx, int dy) {
        const CRect cell = grid->CellRect(0, row);
        // A negative offset counts from the cell's right or bottom edge; -3 is three pixels in
        // from the right.
        const int x = dx >= 0 ? cell.GetX() + dx : cell.GetX() + int(cell.GetWidth()) + dx;
        const int y = dy >= 0 ? cell.GetY() + dy : cell.GetY() + int(cell.GetHeight()) + dy;
        return PixelAt(screen.surface, x, y);
    };
    // Plain, highlighted (0.6 of the foreground), outlined when selected.
    EXPECT_EQ(bg, at(0, -3, 3));
    // A highlighted row is filled at 0.6 of the foreground; the selected row has a foreground
    // outline at its edges and background inside.
    EXPECT_EQ(fg * 0.6f, at(1, -3, 3));
    EXPECT_EQ(fg, at(2, 1, 1));
    EXPECT_EQ(fg, at(2, -2, -2));
    EXPECT_EQ(bg, at(2, -3, 3));
    EXPECT_EQ(bg, at(0, 1, 1));
    // The image as a square at the left; half a progress strip along the bottom.
    EXPECT_EQ(CColour8(255, 0, 0), at(3, 10, 10));
    // The 10 x 10 image is drawn larger than its own size: x 33 is still red, and x 36 is past it.
    EXPECT_EQ(CColour8(255, 0, 0), at(3, 33, 3));
    EXPECT_EQ(bg, at(3, 36, 3));
    // Half a strip: x 100 along the bottom edge is foreground, while the far right of the bottom
    // stays background.
    EXPECT_EQ(fg, at(3, 100, -2));
    EXPECT_EQ(bg, at(3, -3, -2));
}

TEST_F(GridTest, HugeTextsAreShortenedWithoutMeasuringThemWhole)
{
    CTrueType trueType;
    ASSERT_TRUE(trueType.ok);
    TFontEntry font(FindTestFontPath());
    grid->SetFont(&font);
    struct THuge
    {
        static void Cell(void* owner, CGrid* g, uint32_t column, uint32_t row, std::string& text, CColour8& colour,
            bool& highlighted, std::vector<CImage>& images)
        {
            TCellRecorder::Cell(owner, g, column, row, text, colour, highlighted, images);
            text = std::string(200000, 'x');
        }
        static void Title(void*, CGrid*, uint32_t, std::string& text) { text = std::string(200000, 'y'); }
    };
    grid->SetCellCallback(&cells, &THuge::Cell);
    grid->SetColumnTitleCallback(nullptr, &THuge::Title);
    grid->SetRowCount(3);
    // Finishes (shortening two characters per measurement would take hours).
    EXPECT_EQ(HeaderAndRows(true, 0, 2), PaintNow());
    // The font is a local of this test, so both the grid and the global selection drop it before
    // it goes out of scope.
    grid->SetFont(nullptr);
    SelectFont(nullptr);
}
