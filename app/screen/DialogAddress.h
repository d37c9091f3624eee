// The string dialog for an IP address or a subnet mask: four decimal numbers from 0 to 255 separated by dots, refused when a unit set to it would drop off the network.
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
    // What the text stands for: a unit's own address or its subnet mask.
    enum TKind
    {
        KIND_IP_ADDRESS,
        KIND_SUBNET_MASK
    };

    CDialogAddress(CArea* parent, TKind kind);
    ~CDialogAddress() override;

    TKind GetKind() const { return mKind; }

    // CheckAddress for the dialog's kind.
    std::string CheckText(const std::string& text) const override;

    // Reads exactly four decimal numbers from 0 to 255 separated by dots into
    // the address (port 0); false, the address untouched, for anything that
    // CheckAddress refuses.
    static bool ParseAddress(const std::string& text, TKind kind, CIpAddress& address);
    // The error phrase's reference for the text, empty when it is usable:
    // "Invalid address" for a character other than digits and dots or more
    // than four numbers; "Incomplete address" for fewer than four numbers or
    // an empty one; "No leading zeros" for a number of two or more digits
    // that starts with 0; "Numbers must be 0 to 255" for a number above 255.
    // Then, for an IP address, the addresses no unit can be reached at (this
    // network, loopback, multicast, reserved, broadcast); for a subnet mask,
    // anything but ones followed by zeros, and the masks that leave no
    // network or no host.
    static std::string CheckAddress(const std::string& text, TKind kind);

private:
    TKind mKind;
};
