// Safe parsing of XML that comes from outside (datagrams, files): no over-read, bounded nesting.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <tinyxml.h>

// The XML library steps over a whole UTF-8 sequence at once, as its lead byte announces (up to
// four bytes), without looking for the terminating zero inside it: text that ends on such a lead
// byte makes it read on past the end. Text from outside is therefore parsed from a copy followed
// by this many zero bytes, so that every step ends inside memory we own and on a zero.
constexpr std::size_t kXmlInputPadding = 8;

// The text up to its first zero byte, followed by kXmlInputPadding zero bytes.
std::vector<char> PadXmlInput(const std::string& text);

// Parses a text that is followed by at least kXmlInputPadding zero bytes (as PadXmlInput makes
// it). The document's error status tells how it went.
void ParsePaddedXml(TiXmlDocument& document, const char* padded, TiXmlEncoding encoding);

// Parses text from outside through a padded copy. Every parse of outside bytes goes through here.
void ParseXmlInput(TiXmlDocument& document, const std::string& text,
                   TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);

// The library parses nested elements by recursion, so deep nesting overflows the stack. This
// finds how deeply the library would nest the text's elements without parsing it, following
// the library's own reading of tags, quoted attribute values, comments, CDATA sections and
// declarations. It gives up (false, with the cause) where the library would stop with an error
// or where it could read the text otherwise than byte by byte (a UTF-8 lead byte that would
// step over a '<', '>' or quote): such text is not read. True with the deepest nesting found.
bool MeasureXmlNesting(const std::string& text, std::size_t& depth, std::string& problem);
