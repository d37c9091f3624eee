// Carries texts of any bytes through the backup file's XML unchanged.
#include "engine/BackupText.h"

#include "shared/foundation/Util.h"

#include <tinyxml.h>

#include <cctype>
#include <cstdint>

namespace
{
const std::uint32_t kEscapeBase = 0xF700;  // escaped byte b becomes U+F700 + b, b from 0x80
const unsigned char kEscapeLead = 0xEF;    // UTF-8 of U+F780..U+F7FF: EF 9E 80 .. EF 9F BF

bool IsContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// True for the escape range itself and for the three byte-order marks. A text holding any of these
// has each of its bytes escaped, so Decode never mistakes a code point that was in the text for an
// escape.
bool NeedsEscape(std::uint32_t codePoint)
{
    return (codePoint >= kEscapeBase + 0x80 && codePoint <= kEscapeBase + 0xFF) || codePoint == 0xFEFF
           || codePoint == 0xFFFE || codePoint == 0xFFFF;
}

// The UTF-8 bytes of U+F700 + byte, for a byte from 0x80.
void AppendEscaped(std::string& out, unsigned char byte)
{
    // Example: byte 0xC3 gives U+F7C3, written as EF 9F 83. The lead is 0xE0|0xF, and the two
    // six-bit groups 0x1F and 0x03 each sit under 0x80.
    const std::uint32_t codePoint = kEscapeBase + byte;
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
}

void WalkTree(TiXmlNode* node, bool encode)
{
    if (node == nullptr)
    {
        return;
    }
    if (TiXmlElement* element = node->ToElement())
    {
        for (TiXmlAttribute* attribute = element->FirstAttribute(); attribute != nullptr;
             attribute = attribute->Next())
        {
            // Attribute values are encoded or decoded in both directions. Only texts differ,
            // below.
            attribute->SetValue(encode ? CBackupText::Encode(attribute->ValueStr())
                                       : CBackupText::Decode(attribute->ValueStr()));
        }
    }
    else if (TiXmlText* text = node->ToText())
    {
        // Decoding goes over every text, CDATA included. Encoding leaves CDATA texts alone because
        // the library writes them byte for byte.
        if (!encode)
        {
            text->SetValue(CBackupText::Decode(text->ValueStr()));
        }
        else if (!text->CDATA())
        {
            text->SetValue(CBackupText::Encode(text->ValueStr()));
        }
    }
    // Recursing into each child reaches every descendant, so one call on the document covers the
    // whole file.
    for (TiXmlNode* child = node->FirstChild(); child != nullptr; child = child->NextSibling())
    {
        WalkTree(child, encode);
    }
}
}

std::string CBackupText::Encode(const std::string& text)
{
    std::string out;
    // Reserving the input size fits ASCII and carried UTF-8, which keep their length. Each escaped
    // byte grows to three.
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size())
    {
        const unsigned char c = static_cast<unsigned char>(text[pos]);
        if (c < 0x80)
        {
            out += static_cast<char>(c);
            ++pos;
        }
        else
        {
            std::uint32_t codePoint = 0;
            // Length zero means the bytes at pos are not well-formed UTF-8. Only that lead byte is
            // escaped and the scan resumes at the next byte, so a markup character after it is
            // kept as it is.
            const std::size_t length = Util::ReadUtf8Character(text, pos, codePoint);
            if (length == 0)
            {
                AppendEscaped(out, c);
                ++pos;
            }
            else if (NeedsEscape(codePoint))
            {
                // Example: U+FEFF, the bytes EF BB BF, becomes three escapes of nine bytes in all.
                for (std::size_t i = 0; i < length; ++i)
                {
                    AppendEscaped(out, static_cast<unsigned char>(text[pos + i]));
                }
                pos += length;
            }
            else
            {
                out.append(text, pos, length);
                pos += length;
            }
        }
    }
    return out;
}

std::string CBackupText::Decode(const std::string& text)
{
    std::string out;
    // The output is never longer than the input, since each three-byte escape shrinks to one byte.
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size())
    {
        const unsigned char c = static_cast<unsigned char>(text[pos]);
        // An escape takes three bytes, so the lead needs two more after it. A shorter tail is
        // copied unchanged.
        if (c == kEscapeLead && pos + 2 < text.size())
        {
            const unsigned char second = static_cast<unsigned char>(text[pos + 1]);
            const unsigned char third = static_cast<unsigned char>(text[pos + 2]);
            if ((second == 0x9E || second == 0x9F) && IsContinuation(third))
            {
                // This reverses AppendEscaped: EF 9F 83 gives 0xF000|0x7C0|0x03 = U+F7C3, and
                // subtracting the base leaves the byte 0xC3.
                const std::uint32_t codePoint = 0xF000u | ((second & 0x3Fu) << 6) | (third & 0x3Fu);
                out += static_cast<char>(codePoint - kEscapeBase);
                pos += 3;
                continue;
            }
        }
        // Any other byte, an EF that starts no escape included, is copied as it is.
        out += static_cast<char>(c);
        ++pos;
    }
    return out;
}

void CBackupText::EncodeTree(TiXmlNode* node)
{
    WalkTree(node, true);
}

void CBackupText::DecodeTree(TiXmlNode* node)
{
    WalkTree(node, false);
}

bool CBackupText::IsBlank(const std::string& text)
{
    // An empty text is not blank: the reader has nothing to drop, so it needs no CDATA section.
    if (text.empty())
    {
        return false;
    }
    for (const char c : text)
    {
        if (!std::isspace(static_cast<unsigned char>(c)))
        {
            return false;
        }
    }
    return true;
}
