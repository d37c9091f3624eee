// Small string functions shared by the reply parsers and the GUI.
#include "shared/foundation/Util.h"

static char ToUpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

static char ToLowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

namespace Util
{
std::string GetTextAfterSpace(const std::string& text)
{
    const std::string::size_type blank = text.find(' ');
    if (blank == std::string::npos)
        return text;
    // A leading blank gives nothing rather than the rest: the reply parsers rely on it.
    if (blank == 0)
        return "";
    return text.substr(blank + 1);
}

std::string TitleCase(const std::string& text)
{
    std::string result(text);
    bool startOfWord = true;
    for (char& c : result)
    {
        c = startOfWord ? ToUpperAscii(c) : ToLowerAscii(c);
        startOfWord = (c == ' ');
    }
    return result;
}

bool ShortenMiddle(std::string& text)
{
    const std::string::size_type length = text.size();
    if (length <= 6)
        return false;
    const std::string::size_type half = length / 2;
    text = text.substr(0, half - 2) + "..." + text.substr(half + 3);
    return true;
}
}
