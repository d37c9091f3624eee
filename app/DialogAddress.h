// The string dialog for an IP address or a subnet mask: only four decimal numbers from 0 to 255, separated by dots.
#pragma once

#include <string>

#include "gui/DialogString.h"

class CIpAddress;

// The string dialog with the address rule instead of the label rule: OK is
// enabled only for a text that ParseAddress accepts, and the error line says
// what is wrong. The opener sets the caption ("Enter IP", "Enter Subnet Mask").
class CDialogAddress : public CDialogString
{
public:
    explicit CDialogAddress(CArea* parent);
    ~CDialogAddress() override;

    // "Invalid address" for a character other than digits and dots or more
    // than four numbers; "Incomplete address" for fewer than four numbers or
    // an empty one; "Numbers must be 0 to 255" for a number above 255 or of
    // more than three digits; empty when the text is an address.
    std::string CheckText(const std::string& text) const override;

    // Reads exactly four decimal numbers from 0 to 255 separated by dots into
    // the address (port 0); false, the address untouched, for anything else.
    static bool ParseAddress(const std::string& text, CIpAddress& address);
    // The error phrase's reference for the text, empty when it is an address.
    static std::string CheckAddress(const std::string& text);
};
