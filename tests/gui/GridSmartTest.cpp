// The smart grid: plain, shift, ctrl and drag clicks as selection requests with their picked items, carried to a selection.
#include <gtest/gtest.h>

#include <algorithm>

#include "GuiTestSupport.h"
#include "RecordingGrid.h"
#include "gui/GridSmart.h"
#include "gui/Selection.h"

using namespace guitest;

namespace {

// The smart grid over plain ints; every callback below receives the grid as this type and reads
// the picked items from it with GetPicked.
typedef CGridSmart<int> TGrid;
// The bench builds this recording type so that a test can collect the painted rows with TakeDrawn.
typedef CRecordingGridOf<TGrid> CRecordingSmartGrid;

// Supplies items 0..count-1 by row, logs every request with its picked
// items, and carries it to a selection as the main screen does.
struct TGridOwner
{
    // Item hands out pointers into this array, so the picked items stay valid for as long as the
    // owner lives.
    int items[20] = {};
    // Count reports this value and Item uses it to bound its rows; the tests change it together
    // with SetRowCount so that the grid's rows and the items agree.
    uint32_t count = 10;
    // Every row that Item is asked for, in order. The tests check that no negative row is ever
    // asked, even for a shift click with no anchor.
    std::vector<int32_t> askedRows;
    // One entry per Request call, formatted as the mode's letter, a colon, then the picked items
    // as Names prints them.
    std::vector<std::string> requests;
    CSelection<int> selection{512};

    TGridOwner()
    {
        for (int i = 0; i < 20; ++i)
            items[i] = i;
    }
    // Joins the items with no separator and writes "-" for a null pointer; for example, rows 8, 9
    // and 10 with a count of 10 give "89-". Only single-digit items read back without ambiguity.
    std::string Names(const std::vector<int*>& list) const
    {
        std::string out;
        for (int* item : list)
            out += item == nullptr ? "-" : std::to_string(*item);
        return out;
    }
    static uint32_t Count(void* owner, TGrid*) { return static_cast<TGridOwner*>(owner)->count; }
    static int* Item(void* owner, TGrid*, int32_t row)
    {
        TGridOwner* self = static_cast<TGridOwner*>(owner);
        self->askedRows.push_back(row);
        // A row outside 0..count-1 gives null, which shows up as "-" in the request strings and
        // which the selection lists receive as a null entry.
        return row >= 0 && uint32_t(row) < self->count ? &self->items[row] : nullptr;
    }
    static void Request(void* owner, TGrid* grid, TSelectMode mode)
    {
        TGridOwner* self = static_cast<TGridOwner*>(owner);
        // The letters are indexed by the mode's numeric value. The expected strings in the tests
        // read R for a replacing request, T for a toggle and C for a clear.
        const char* names[] = {"C", "A", "R", "T"};
        // The request is logged before the selection changes, so the log shows exactly what the
        // grid picked.
        self->requests.push_back(std::string(names[mode]) + ":" + self->Names(grid->GetPicked()));
        switch (mode)
        {
        case SELECT_REPLACE:
            self->selection.SelectList(grid->GetPicked());
            break;
        case SELECT_TOGGLE:
            self->selection.ToggleList(grid->GetPicked());
            break;
        case SELECT_ADD:
            self->selection.AddList(grid->GetPicked());
            break;
        // Any mode other than replace, toggle or add clears the selection; these are the "C:"
        // requests that a click on an empty row produces.
        default:
            self->selection.Clear();
            break;
        }
    }
};

// Collects every notification code that the observed selection sends, in arrival order, so the
// tests can compare whole sequences.
class CCodes : public CObserver
{
public:
    void Update(CSubject*, int code) override { codes.push_back(code); }
    std::vector<int> codes;
};

// A root with one smart grid at the origin; events through the screen's loop body.
class CSmartBench
{
public:
    CSmartBench()
    {
        root = new CRecordingArea(nullptr, CRect(0, 0, 800, 600), nullptr, "root");
        grid = new CRecordingSmartGrid(root);
        root->AddChild(grid);
        // The grid is as tall as the root, so rows past the ten items are still drawn and can be
        // clicked.
        grid->SetHeight(600);  // 15 rows fit: items 0..9, then empty rows
        // The row count is kept equal to the owner's item count so that row slots and items line
        // up.
        grid->SetRowCount(owner.count);
        grid->SetItemCountCallback(&owner, &TGridOwner::Count);
        grid->SetItemCallback(&owner, &TGridOwner::Item);
        grid->SetRequestCallback(&owner, &TGridOwner::Request);
        // Observing starts before any click so that the first change's notification is counted
        // too.
        codes.Observe(&owner.selection);
        // Event state is reset before the clock and root are installed; ClickSequences builds many
        // benches one after another, and no state may carry over between them.
        ResetEventState();
        // Press advances this clock by 1000 before each press, so two clicks never arrive close
        // enough together to count as a double click.
        SetClickClock([this] { return clock; });
        SetRootArea(root);
    }
    ~CSmartBench()
    {
        // The root is unset before it is deleted, so the event code never holds a pointer to a
        // freed area.
        SetRootArea(nullptr);
        SetClickClock(nullptr);
        ResetEventState();
        delete root;
    }

    // A key release is always sent with KMOD_NONE; only a press carries the given modifier bits.
    void Key(int sym, int mod, bool down) { HandleEvent(KeyEvent(down, sym, down ? mod : KMOD_NONE)); }
    void Press(int y)
    {
        clock += 1000;
        HandleEvent(ButtonEvent(true, SDL_BUTTON_LEFT, 100, y));
    }
    void Release(int y) { HandleEvent(ButtonEvent(false, SDL_BUTTON_LEFT, 100, y)); }
    void Move(int y) { HandleEvent(MotionEvent(100, y)); }
    // A click on the row's slot, with shift ('s'), ctrl ('c') or nothing held. As SDL sends
    // them: a modifier key's own press and release carry no modifier bits.
    void Click(char how, uint32_t slot)
    {
        // For a plain click ('p') the key symbol is computed but never sent.
        const int sym = how == 's' ? SDLK_LSHIFT : SDLK_LCTRL;
        if (how != 'p')
            Key(sym, KMOD_NONE, true);
        // The press and release land on the same slot with no motion between them, so only the
        // press's request happens and no drag continues.
        Press(RowY(slot));
        Release(RowY(slot));
        if (how != 'p')
            Key(sym, KMOD_NONE, false);
    }

    CRecordingArea* root = nullptr;
    CRecordingSmartGrid* grid = nullptr;
    TGridOwner owner;
    CCodes codes;
    uint32_t clock = 0;
};

// Mixes the bench into a gtest fixture, so each TEST_F gets a fresh grid, owner and clock and can
// call Click, Press and Move directly.
class GridSmartTest : public ::testing::Test, public CSmartBench
{
};

}  // namespace

TEST(GridSmartSequences, ClickSequences)
{
    // One click: which modifier is held and which row slot is clicked.
    struct TStep
    {
        char how;  // 'p' plain, 's' shift, 'c' ctrl
        uint32_t row;
    };
    struct TCase
    {
        const char* what;
        std::vector<TStep> steps;
        std::vector<std::string> requests;
        // The selection's items afterwards, as Names prints them.
        const char* selected;
        // What GetChanged reports after the last step. In "plain click replaces", 1..3 is replaced
        // by 7, so rows 1, 2, 3 and 7 all changed, giving "1237".
        const char* changed;
        // A list change notifies NOTIFY_LIST. Clearing a non-empty selection notifies
        // NOTIFY_UNKNOWN, and clearing an already empty selection sends nothing.
        std::vector<int> codes;
        // The grid's anchor row afterwards; -1 means that no click has set one.
        int32_t anchor;
    };
    // Short aliases that keep the expected code lists in the table on one line each.
    const int U = NOTIFY_UNKNOWN;
    const int L = NOTIFY_LIST;
    // A shift click with no anchor ranges from row 0. A shift click back above the anchor replaces
    // 2..5 with 3..5, so only item 2 changed. A ctrl click toggles one item and moves the anchor
    // to it.
    const TCase cases[] = {
        {"plain click", {{'p', 2}}, {"R:2"}, "2", "2", {L}, 2},
        {"shift below the anchor", {{'p', 2}, {'s', 5}}, {"R:2", "R:2345"}, "2345", "345", {L, L}, 5},
        {"shift back above the anchor", {{'p', 2}, {'s', 5}, {'s', 3}}, {"R:2", "R:2345", "R:345"}, "345", "2",
            {L, L, L}, 3},
        {"shift as the first click starts at row 0", {{'s', 2}}, {"R:012"}, "012", "012", {L}, 2},
        {"ctrl toggles single items", {{'p', 1}, {'c', 3}, {'c', 1}}, {"R:1", "T:3", "T:1"}, "3", "1", {L, L, L}, 1},
        {"ctrl on the only item empties", {{'p', 4}, {'c', 4}}, {"R:4", "T:4"}, "", "4", {L, L}, 4},
        {"plain click replaces", {{'p', 1}, {'s', 3}, {'p', 7}}, {"R:1", "R:123", "R:7"}, "7", "1237", {L, L, L}, 7},
        {"empty row clears and keeps the anchor", {{'p', 2}, {'p', 12}}, {"R:2", "C:"}, "", "2", {L, U}, 2},
        {"empty row on nothing selected", {{'p', 11}}, {"C:"}, "", "", {}, -1},
        {"shift from an anchor, then ctrl", {{'p', 6}, {'s', 4}, {'c', 5}}, {"R:6", "R:456", "T:5"}, "46", "5",
            {L, L, L}, 5},
    };
    for (const TCase& c : cases)
    {
        // Each case runs on its own bench, so its anchor, selection and logs start empty.
        CSmartBench bench;
        for (const TStep& step : c.steps)
            bench.Click(step.how, step.row);
        const TGridOwner& owner = bench.owner;
        EXPECT_EQ(c.requests, owner.requests) << c.what;
        EXPECT_EQ(c.selected, owner.Names(owner.selection.GetItems())) << c.what;
        EXPECT_EQ(c.changed, owner.Names(owner.selection.GetChanged())) << c.what;
        EXPECT_EQ(c.codes, bench.codes.codes) << c.what;
        EXPECT_EQ(c.anchor, bench.grid->GetAnchorRow()) << c.what;
        // Shift ranges that start from no anchor, or from an anchor past the items, must never
        // lead to asking for a negative row.
        EXPECT_TRUE(std::none_of(owner.askedRows.begin(), owner.askedRows.end(), [](int32_t r) { return r < 0; }))
            << c.what;
        // Every step ends with a release, so no case may leave a drag running.
        EXPECT_FALSE(bench.grid->IsDragging()) << c.what;
    }
}

TEST_F(GridSmartTest, SelectionRectangleFollowsPlainClicksOnly)
{
    // A plain click also sets the grid's own one-cell rectangle at column 0 and the clicked row.
    Click('p', 3);
    EXPECT_EQ(CRect(0, 3, 1, 1), grid->GetSelection());
    Click('s', 6);
    Click('c', 8);
    // Shift and ctrl clicks send requests but leave the grid's rectangle where the last plain
    // click put it.
    EXPECT_EQ(CRect(0, 3, 1, 1), grid->GetSelection());
    Click('p', 13);
    // A click on an empty row (13, past the ten items) empties the rectangle to zero size.
    EXPECT_EQ(0u, grid->GetSelection().GetWidth());
    EXPECT_EQ(0u, grid->GetSelection().GetHeight());
}

TEST_F(GridSmartTest, ShiftWithTheAnchorPastTheItemsStartsAtTheLastItem)
{
    // The anchor is set at row 8; shrinking the items to 5 then leaves it past the last item.
    Click('p', 8);
    owner.count = 5;
    grid->SetRowCount(5);
    Click('s', 2);
    // The shift range runs from the last item, 4, down to the clicked row 2, and the anchor moves
    // to that clicked row.
    EXPECT_EQ("R:234", owner.requests.back());
    EXPECT_EQ(2, grid->GetAnchorRow());
}

TEST_F(GridSmartTest, DragRequestsOnEveryMove)
{
    // The press alone starts the drag and already sends "R:1".
    Press(RowY(1));
    EXPECT_TRUE(grid->IsDragging());
    Move(RowY(3));
    Move(RowY(3));
    // Each motion sends a request even when the row has not changed, which is why "R:123" appears
    // twice.
    EXPECT_EQ(std::vector<std::string>({"R:1", "R:123", "R:123"}), owner.requests);
    EXPECT_EQ(CRect(0, 1, 1, 3), grid->GetSelection());
    // Onto the header: counts as row 0.
    Move(10);
    // y 10 lies in the header band and counts as row 0, so the range from the press row 1 becomes
    // rows 0..1.
    EXPECT_EQ("R:01", owner.requests.back());
    EXPECT_EQ(CRect(0, 0, 1, 2), grid->GetSelection());
    EXPECT_EQ("01", owner.Names(owner.selection.GetItems()));
    Release(10);
    EXPECT_FALSE(grid->IsDragging());
    Move(RowY(5));
    // After the release, motion sends nothing: the count stays at the four requests made so far.
    EXPECT_EQ(4u, owner.requests.size());

    // Past the items: rows without an item pick nothing into the selection.
    Press(RowY(8));
    Move(RowY(11));
    // Rows 10 and 11 have no item and appear as "-"; the selection receives only 8 and 9.
    EXPECT_EQ("R:89--", owner.requests.back());
    EXPECT_EQ("89", owner.Names(owner.selection.GetItems()));
    // Below the drawn rows: up to the row count, no further.
    Move(590);
    // y 590 is below the drawn rows, which hit-tests as the row count, 10, so the range shrinks
    // back to 8..10 and gives one "-".
    EXPECT_EQ("R:89-", owner.requests.back());
    Release(590);
    EXPECT_TRUE(std::none_of(owner.askedRows.begin(), owner.askedRows.end(), [](int32_t r) { return r < 0; }));
}

TEST_F(GridSmartTest, WithoutRequestsItIsAPlainTable)
{
    // With no request function the grid acts as a plain table: it keeps its own rectangle, asks
    // for no items and sets no anchor.
    grid->SetRequestCallback(&owner, nullptr);
    Press(RowY(4));
    Release(RowY(4));
    EXPECT_EQ(CRect(0, 4, 1, 1), grid->GetSelection());
    EXPECT_TRUE(owner.requests.empty());
    EXPECT_TRUE(owner.askedRows.empty());
    EXPECT_EQ(-1, grid->GetAnchorRow());

    grid->SetRequestCallback(&owner, &TGridOwner::Request);
    // Without an item function no request is sent, and the drag does not widen the rectangle past
    // the pressed cell.
    grid->SetItemCallback(&owner, nullptr);
    Press(RowY(2));
    Move(RowY(4));
    Release(RowY(4));
    EXPECT_EQ(CRect(0, 2, 1, 1), grid->GetSelection());
    EXPECT_TRUE(owner.requests.empty());
}

TEST_F(GridSmartTest, DisabledGridIgnoresClicks)
{
    // A disabled grid neither sends requests nor starts a drag.
    grid->SetEnabled(false);
    Click('p', 2);
    Click('s', 4);
    EXPECT_TRUE(owner.requests.empty());
    EXPECT_FALSE(grid->IsDragging());
}

TEST_F(GridSmartTest, DrawsOnlyVisibleRowsOfALongList)
{
    owner.count = 500;
    grid->SetRowCount(500);
    grid->SetHeight(250);
    // Discards whatever was drawn before, so the next TakeDrawn returns only this paint's rows.
    grid->TakeDrawn();
    root->Paint();
    EXPECT_EQ(HeaderAndRows(true, 0, 4), grid->TakeDrawn());
    // Scrolling to row 300 centres it: 300 minus half of the five visible rows gives a first row
    // of 298, and only rows 298..302 are drawn.
    grid->ScrollToRow(300);
    root->Paint();
    EXPECT_EQ(HeaderAndRows(true, 298, 302), grid->TakeDrawn());
}
