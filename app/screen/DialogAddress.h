// The string dialog for an IP address or a subnet mask: four decimal numbers from 0 to 255 separated by dots, refused when a unit set to it would drop off the network.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "gui/DialogString.h"
#include "shared/values/IpAddress.h"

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

    // What the unit's new value is checked against besides its form.
    struct TContext
    {
        // The unit's other value: its subnet mask for the IP dialog, its IP address for the
        // mask dialog; the one read from the unit and every one sent to it and not yet read
        // back. 0.0.0.0 stands for one not read yet.
        std::vector<CIpAddress> counterparts;
        // IP dialog: the addresses of the other listed units, each with its unit's label.
        std::vector<std::pair<CIpAddress, std::string>> taken;
    };

    // The counterpart is the unit's other value: its current subnet mask for
    // the IP dialog, its current IP address for the mask dialog; 0.0.0.0 while
    // it has not been read.
    CDialogAddress(CArea* parent, TKind kind, const CIpAddress& counterpart = CIpAddress());
    CDialogAddress(CArea* parent, TKind kind, const TContext& context);
    ~CDialogAddress() override;

    TKind GetKind() const { return mKind; }
    const TContext& GetContext() const { return mContext; }
    // Replaces what the text is checked against (the unit's values changed) and checks the
    // text again.
    void SetContext(const TContext& context);

    // CheckAddress for the dialog's kind and context.
    std::string CheckText(const std::string& text) const override;

    // Reads exactly four decimal numbers from 0 to 255 separated by dots into
    // the address (port 0); false, the address untouched, for anything that
    // CheckAddress refuses.
    static bool ParseAddress(const std::string& text, TKind kind, CIpAddress& address,
        const CIpAddress& counterpart = CIpAddress());
    static bool ParseAddress(const std::string& text, TKind kind, CIpAddress& address, const TContext& context);
    // The error phrase's reference for the text, empty when it is usable:
    // "Invalid address" for a character other than digits and dots or more
    // than four numbers; "Incomplete address" for fewer than four numbers or
    // an empty one; "No leading zeros" for a number of two or more digits
    // that starts with 0; "Numbers must be 0 to 255" for a number above 255.
    // Then, for an IP address, the addresses no unit can be reached at (this
    // network, loopback, multicast, reserved, broadcast) and, under the unit's
    // current mask (the counterpart, when it is a usable mask), its subnet's
    // network address and broadcast address; for a subnet mask, anything but
    // ones followed by zeros, the masks that leave no network or fewer than two
    // host bits, and those under which the unit's current IP address (the
    // counterpart, when it is not 0.0.0.0) would be its network or broadcast
    // address.
    static std::string CheckAddress(const std::string& text, TKind kind,
        const CIpAddress& counterpart = CIpAddress());
    // The same against every counterpart of the context, and for an IP address
    // then the address of another listed unit: "10.77.0.12 is Stage 3's address".
    static std::string CheckAddress(const std::string& text, TKind kind, const TContext& context);

    // Labels are cut to this many bytes (at a whole UTF-8 character, marked) in the error line.
    static constexpr std::size_t kShownLabelBytes = 24;

private:
    TKind mKind;
    TContext mContext;
};
