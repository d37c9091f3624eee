// The MAC address dialog's rule: six hexadecimal fields of one or two digits separated by colons, naming one unit.
#include "app/screen/DialogMacAddress.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <vector>

#include "shared/values/MacAddress.h"

namespace
{
constexpr std::size_t kFieldCount = 6;
constexpr std::size_t kMaxDigits = 2;

// Called only on characters already checked as hexadecimal digits. Both 'a' and 'A' give 10, and
// 'F' gives 15.
unsigned HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return unsigned(c - '0');
    return unsigned(std::toupper(static_cast<unsigned char>(c)) - 'A' + 10);
}

// The six bytes of a text that passed the form check, first field first.
CMacAddress ReadBytes(const std::string& text)
{
    // The bytes start at zero so each field accumulates from nothing. "0A" gives 0*16+0 = 0, then
    // 0*16+10 = 10, and a one-digit field "A" also gives 10.
    uint8_t bytes[kFieldCount] = {};
    std::size_t field = 0;
    for (const char c : text)
    {
        if (c == ':')
            ++field;
        else
            bytes[field] = uint8_t(bytes[field] * 16 + HexValue(c));
    }
    return CMacAddress(bytes);
}

// A unit given one of these no longer answers to its own address.
std::string CheckUnitMac(const CMacAddress& address)
{
    constexpr uint8_t kGroupBit = 0x01;
    bool zero = true;
    bool ones = true;
    for (unsigned i = 0; i < CMacAddress::kByteCount; ++i)
    {
        zero = zero && address.GetByte(i) == 0x00;
        ones = ones && address.GetByte(i) == 0xFF;
    }
    // All zeros and all ones are tested before the group bit. An all-FF address has that bit set
    // too, so it would otherwise be reported as multicast.
    if (zero)
        return "Address cannot be all zeros";
    if (ones)
        return "Broadcast address";
    if ((address.GetByte(0) & kGroupBit) != 0)
        return "Multicast address";
    return std::string();
}
}  // namespace

const char* const CDialogMacAddress::kExcludedCharacters = "\\\"?*/<>|";

CDialogMacAddress::CDialogMacAddress(CArea* parent) : CDialogString(parent)
{
    SetName("CDialogMacAddress");
    SetCaption("Edit MAC Address");
    // Validation runs once at construction, so the error line and OK reflect the initial text.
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
    if (text.size() > kMaxLength)
        return "Address too long";
    // The list starts with one empty field and each colon opens the next one. "1::3" gives the
    // fields "1", "" and "3", which later counts as incomplete.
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
    // Fewer than six fields, or any empty one, is incomplete. A field over two digits is still
    // reported as invalid first.
    bool incomplete = fields.size() < kFieldCount;
    for (const std::string& field : fields)
    {
        if (field.size() > kMaxDigits)
            return "Invalid address";
        incomplete = incomplete || field.empty();
    }
    if (incomplete)
        return "Incomplete address";
    // Example: "03:00:00:00:00:01" passes the form checks, but its first byte 3 has its lowest bit
    // set, so it yields "Multicast address".
    return CheckUnitMac(ReadBytes(text));
}

bool CDialogMacAddress::ParseMacAddress(const std::string& text, CMacAddress& address)
{
    if (!CheckMacAddress(text).empty())
        return false;
    // The text is read only after CheckMacAddress found nothing, so ReadBytes never sees more than
    // six fields.
    address = ReadBytes(text);
    return true;
}
