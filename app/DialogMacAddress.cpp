// The MAC address dialog's rule: six hexadecimal fields of one or two digits separated by colons.
#include "app/DialogMacAddress.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <vector>

#include "shared/values/MacAddress.h"

namespace
{
constexpr std::size_t kFieldCount = 6;
constexpr std::size_t kMaxDigits = 2;

unsigned HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return unsigned(c - '0');
    // Called only on characters that passed isxdigit, so 'a' and 'A' give 10 and 'f' gives 15.
    return unsigned(std::toupper(static_cast<unsigned char>(c)) - 'A' + 10);
}
}  // namespace

// These characters are rejected before the length and field checks, with the same "Invalid
// address" result.
const char* const CDialogMacAddress::kExcludedCharacters = "\\\"?*/<>|";

CDialogMacAddress::CDialogMacAddress(CArea* parent) : CDialogString(parent)
{
    SetName("CDialogMacAddress");
    SetCaption("Edit MAC Address");
    Validate();
}

CDialogMacAddress::~CDialogMacAddress() = default;

std::string CDialogMacAddress::CheckText(const std::string& text) const
{
    return CheckMacAddress(text);
}

std::string CDialogMacAddress::CheckMacAddress(const std::string& text)
{
    if (text.find_first_of(kExcludedCharacters) != std::string::npos)
        return "Invalid address";
    // An overlong text is reported before it is split into fields.
    if (text.size() > kMaxLength)
        return "Address too long";
    // Splits at colons the way the address dialog splits at dots. Any other non-hex character is
    // invalid.
    std::vector<std::string> fields(1);
    for (const char c : text)
    {
        if (c == ':')
            fields.emplace_back();
        else if (std::isxdigit(static_cast<unsigned char>(c)) != 0)
            fields.back() += c;
        else
            return "Invalid address";
    }
    if (fields.size() > kFieldCount)
        return "Invalid address";
    // Single-digit fields are accepted, so "1:2:3:4:5:6" is complete while "aa::bb" is incomplete.
    // Two hex digits never exceed 0xFF, so no range check is needed.
    bool incomplete = fields.size() < kFieldCount;
    for (const std::string& field : fields)
    {
        if (field.size() > kMaxDigits)
            return "Invalid address";
        incomplete = incomplete || field.empty();
    }
    return incomplete ? "Incomplete address" : std::string();
}

bool CDialogMacAddress::ParseMacAddress(const std::string& text, CMacAddress& address)
{
    if (!CheckMacAddress(text).empty())
        return false;
    // After validation there are five colons and at most two digits per field, so the field index
    // stays below 6. Each byte shifts in one digit at a time: "ab" gives 10*16+11 = 171.
    uint8_t bytes[kFieldCount] = {};
    std::size_t field = 0;
    for (const char c : text)
    {
        if (c == ':')
            ++field;
        else
            bytes[field] = uint8_t(bytes[field] * 16 + HexValue(c));
    }
    address = CMacAddress(bytes);
    return true;
}
