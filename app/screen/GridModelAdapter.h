// Typed grid callbacks: each hands the grid's question to the model registered as the callback's owner.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/Grid.h"
#include "gui/GridSmart.h"

// Registered as grid->SetCellCallback(&model, GridModel::Cell<CModel>) and so on: the owner
// is the model, so no model asks which grid called it.
namespace GridModel
{
template <typename TModel>
void Title(void* owner, CGrid*, uint32_t column, std::string& text)
{
    static_cast<const TModel*>(owner)->Title(column, text);
}

template <typename TModel>
void Cell(void* owner, CGrid*, uint32_t column, uint32_t row, std::string& text, CColour8& colour,
    bool& highlighted, std::vector<CImage>& images)
{
    static_cast<const TModel*>(owner)->Cell(column, row, text, colour, highlighted, images);
}

template <typename TModel>
void ProgressCell(void* owner, CGrid*, uint32_t column, uint32_t row, std::string& text, CColour8& colour,
    bool& highlighted, std::vector<CImage>& images, float& progress)
{
    static_cast<const TModel*>(owner)->Cell(column, row, text, colour, highlighted, images, progress);
}

template <typename TModel, typename TItem>
uint32_t Count(void* owner, CGridSmart<TItem>*)
{
    return static_cast<const TModel*>(owner)->Count();
}

template <typename TModel, typename TItem>
TItem* Item(void* owner, CGridSmart<TItem>*, int32_t row)
{
    return static_cast<const TModel*>(owner)->Item(row);
}

template <typename TModel, typename TItem>
void Request(void* owner, CGridSmart<TItem>* grid, TSelectMode mode)
{
    static_cast<TModel*>(owner)->Request(grid->GetPicked(), mode);
}

template <typename TModel>
void Activate(void* owner, CGrid*, int32_t, int32_t row)
{
    static_cast<TModel*>(owner)->Activate(row);
}
}  // namespace GridModel
