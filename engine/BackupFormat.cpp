// The description of a backup file, and what its scan and check say of a file.
#include "engine/BackupFormat.h"

#include "shared/foundation/Util.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstddef>

namespace
{
// Most bytes of a value from the file that a refusal quotes.
constexpr std::size_t kShownValueBytes = 16;

// A line number of the text for the operator: the line `position` stands on, counted from 1.
std::size_t LineAt(const std::string& text, std::size_t position)
{
    return 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(
                                                       std::min(position, text.size())), '\n'));
}
}

const CBackupElements::CForm* CBackupElements::Find(const char* name)
{
    for (const CForm& form : kForms)
    {
        if (std::strcmp(form.name, name) == 0)
        {
            return &form;
        }
    }
    return nullptr;
}

std::string CBackupFormat::Quoted(const std::string& text)
{
    std::string shown = Util::CutEnd(Util::ReplaceInvalidUtf8(text), kShownValueBytes);
    for (char& c : shown)
    {
        if (static_cast<unsigned char>(c) < 0x20)
        {
            c = '?';
        }
    }
    return "\"" + shown + "\"";
}

std::string CBackupFormat::AtLine(const std::string& text, std::size_t position)
{
    return " (line " + Util::GroupThousands(LineAt(text, position)) + ")";
}

std::string CBackupFormat::ElementText(const TiXmlElement* element)
{
    const TiXmlNode* child = element->FirstChild();
    const TiXmlText* text = child != nullptr ? child->ToText() : nullptr;
    return text != nullptr ? text->ValueStr() : std::string();
}
