// Small string functions shared by the reply parsers and the GUI, and the one middle shortening of texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Util
{
// The text after the first blank (' ' only). A text without a blank comes back whole;
// a text whose first character is a blank, or whose only blank ends it, gives "".
std::string GetTextAfterSpace(const std::string& text);

// A copy whose first character and every character after a blank are upper case and
// every other character lower case (ASCII letters only).
std::string TitleCase(const std::string& text);

// True when a cut before the byte at index leaves whole UTF-8 characters on both
// sides: the byte is no continuation byte (10xxxxxx), or index is at or past the end.
bool IsUtf8Boundary(const std::string& text, std::size_t index);

// The text's first bytes, at most maxBytes of them, ending with a whole UTF-8 character.
std::string Utf8Prefix(const std::string& text, std::size_t maxBytes);

// Length of the well-formed UTF-8 character at pos (shortest form, no surrogates, at most
// U+10FFFF; 1 for ASCII) and its code point; 0 when the bytes there are not one.
std::size_t ReadUtf8Character(const std::string& text, std::size_t pos, std::uint32_t& codePoint);

// The text with each byte that is not part of a well-formed UTF-8 character replaced by
// U+FFFD, the replacement mark; a well-formed text comes back as it is.
std::string ReplaceInvalidUtf8(const std::string& text);

// The text cut to at most maxBytes at a whole UTF-8 character, "..." marking the cut
// (then maxBytes + 3 bytes long); a text that fits is returned as it is.
std::string CutEnd(const std::string& text, std::size_t maxBytes);

// A unit as a message names it: its label, cut after 24 bytes at a whole UTF-8
// character with "..." marking the cut, and its address in brackets; the address
// alone when the label is empty.
std::string UnitDisplayName(const std::string& label, const std::string& address);

// "1,290": a count for the operator, its thousands grouped.
std::string GroupThousands(std::size_t number);
// "1 task", "1,290 tasks": a grouped count and the word for one or for many.
std::string CountOf(std::size_t number, const char* one, const char* many);
// "2 lists, 4 actions and 1 task".
std::string CountLists(std::size_t lists, std::size_t actions, std::size_t tasks);

// Texts of this many bytes or fewer are never shortened in the middle.
constexpr std::size_t kShortTextLength = 6;

// One step of the middle shortening: the five bytes around the middle of a text of
// more than kShortTextLength bytes give way to "...", widened to whole UTF-8
// characters (an ASCII text loses exactly five, so each step shortens it by two).
// Returns false, leaving the text alone, for a text of 6 bytes or fewer.
bool ShortenMiddle(std::string& text);

// Cuts a text of more than maxBytes bytes at once to what repeated ShortenMiddle steps
// would leave of it at that length (start and end kept, "..." between, whole UTF-8
// characters), so that a huge text costs no more than a short one. A maxBytes below
// kShortTextLength + 1 leaves the text alone.
void CutMiddle(std::string& text, std::size_t maxBytes);

// The text's lines, split at each line feed (dropped); a last line feed starts no empty line.
std::vector<std::string> SplitLines(const std::string& text);

// A path of more than maxBytes bytes cut to at most that in the middle of its folders, the file
// name (after the last '/') kept whole; when the name leaves no room, the whole path is cut in
// its middle (CutMiddle).
std::string CutMiddleOfPath(const std::string& path, std::size_t maxBytes);

// The text shortened in the middle until fits says yes or it is minLength bytes or
// fewer: first cut to maxBytes at once (CutMiddle), then step by step (ShortenMiddle).
std::string ShortenMiddleToFit(std::string text, const std::function<bool(const std::string&)>& fits,
    std::size_t minLength = kShortTextLength, std::size_t maxBytes = std::string::npos);
}
