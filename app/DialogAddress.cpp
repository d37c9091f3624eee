// The address dialog's rule: four decimal numbers from 0 to 255 separated by dots.
#include "app/DialogAddress.h"

#include <cstdint>
#include <vector>

#include "shared/values/IpAddress.h"

namespace
{
constexpr std::size_t kFieldCount = 4;
constexpr std::size_t kMaxDigits = 3;
constexpr unsigned kMaxOctet = 255;
}  // namespace

CDialogAddress::CDialogAddress(CArea* parent) : CDialogString(parent)
{
    SetName("CDialogAddress");
    Validate();
}

CDialogAddress::~CDialogAddress() = default;

std::string CDialogAddress::CheckText(const std::string& text) const
{
    return CheckAddress(text);
}

std::string CDialogAddress::CheckAddress(const std::string& text)
{
    // Starts with one empty field and opens a new one at each dot, so "1..2" holds an empty field.
    // Any character other than a digit or a dot rejects the text at once.
    std::vector<std::string> fields(1);
    for (const char c : text)
    {
        if (c == '.')
            fields.emplace_back();
        else if (c >= '0' && c <= '9')
            fields.back() += c;
        else
            return "Invalid address";
    }
    // The field count is checked before the values, so "1.2.3.4.5" is invalid rather than out of
    // range.
    if (fields.size() > kFieldCount)
        return "Invalid address";
    // A short or empty field only marks the text incomplete; a range error still wins, so "300.1"
    // reports the number range.
    bool empty = fields.size() < kFieldCount;
    for (const std::string& field : fields)
    {
        if (field.empty())
        {
            empty = true;
            continue;
        }
        // The length is checked first, so stoul never sees more than three digits and cannot
        // overflow. "0255" fails on length.
        if (field.size() > kMaxDigits || unsigned(std::stoul(field)) > kMaxOctet)
            return "Numbers must be 0 to 255";
    }
    return empty ? "Incomplete address" : std::string();
}

bool CDialogAddress::ParseAddress(const std::string& text, CIpAddress& address)
{
    if (!CheckAddress(text).empty())
        return false;
    uint8_t bytes[kFieldCount] = {};
    std::size_t field = 0;
    unsigned value = 0;
    for (const char c : text)
    {
        if (c == '.')
        {
            bytes[field++] = uint8_t(value);
            value = 0;
        }
        else
        {
            value = value * 10 + unsigned(c - '0');
        }
    }
    bytes[field] = uint8_t(value);
    address = CIpAddress(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}
