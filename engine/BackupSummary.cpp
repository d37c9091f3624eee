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
    return Util::UnitDisplayName(label, ip) + ", " + written;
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
           && tasks == other.tasks;
}
