// The address dialog's rule: four decimal numbers from 0 to 255 separated by dots that a unit can use as its address or mask.
#include "app/screen/DialogAddress.h"

#include <cstdint>
#include <vector>

#include "shared/foundation/Util.h"
#include "shared/values/IpAddress.h"
#include "shared/values/SubnetRule.h"

namespace
{
constexpr std::size_t kFieldCount = 4;
constexpr std::size_t kMaxDigits = 3;
constexpr unsigned kMaxOctet = 255;

constexpr uint8_t kLoopbackFirst = 127;
constexpr uint8_t kMulticastFirst = 224;
constexpr uint8_t kReservedFirst = 240;
constexpr uint32_t kBroadcast = 0xFFFFFFFFu;

// The four numbers of a text that passed the form check.
CIpAddress ReadFields(const std::vector<std::string>& fields)
{
    uint8_t bytes[kFieldCount] = {};
    for (std::size_t i = 0; i < kFieldCount; ++i)
        bytes[i] = uint8_t(std::stoul(fields[i]));
    return CIpAddress(bytes[0], bytes[1], bytes[2], bytes[3]);
}

// The form: four numbers of one to three digits, none above 255, no leading
// zero (010 is 10 to some programs and 8 to others).
std::string CheckForm(const std::string& text, std::vector<std::string>& fields)
{
    fields.assign(1, std::string());
    for (const char c : text)
    {
        if (c == '.')
            fields.emplace_back();
        else if (c >= '0' && c <= '9')
            fields.back() += c;
        else
            return "Invalid address";
    }
    if (fields.size() > kFieldCount)
        return "Invalid address";
    bool empty = fields.size() < kFieldCount;
    for (const std::string& field : fields)
    {
        if (field.empty())
        {
            empty = true;
            continue;
        }
        if (field.size() > 1 && field[0] == '0')
            return "No leading zeros";
        if (field.size() > kMaxDigits || unsigned(std::stoul(field)) > kMaxOctet)
            return "Numbers must be 0 to 255";
    }
    return empty ? "Incomplete address" : std::string();
}

// A unit set to one of these is reachable by nobody until it is reset by hand.
std::string CheckUnitAddress(const CIpAddress& address)
{
    const uint8_t first = address.GetByte(3);
    if (address.GetAddress() == kBroadcast)
        return "Broadcast address";
    if (first == 0)
        return "First number cannot be 0";
    if (first == kLoopbackFirst)
        return "Loopback address";
    if (first >= kReservedFirst)
        return "Reserved address";
    if (first >= kMulticastFirst)
        return "Multicast address";
    return std::string();
}

// A mask is a run of ones followed by zeros, with room for a network and a host.
std::string CheckMask(const CIpAddress& mask)
{
    const uint32_t bits = mask.GetAddress();
    if (bits == 0)
        return "Mask cannot be 0.0.0.0";
    if (bits == kBroadcast)
        return "Mask cannot be 255.255.255.255";
    if (IsUsableMask(mask))
        return std::string();
    // Ones then zeros: the inverted mask plus one is a power of two.
    const uint32_t hosts = ~bits;
    if ((hosts & (hosts + 1)) != 0)
        return "Not a subnet mask";
    return "Mask leaves no host address";
}

// What each dialog says when the unit's address would be its subnet's network or broadcast
// address: at either it drops out of the list for good.
struct TSubnetPhrases
{
    const char* network;
    const char* broadcast;
};
const TSubnetPhrases kAddressPhrases = {"Network address", "Subnet broadcast address"};
const TSubnetPhrases kMaskPhrases = {"IP would be network address", "IP would be subnet broadcast"};

// Empty while the address is a host of its subnet under the mask, and for a mask or address
// not known yet (0.0.0.0 until the unit's value has been read).
std::string CheckSubnetHost(const CIpAddress& address, const CIpAddress& mask, const TSubnetPhrases& phrases)
{
    switch (SubnetPlace(address, mask))
    {
    case SUBNET_NETWORK:
        return phrases.network;
    case SUBNET_BROADCAST:
        return phrases.broadcast;
    default:
        return std::string();
    }
}

CDialogAddress::TContext ContextOf(const CIpAddress& counterpart)
{
    CDialogAddress::TContext context;
    context.counterparts.push_back(counterpart);
    return context;
}
}  // namespace

CDialogAddress::CDialogAddress(CArea* parent, TKind kind, const CIpAddress& counterpart)
    : CDialogAddress(parent, kind, ContextOf(counterpart))
{
}

CDialogAddress::CDialogAddress(CArea* parent, TKind kind, const TContext& context)
    : CDialogString(parent), mKind(kind), mContext(context)
{
    SetName("CDialogAddress");
    Validate();
}

CDialogAddress::~CDialogAddress() = default;

void CDialogAddress::SetContext(const TContext& context)
{
    mContext = context;
    Validate();
}

std::string CDialogAddress::CheckText(const std::string& text) const
{
    return CheckAddress(text, mKind, mContext);
}

std::string CDialogAddress::CheckAddress(const std::string& text, TKind kind, const CIpAddress& counterpart)
{
    return CheckAddress(text, kind, ContextOf(counterpart));
}

std::string CDialogAddress::CheckAddress(const std::string& text, TKind kind, const TContext& context)
{
    std::vector<std::string> fields;
    const std::string form = CheckForm(text, fields);
    if (!form.empty())
        return form;
    const CIpAddress value = ReadFields(fields);
    const bool mask = kind == KIND_SUBNET_MASK;
    const std::string alone = mask ? CheckMask(value) : CheckUnitAddress(value);
    if (!alone.empty())
        return alone;
    // Refused when any of the unit's values, the read one or one on its way, makes the address
    // its network or broadcast address: the unit may hold either when this one arrives.
    for (const CIpAddress& counterpart : context.counterparts)
    {
        const std::string subnet = mask ? CheckSubnetHost(counterpart, value, kMaskPhrases)
                                        : CheckSubnetHost(value, counterpart, kAddressPhrases);
        if (!subnet.empty())
            return subnet;
    }
    if (!mask)
    {
        for (const auto& other : context.taken)
        {
            if (other.first.GetAddress() != value.GetAddress())
                continue;
            const std::string owner = other.second.empty() ? std::string("another unit")
                                                           : Util::CutEnd(other.second, kShownLabelBytes);
            return value.ToString() + " is " + owner + "'s address";
        }
    }
    return std::string();
}

bool CDialogAddress::ParseAddress(const std::string& text, TKind kind, CIpAddress& address,
    const CIpAddress& counterpart)
{
    return ParseAddress(text, kind, address, ContextOf(counterpart));
}

bool CDialogAddress::ParseAddress(const std::string& text, TKind kind, CIpAddress& address, const TContext& context)
{
    std::vector<std::string> fields;
    if (!CheckForm(text, fields).empty() || !CheckAddress(text, kind, context).empty())
        return false;
    address = ReadFields(fields);
    return true;
}
