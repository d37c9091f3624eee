// The Devices grid's model: one row per unit mirror of the list, its address, selection and icon; clicks become selection requests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/GridSmart.h"
#include "gui/Selection.h"
#include "shared/resources/Image.h"

class CPrxVind;
class CPrxVindManager;

class CDevicesModel
{
public:
    CDevicesModel(CPrxVindManager* units, CSelection<CPrxVind>* selection) : mUnits(units), mSelection(selection) {}

    // Null once the unit list is gone.
    void SetUnits(CPrxVindManager* units) { mUnits = units; }

    void Title(uint32_t column, std::string& text) const;
    void Cell(uint32_t column, uint32_t row, std::string& text, CColour8& colour, bool& highlighted,
        std::vector<CImage>& images) const;
    uint32_t Count() const;
    // The mirror of a row, or null.
    CPrxVind* Item(int32_t row) const;
    // The grid's picked mirrors become the selection as the click asks.
    void Request(const std::vector<CPrxVind*>& picked, TSelectMode mode);
    // A double click blinks the row's unit, with the same firmware condition as the Blink button.
    void Activate(int32_t row);

    // Whether a unit mirror's notification code repaints its Devices row.
    static bool Repaints(int code);

private:
    CPrxVindManager* mUnits;
    CSelection<CPrxVind>* mSelection;
};
