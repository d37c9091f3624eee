// What a backup file holds, as one text for the front end.
#include "engine/BackupSummary.h"

#include <cstddef>
#include <string>
#include <vector>

#include "shared/foundation/Util.h"

namespace
{
// Each field as its length in decimal, a colon and its bytes, so that any byte may stand in a text.
void Put(std::string& out, const std::string& field)
{
    out += std::to_string(field.size());
    out += ':';
    out += field;
}

bool Take(const std::string& text, std::size_t& at, std::string& field)
{
    std::size_t length = 0;
    std::size_t digits = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 10)
    {
        length = length * 10 + static_cast<std::size_t>(text[at] - '0');
        ++at;
        ++digits;
    }
    if (digits == 0 || at >= text.size() || text[at] != ':' || text.size() - at - 1 < length)
    {
        return false;
    }
    field = text.substr(at + 1, length);
    at += 1 + length;
    return true;
}

// A value from the file as one line of a sentence: control bytes (a line feed would end the
// sentence for the front end) stand as "?", and one longer than any address is cut with a mark.
std::string OneLine(const std::string& text, std::size_t maxBytes)
{
    std::string shown = Util::CutEnd(text, maxBytes);
    for (char& c : shown)
    {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
        {
            c = '?';
        }
    }
    return shown;
}

// Longer than any address; the label is cut by the display name.
constexpr std::size_t kShownAddressBytes = 24;

bool ReadCount(const std::string& field, std::uint32_t& count)
{
    if (field.empty() || field.size() > 10 || (field.size() > 1 && field[0] == '0'))
    {
        return false;
    }
    std::uint64_t value = 0;
    for (char c : field)
    {
        if (c < '0' || c > '9')
        {
            return false;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (value > 0xFFFFFFFFull)
    {
        return false;
    }
    count = static_cast<std::uint32_t>(value);
    return true;
}
}  // namespace

std::string CBackupSummary::Describe() const
{
    const std::string written = "written " + writtenAt;
    if (!hasSettings)
    {
        return "a backup without settings, " + written;
    }
    return Util::UnitDisplayName(label, OneLine(ip, kShownAddressBytes)) + ", " + written;
}

std::string CBackupSummary::ToText() const
{
    std::string out;
    Put(out, fingerprint);
    Put(out, writtenAt);
    Put(out, hasSettings ? "1" : "0");
    Put(out, label);
    Put(out, ip);
    Put(out, std::to_string(lists));
    Put(out, std::to_string(actions));
    Put(out, std::to_string(tasks));
    if (!uncarried.empty())
    {
        Put(out, uncarried);
    }
    return out;
}

bool CBackupSummary::Parse(const std::string& text)
{
    std::vector<std::string> fields(8);
    std::size_t at = 0;
    for (std::string& field : fields)
    {
        if (!Take(text, at, field))
        {
            return false;
        }
    }
    CBackupSummary read;
    // The ninth field, when there is one, is never empty: ToText leaves an empty one out.
    if (at != text.size()
        && (!Take(text, at, read.uncarried) || read.uncarried.empty() || read.uncarried.size() > kMaxUncarriedBytes))
    {
        return false;
    }
    if (at != text.size() || (fields[2] != "0" && fields[2] != "1") || !ReadCount(fields[5], read.lists)
        || !ReadCount(fields[6], read.actions) || !ReadCount(fields[7], read.tasks))
    {
        return false;
    }
    read.fingerprint = fields[0];
    read.writtenAt = fields[1];
    read.hasSettings = fields[2] == "1";
    read.label = fields[3];
    read.ip = fields[4];
    *this = read;
    return true;
}

bool CBackupSummary::operator==(const CBackupSummary& other) const
{
    return fingerprint == other.fingerprint && writtenAt == other.writtenAt && hasSettings == other.hasSettings
           && label == other.label && ip == other.ip && lists == other.lists && actions == other.actions
           && tasks == other.tasks && uncarried == other.uncarried;
}
