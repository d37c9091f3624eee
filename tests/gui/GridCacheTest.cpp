// The grid's kept cell pictures: after any change of what a cell shows, a full repaint gives the
// same pixels as a grid that never drew before, and an unchanged repaint gives the same pixels again.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "GuiTestSupport.h"
#include "gui/FontManager.h"
#include "gui/Grid.h"

using namespace guitest;

namespace {

// What the cell callback answers; the test changes it between paints.
struct TCellState
{
    std::vector<std::string> texts{"alpha", "bravo", "charlie", "delta", "echo", "foxtrot"};
    CColour8 textColour = CColour8(200, 200, 200);
    bool setColour = false;
    int highlightRow = -1;
    int imageRow = -1;
    CColour8 imageColour = CColour8(255, 0, 0);
    float progress = -1.0f;

    static void Cell(void* owner, CGrid*, uint32_t column, uint32_t row, std::string& text, CColour8& colour,
        bool& highlighted, std::vector<CImage>& images, float& progress)
    {
        const TCellState* self = static_cast<const TCellState*>(owner);
        text = self->texts[row % self->texts.size()] + " " + std::to_string(column);
        if (self->setColour)
            colour = self->textColour;
        highlighted = int(row) == self->highlightRow;
        if (int(row) == self->imageRow && column == 0)
        {
            CImage image(12, 12);
            image.Fill(self->imageColour, false);
            images.push_back(image);
        }
        progress = row == 1 ? self->progress : -1.0f;
    }
};

struct TChangeCase
{
    const char* name;
    // Changes the state or the grid after the first paint.
    std::function<void(TCellState&, CGrid&)> change;
};

// Names the case in failure messages.
void PrintTo(const TChangeCase& change, std::ostream* out)
{
    *out << change.name;
}

class GridCacheTest : public ::testing::TestWithParam<TChangeCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(trueType.ok);
        // The grid renders its cells through the font manager, by the font's name.
        const boost::filesystem::path fontPath(FindTestFontPath());
        gFontManager.LoadFolder(fontPath.parent_path().string());
        font = gFontManager.GetFont(fontPath.stem().string());
        ASSERT_NE(nullptr, font);
        root = std::make_unique<CArea>(nullptr, CRect(0, 0, 800, 600));
        root->SetBackground(CColour8(10, 10, 40));
        root->SetForeground(CColour8(200, 200, 200));
        SetRootArea(root.get());
    }
    void TearDown() override
    {
        SetRootArea(nullptr);
        root.reset();
        SelectFont(nullptr);
        gFontManager.LoadFolder("/nonexistent/fonts");
    }

    CGrid* AddGrid()
    {
        CGrid* grid = new CGrid(root.get(), true);
        root->AddChild(grid);
        grid->SetRect(CRect(20, 20, 600, 400));
        grid->SetFont(font);
        grid->SetColumnCount(3);
        grid->SetRowCount(30);
        grid->SetCellProgressCallback(&state, &TCellState::Cell);
        return grid;
    }
    // Unlisted and deleted.
    void RemoveGrid(CGrid* grid) { root->RemoveChild(grid); }

    // How many pixels of two paints differ (a count reads better than two dumps).
    static size_t Differing(const std::vector<CColour8>& a, const std::vector<CColour8>& b)
    {
        if (a.size() != b.size())
            return std::max(a.size(), b.size());
        size_t count = 0;
        for (size_t i = 0; i < a.size(); ++i)
            count += a[i] != b[i] ? 1 : 0;
        return count;
    }

    // The grid's pixels after a full repaint.
    std::vector<CColour8> Paint(CGrid& grid)
    {
        grid.Invalidate();
        root->Paint();
        std::vector<CColour8> pixels;
        const CPoint at = grid.GetScreenPosition();
        for (int32_t y = at.y; y < at.y + int32_t(grid.GetHeight()); ++y)
        {
            for (int32_t x = at.x; x < at.x + int32_t(grid.GetWidth()); ++x)
                pixels.push_back(PixelAt(screen.surface, x, y));
        }
        return pixels;
    }

    COffscreenScreen screen{800, 600, 32};
    CTrueType trueType;
    TFontEntry* font = nullptr;
    std::unique_ptr<CArea> root;
    TCellState state;
};

TEST_P(GridCacheTest, AChangedCellIsDrawnAsAFreshGridDrawsIt)
{
    CGrid* grid = AddGrid();
    const std::vector<CColour8> before = Paint(*grid);
    EXPECT_EQ(0u, Differing(before, Paint(*grid))) << "an unchanged repaint";

    GetParam().change(state, *grid);
    const std::vector<CColour8> after = Paint(*grid);
    EXPECT_LT(0u, Differing(before, after)) << "the change shows";

    // A grid that never drew, given the same changes.
    RemoveGrid(grid);
    CGrid* fresh = AddGrid();
    GetParam().change(state, *fresh);
    EXPECT_EQ(0u, Differing(after, Paint(*fresh)));
}

const TChangeCase kChanges[] = {
    {"Text", [](TCellState& s, CGrid&) { s.texts[1] = "bravissimo"; }},
    {"TextColour", [](TCellState& s, CGrid&) { s.setColour = true; s.textColour = CColour8(250, 60, 60); }},
    {"Highlight", [](TCellState& s, CGrid&) { s.highlightRow = 1; }},
    {"Selection", [](TCellState&, CGrid& g) { g.SetSelection(CRect(0, 1, 1, 1)); }},
    {"Image", [](TCellState& s, CGrid&) { s.imageRow = 1; }},
    {"ImageColour", [](TCellState& s, CGrid&) { s.imageRow = 1; s.imageColour = CColour8(0, 0, 255); }},
    {"Progress", [](TCellState& s, CGrid&) { s.progress = 0.4f; }},
    {"FontSize", [](TCellState&, CGrid& g) { g.SetFontSize(14); }},
    {"Foreground", [](TCellState&, CGrid& g) { g.SetForeground(CColour8(90, 220, 90)); }},
    {"Background", [](TCellState&, CGrid& g) { g.SetBackground(CColour8(40, 40, 40)); }},
    {"Scrolled", [](TCellState&, CGrid& g) { g.ScrollToRow(20); }},
    {"Columns", [](TCellState&, CGrid& g) { g.SetColumnCount(2); }},
    {"ColumnWidths",
     [](TCellState&, CGrid& g) {
         g.SetEqualColumns(false);
         g.SetColumnWidth(0, 250);
     }},
    {"Resized", [](TCellState&, CGrid& g) { g.SetRect(CRect(20, 20, 540, 300)); }},
};

INSTANTIATE_TEST_SUITE_P(Changes, GridCacheTest, ::testing::ValuesIn(kChanges),
    [](const ::testing::TestParamInfo<TChangeCase>& info) { return std::string(info.param.name); });

// A progress that changes each paint, as during an upgrade, is drawn anew each time.
TEST_F(GridCacheTest, ProgressStepsAreEachDrawn)
{
    CGrid* grid = AddGrid();
    std::vector<std::vector<CColour8>> seen;
    for (float progress : {0.1f, 0.5f, 0.9f})
    {
        state.progress = progress;
        seen.push_back(Paint(*grid));
    }
    EXPECT_LT(0u, Differing(seen[0], seen[1]));
    EXPECT_LT(0u, Differing(seen[1], seen[2]));
    state.progress = 0.1f;
    EXPECT_EQ(0u, Differing(seen[0], Paint(*grid)));
}

}  // namespace
