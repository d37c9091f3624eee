// The modal dialog in which the operator, in service mode, edits a unit's MAC address as text.
#pragma once

#include <string>

#include "gui/DialogString.h"

class CMacAddress;

// The string dialog (600 x 250, "Ok", "Cancel", "Erase", red error line,
// Backspace held for a second empties the text) captioned "Edit MAC Address",
// with the address rule instead of the label rule. OK is enabled only for
// six hexadecimal fields of one or two digits separated by colons that name
// one unit, so nothing half-parsed or unreachable can be confirmed.
class CDialogMacAddress : public CDialogString
{
public:
    // The length of "%02X:%02X:%02X:%02X:%02X:%02X" printed.
    static constexpr std::size_t kMaxLength = 17;
    // The characters no address may hold (tested before the length).
    static const char* const kExcludedCharacters;

    explicit CDialogMacAddress(CArea* parent);
    ~CDialogMacAddress() override;

    // "Invalid address" for an excluded character; "Address too long" for 18
    // characters or more; "Invalid address" for another character than
    // hexadecimal digits and colons, a field of more than two digits or more
    // than six fields; "Incomplete address" for fewer fields or an empty one;
    // then "Address cannot be all zeros", "Broadcast address" and, for any
    // other address whose first byte has its lowest bit set, "Multicast
    // address": a unit given one of these answers to nobody.
    std::string CheckText(const std::string& text) const override;

    // Reads six hexadecimal fields of one or two digits separated by colons,
    // first field first; false, the address untouched, for anything else.
    static bool ParseMacAddress(const std::string& text, CMacAddress& address);
    // The error phrase's reference for the text, empty when it is an address.
    static std::string CheckMacAddress(const std::string& text);
};
