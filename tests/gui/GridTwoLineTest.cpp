// Two-line grid cells: a text too wide for one line breaks at a blank when both lines fit, else it is shortened.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "gui/DrawText.h"
#include "gui/Grid.h"

using namespace widgettest;

namespace {

// Holds the texts of column 0, one per row, and hands them to the grid through the static Cell
// callback with itself as the owner pointer.
struct TTexts
{
    std::vector<std::string> rows;
    // Cell callback: the owner is cast back to TTexts; only column 0 of rows inside the vector
    // gets a text, so every other cell keeps the text it came in with.
    static void Cell(void* owner, CGrid*, uint32_t column, uint32_t row, std::string& text, CColour8&, bool&,
        std::vector<CImage>&)
    {
        const TTexts* self = static_cast<TTexts*>(owner);
        if (column == 0 && row < self->rows.size())
            text = self->rows[row];
    }
};

class GridTwoLineTest : public CRootTest
{
protected:
    int32_t Width(const CGrid& grid, const std::string& text)
    {
        int32_t width = 0;
        int32_t height = 0;
        MeasureText(text, grid.GetFont(), grid.GetFontSize(), width, height);
        return width;
    }
};

TEST_F(GridTwoLineTest, WideTextsBreakAtABlankOnlyWhenBothLinesFit)
{
    TTexts texts;
    texts.rows = {"Short", "Wait for Kalvind to reboot...", "Averyveryverylongwordwithoutanyblank",
        "Averyveryverylongfirstword b", "a Averyveryverylongsecondword"};
    CGrid* grid = new CGrid(&root, false);
    root.AddChild(grid);
    grid->SetRect(CRect(0, 0, 150, 300));
    grid->SetCellCallback(&texts, &TTexts::Cell);
    grid->SetRowCount(uint32_t(texts.rows.size()));
    // Usable text width: the cell width less 8. The assert below makes sure row 1 is too wide for
    // one line, so the two-line case really has to break.
    const int32_t room = int32_t(grid->CellRect(0, 0).GetWidth()) - 8;
    ASSERT_GT(Width(*grid, texts.rows[1]), room);

    // The same grid is checked in both modes, repainted after each switch.
    for (const bool twoLines : {false, true})
    {
        SCOPED_TRACE(twoLines ? "two-line cells" : "one-line cells");
        grid->SetTwoLineCells(twoLines);
        Paint(root);
        EXPECT_EQ(std::vector<std::string>{"Short"}, grid->GetShownLines(0, 0));
        const std::vector<std::string> status = grid->GetShownLines(0, 1);
        if (twoLines)
        {
            ASSERT_EQ(2u, status.size());
            // Rejoining the two lines with one blank gives back the original, so the break fell on
            // a blank and dropped only that blank.
            EXPECT_EQ(texts.rows[1], status[0] + " " + status[1]);
        }
        else
        {
            ASSERT_EQ(1u, status.size());
            EXPECT_NE(std::string::npos, status[0].find("..."));
        }
        // No blank, or a part that cannot fit: one line, shortened in the middle.
        for (uint32_t row = 2; row < texts.rows.size(); ++row)
        {
            const std::vector<std::string> lines = grid->GetShownLines(0, row);
            ASSERT_EQ(1u, lines.size()) << row;
            EXPECT_NE(std::string::npos, lines[0].find("...")) << row;
        }
        // In either mode, every shown line of every row fits inside room.
        for (uint32_t row = 0; row < texts.rows.size(); ++row)
            for (const std::string& line : grid->GetShownLines(0, row))
                EXPECT_LE(Width(*grid, line), room) << line;
    }
}

}  // namespace
