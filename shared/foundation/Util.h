// Small string functions shared by the reply parsers and the GUI.
#pragma once

#include <string>

namespace Util
{
// The text after the first blank (' ' only). A text without a blank comes back whole;
// a text whose first character is a blank, or whose only blank ends it, gives "".
std::string GetTextAfterSpace(const std::string& text);

// A copy whose first character and every character after a blank are upper case and
// every other character lower case (ASCII letters only).
std::string TitleCase(const std::string& text);

// Shortens a text of more than 6 characters by two: five middle characters give way
// to "...". Returns false, leaving the text alone, when it is 6 characters or fewer.
bool ShortenMiddle(std::string& text);
}
