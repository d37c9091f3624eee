// A grid that records which header and rows it draws, and an owner that records every cell it is asked for.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "gui/Grid.h"

namespace guitest {

// The screen y of the middle of a grid's row slot: rows are 35 high below a 35-pixel header and 4 pixels of offset.
inline int32_t RowY(uint32_t slot)
{
    return int32_t((slot + 1) * 35 + 4 + 17);
}

// Records each DrawHeader as "header" and each DrawRow as "row N" before drawing.
template <typename TGrid>
class CRecordingGridOf : public TGrid
{
public:
    template <typename... TArgs>
    explicit CRecordingGridOf(TArgs&&... args) : TGrid(std::forward<TArgs>(args)...)
    {
    }

    void DrawHeader() override
    {
        drawn.push_back("header");
        TGrid::DrawHeader();
    }
    void DrawRow(uint32_t row) override
    {
        drawn.push_back("row " + std::to_string(row));
        TGrid::DrawRow(row);
    }
    // The drawn log since the last call, emptied.
    std::vector<std::string> TakeDrawn()
    {
        std::vector<std::string> out;
        out.swap(drawn);
        return out;
    }

    std::vector<std::string> drawn;
};

typedef CRecordingGridOf<CGrid> CRecordingGrid;

// "header", then "row N" for each row from first to last.
inline std::vector<std::string> HeaderAndRows(bool header, uint32_t first, uint32_t last)
{
    std::vector<std::string> out;
    if (header)
        out.push_back("header");
    for (uint32_t row = first; row <= last; ++row)
        out.push_back("row " + std::to_string(row));
    return out;
}

// Owner of the cell callback: records every (column, row) asked and fills
// the text as "cC rR"; rows listed in highlightRows come back highlighted.
struct TCellRecorder
{
    std::vector<std::pair<uint32_t, uint32_t>> asked;
    std::vector<uint32_t> highlightRows;
    CColour8 colour;
    bool setColour = false;

    static void Cell(void* owner, CGrid*, uint32_t column, uint32_t row, std::string& text, CColour8& colour,
        bool& highlighted, std::vector<CImage>&)
    {
        TCellRecorder* self = static_cast<TCellRecorder*>(owner);
        self->asked.emplace_back(column, row);
        text = "c" + std::to_string(column) + " r" + std::to_string(row);
        for (uint32_t r : self->highlightRows)
            if (r == row)
                highlighted = true;
        if (self->setColour)
            colour = self->colour;
    }
    void Attach(CGrid& grid) { grid.SetCellCallback(this, &TCellRecorder::Cell); }
};

}  // namespace guitest
