// The Properties grid's model: the nine rows of the first selected unit, each row one entry of one table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/screen/UnitCommands.h"
#include "gui/Selection.h"
#include "shared/resources/Image.h"
#include "shared/values/IpAddress.h"
#include "shared/values/MacAddress.h"

class CArea;
class CPrxVind;

// The main screen's property rows, in the order shown.
enum TPropertyRow : uint32_t
{
    PROPERTY_MAC_ADDRESS = 0,
    PROPERTY_PCB_SERIAL = 1,
    PROPERTY_IP_ADDRESS = 2,
    PROPERTY_SUBNET_MASK = 3,
    PROPERTY_LABEL = 4,
    PROPERTY_PCB_VERSION = 5,
    PROPERTY_FIRMWARE_VERSION = 6,
    PROPERTY_DATE = 7,
    PROPERTY_TIME = 8,
    PROPERTY_ROW_COUNT = 9
};

// What the operator entered in a row's dialog, as its parser read it.
struct TEditResult
{
    std::string text;
    CIpAddress address;
    CMacAddress mac;
    uint32_t number = 0;
};

// How a row is changed with "Change".
struct TPropertyEditor
{
    // Only in service mode.
    bool serviceOnly;
    // Read from the selection when the dialog closes (or at once without a dialog).
    TReach reach;
    // Opens the row's dialog with its caption and the unit's value as preset; null for a
    // row that sends at once.
    CArea* (*open)(CArea* parent, const CPrxVind& unit);
    // Reads the closed dialog's result; false when it does not parse (refused, nothing sent).
    // Null for a row without a dialog.
    bool (*parse)(CArea* dialog, TEditResult& result);
    // The command that carries the result to one unit.
    void (*send)(CPrxVind& unit, const TEditResult& result);
    // Gives the open dialog what the unit's new value is checked against, as it stands now: the
    // unit's values and those of the other listed units. Null for a row whose check needs none.
    void (*refresh)(CArea* dialog, const CPrxVind& unit, const std::vector<CPrxVind*>& listed) = nullptr;
};

// Everything one property row is.
struct TPropertyRowEntry
{
    const char* name;
    // The value cell of a unit; the colour is set only for a warning.
    void (*value)(const CPrxVind& unit, std::string& text, CColour8& colour);
    // The unit mirror's notification codes that repaint the row.
    std::vector<int> repaintCodes;
    // Null for a row that cannot be changed.
    const TPropertyEditor* editor;
    // The share of a unit's work the value cell shows as a band, 0 to 1, or below 0 for none;
    // null for a row without one.
    float (*progress)(const CPrxVind& unit) = nullptr;
};

// Titles and cells of the Properties grid: names in column 0, the first selected unit's
// values in column 1.
class CPropertiesModel
{
public:
    static const CColour8 kRed;
    static const CColour8 kOrange;
    // Unit labels are cut to this many bytes (at a whole UTF-8 character) before they are drawn.
    static constexpr std::size_t kMaxLabelBytes = 128;

    explicit CPropertiesModel(const CSelection<CPrxVind>* selection) : mSelection(selection) {}

    // The nine rows, in the order shown.
    static const std::vector<TPropertyRowEntry>& Rows();
    // The entry of a row, or null past the last.
    static const TPropertyRowEntry* Row(uint32_t row);
    // The unit's label cut to kMaxLabelBytes at a whole UTF-8 character.
    static std::string BoundedLabel(const std::string& label);

    void Title(uint32_t column, std::string& text) const;
    void Cell(uint32_t column, uint32_t row, std::string& text, CColour8& colour, bool& highlighted,
        std::vector<CImage>& images) const;
    // The cell and the share of the row's progress band, below 0 for none.
    void Cell(uint32_t column, uint32_t row, std::string& text, CColour8& colour, bool& highlighted,
        std::vector<CImage>& images, float& progress) const;

private:
    const CSelection<CPrxVind>* mSelection;
};
