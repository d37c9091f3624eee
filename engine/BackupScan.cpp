// The scan of a backup file's raw text for what the writer never makes, before it is parsed.
#include "engine/BackupScan.h"

#include "engine/BackupFormat.h"
#include "shared/foundation/Util.h"

#include <cctype>
#include <cstdint>
#include <cstring>

namespace
{
using Format = CBackupFormat;

// A reference as the writer makes it: one of the five named ones, or a control character
// other than the zero byte in hexadecimal ("&#x01;"). `length` is the bytes it takes.
bool IsWrittenReference(const std::string& text, std::size_t at, std::size_t& length)
{
    static const char* const kNamed[] = {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"};
    for (const char* named : kNamed)
    {
        const std::size_t size = std::strlen(named);
        if (text.compare(at, size, named) == 0)
        {
            length = size;
            return true;
        }
    }
    // "&#x" and one or two hexadecimal digits, then ";".
    if (text.compare(at, 3, "&#x") != 0)
    {
        return false;
    }
    unsigned value = 0;
    std::size_t pos = at + 3;
    for (; pos < text.size() && pos < at + 5 && std::isxdigit(static_cast<unsigned char>(text[pos])); ++pos)
    {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[pos])));
        value = value * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : c - 'a' + 10);
    }
    if (pos == at + 3 || pos >= text.size() || text[pos] != ';')
    {
        return false;
    }
    length = pos + 1 - at;
    return value > 0 && value < 0x20;
}

// Steps over one character of text or of an attribute value at `at`: a reference the writer
// makes, a well-formed UTF-8 character, or a byte that is neither zero nor a control character
// other than blanks and line ends. False with the reason otherwise.
bool StepCharacter(const std::string& text, std::size_t& at, std::string& problem)
{
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if (c == '&')
    {
        std::size_t length = 0;
        if (!IsWrittenReference(text, at, length))
        {
            // Quoted up to its ";", or up to where it ends without one.
            std::size_t end = text.find_first_of(";<>\"' \n", at + 1);
            end = end == std::string::npos ? text.size() : end + (text[end] == ';' ? 1 : 0);
            problem = "the file holds " + Format::Quoted(text.substr(at, end - at))
                      + ", a reference a backup never holds" + Format::AtLine(text, at);
            return false;
        }
        at += length;
        return true;
    }
    if (c == 0)
    {
        problem = "the file holds a zero byte, which a backup never does" + Format::AtLine(text, at);
        return false;
    }
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
    {
        problem = "the file holds a control character unescaped, which a backup never does" + Format::AtLine(text, at);
        return false;
    }
    if (c < 0x80)
    {
        ++at;
        return true;
    }
    std::uint32_t codePoint = 0;
    const std::size_t length = Util::ReadUtf8Character(text, at, codePoint);
    if (length == 0)
    {
        problem = "the file holds bytes that are not UTF-8 text, which a backup never does" + Format::AtLine(text, at);
        return false;
    }
    at += length;
    return true;
}

std::string TextTooLong(const std::string& text, std::size_t at)
{
    return "the file holds a text longer than any value a unit gives (" + Util::GroupThousands(Format::kMaxTextBytes)
           + " bytes)" + Format::AtLine(text, at);
}

// A start tag from its '<' to its '>': the name, then quoted attributes, at most the bound of them.
bool ScanStartTag(const std::string& text, std::size_t& at, std::string& problem)
{
    const std::size_t tag = at;
    ++at;
    while (at < text.size() && !std::isspace(static_cast<unsigned char>(text[at])) && text[at] != '>'
           && text[at] != '/')
    {
        ++at;
    }
    std::size_t attributes = 0;
    for (;;)
    {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        {
            ++at;
        }
        if (at >= text.size())
        {
            problem = "the file ends inside a tag" + Format::AtLine(text, tag);
            return false;
        }
        if (text[at] == '>')
        {
            ++at;
            return true;
        }
        if (text[at] == '/' && at + 1 < text.size() && text[at + 1] == '>')
        {
            at += 2;
            return true;
        }
        const std::size_t name = at;
        while (at < text.size() && !std::isspace(static_cast<unsigned char>(text[at])) && text[at] != '='
               && text[at] != '>' && text[at] != '/')
        {
            ++at;
        }
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        {
            ++at;
        }
        if (at == name || at >= text.size() || text[at] != '=')
        {
            problem = "the file holds an attribute without a value" + Format::AtLine(text, name);
            return false;
        }
        ++at;
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        {
            ++at;
        }
        if (at >= text.size() || (text[at] != '"' && text[at] != '\''))
        {
            problem = "the file holds an attribute value without quotes" + Format::AtLine(text, name);
            return false;
        }
        if (++attributes > Format::kMaxAttributes)
        {
            problem = "the file holds an element with more attributes than any backup's ("
                      + std::to_string(Format::kMaxAttributes) + ")" + Format::AtLine(text, tag);
            return false;
        }
        const char quote = text[at++];
        const std::size_t value = at;
        while (at < text.size() && text[at] != quote)
        {
            if (text[at] == '<')
            {
                problem = "the file holds a \"<\" inside an attribute value" + Format::AtLine(text, at);
                return false;
            }
            if (!StepCharacter(text, at, problem))
            {
                return false;
            }
            if (at - value > Format::kMaxWrittenTextBytes)
            {
                problem = TextTooLong(text, value);
                return false;
            }
        }
        if (at >= text.size())
        {
            problem = "the file ends inside an attribute value" + Format::AtLine(text, value);
            return false;
        }
        ++at;
    }
}

// The markup at `at` that is not a tag: a declaration, a comment or a CDATA section, stepped
// over (the CDATA's bytes counted into `run`); a document type and anything else is refused.
bool ScanOtherMarkup(const std::string& text, std::size_t& at, std::size_t& run, std::string& problem)
{
    const auto startsWith = [&](const char* prefix) { return text.compare(at, std::strlen(prefix), prefix) == 0; };
    const auto skipTo = [&](const char* end, const char* what) {
        const std::size_t found = text.find(end, at);
        if (found == std::string::npos)
        {
            problem = std::string("the file ends inside ") + what + Format::AtLine(text, at);
            return false;
        }
        at = found + std::strlen(end);
        return true;
    };
    if (startsWith("<?"))
    {
        return skipTo("?>", "a declaration");
    }
    if (startsWith("<!--"))
    {
        return skipTo("-->", "a comment");
    }
    if (startsWith("<![CDATA["))
    {
        const std::size_t start = at;
        at += 9;
        while (at < text.size() && text.compare(at, 3, "]]>") != 0)
        {
            // Markup inside a CDATA section is text: only its bytes are checked. The writer puts a
            // text of white space only in a CDATA section, the vertical tab and form feed too.
            if (text[at] == '&' || text[at] == '<' || text[at] == '>' || text[at] == '\v' || text[at] == '\f')
            {
                ++at;
            }
            else if (!StepCharacter(text, at, problem))
            {
                return false;
            }
            if (run + (at - start) > Format::kMaxWrittenTextBytes)
            {
                problem = TextTooLong(text, start);
                return false;
            }
        }
        run += at - start;
        return skipTo("]]>", "a CDATA section");
    }
    if (startsWith("<!DOCTYPE"))
    {
        problem = "the file declares a document type (\"<!DOCTYPE\"), which a backup never does"
                  + Format::AtLine(text, at);
        return false;
    }
    problem = "the file holds " + Format::Quoted(text.substr(at, 12)) + ", markup a backup never holds"
              + Format::AtLine(text, at);
    return false;
}
}

bool CBackupScan::ScanText(const std::string& text, std::string& problem)
{
    const auto byte = [&text](std::size_t at) { return at < text.size() ? static_cast<unsigned char>(text[at]) : 0x100u; };
    // Text in two or four bytes per character starts with a byte-order mark or has zero bytes
    // between the letters of its first tag.
    if ((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF) || byte(0) == 0
        || byte(1) == 0)
    {
        problem = "the file is UTF-16 or UTF-32 text; a backup is UTF-8";
        return false;
    }
    std::size_t at = byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF ? 3 : 0;
    std::size_t elements = 0;
    std::size_t run = 0;  // bytes of the text since the last tag
    while (at < text.size())
    {
        const char c = text[at];
        if (c == '<')
        {
            const char next = at + 1 < text.size() ? text[at + 1] : '\0';
            if (next == '/')
            {
                const std::size_t end = text.find('>', at);
                if (end == std::string::npos)
                {
                    problem = "the file ends inside a tag" + Format::AtLine(text, at);
                    return false;
                }
                at = end + 1;
                run = 0;
            }
            else if (next == '!' || next == '?')
            {
                if (!ScanOtherMarkup(text, at, run, problem))
                {
                    return false;
                }
            }
            else
            {
                if (++elements > Format::kMaxElements)
                {
                    problem = "the file holds more elements than any backup ("
                              + Util::GroupThousands(Format::kMaxElements) + ")";
                    return false;
                }
                if (!ScanStartTag(text, at, problem))
                {
                    return false;
                }
                run = 0;
            }
            continue;
        }
        if (c == '>')
        {
            problem = "the file holds a \">\" outside a tag, which a backup never does" + Format::AtLine(text, at);
            return false;
        }
        const std::size_t start = at;
        if (!StepCharacter(text, at, problem))
        {
            return false;
        }
        run += at - start;
        if (run > Format::kMaxWrittenTextBytes)
        {
            problem = TextTooLong(text, at);
            return false;
        }
    }
    if (elements == 0)
    {
        problem = "the file holds no XML element";
        return false;
    }
    return true;
}
