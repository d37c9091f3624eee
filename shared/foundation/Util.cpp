// Small string functions shared by the reply parsers and the GUI, and the one middle shortening of texts.
#include "shared/foundation/Util.h"

#include <algorithm>

static char ToUpperAscii(char c)
{
    // ASCII only: bytes of multi-byte UTF-8 characters pass unchanged.
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

static char ToLowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

namespace
{
const char* const kEllipsis = "...";
constexpr std::size_t kEllipsisLength = 3;

std::size_t BoundaryAtOrBefore(const std::string& text, std::size_t index)
{
    // The loop stops at 0, which is always a place to cut.
    while (index > 0 && !Util::IsUtf8Boundary(text, index))
        --index;
    return index;
}

std::size_t BoundaryAtOrAfter(const std::string& text, std::size_t index)
{
    // The loop ends at the end of the text at the latest, where IsUtf8Boundary is true; min brings
    // an index past the end back to the length.
    while (!Util::IsUtf8Boundary(text, index))
        ++index;
    return std::min(index, text.size());
}

// The text's bytes before `from` and from `to` on, "..." between, both cuts
// moved outwards to whole characters.
std::string KeepEnds(const std::string& text, std::size_t from, std::size_t to)
{
    from = BoundaryAtOrBefore(text, from);
    to = BoundaryAtOrAfter(text, to);
    return text.substr(0, from) + kEllipsis + text.substr(to);
}
}  // namespace

namespace Util
{
std::string GetTextAfterSpace(const std::string& text)
{
    // "OK 42" gives "42"; "OK " gives "", because the substring then starts at the end.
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
        // "hello WORLD" gives "Hello World". Only ' ' starts a word, so a letter after a tab is
        // made lower case.
        startOfWord = (c == ' ');
    }
    return result;
}

bool IsUtf8Boundary(const std::string& text, std::size_t index)
{
    // Continuation bytes have 10 as their top bits, so masking with 0xC0 gives 0x80 only for them.
    return index >= text.size() || (static_cast<unsigned char>(text[index]) & 0xC0) != 0x80;
}

std::string Utf8Prefix(const std::string& text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    return text.substr(0, BoundaryAtOrBefore(text, maxBytes));
}

std::size_t ReadUtf8Character(const std::string& text, std::size_t pos, std::uint32_t& codePoint)
{
    if (pos >= text.size())
        return 0;
    const unsigned char lead = static_cast<unsigned char>(text[pos]);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80)
    {
        codePoint = lead;
        return 1;
    }
    // C0 and C1 are left out because they could only start overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF)
    {
        length = 2;
        codePoint = lead & 0x1F;
    }
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        length = 3;
        codePoint = lead & 0x0F;
        // The allowed second byte narrows for E0 (no overlong forms) and for ED (no surrogates).
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        length = 4;
        codePoint = lead & 0x07;
        // F0 needs a second byte of 90 or more (no overlong forms), and F4 one of 8F or less
        // (nothing past U+10FFFF). Leads from F5 up, and continuation bytes used as leads, give 0.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    }
    else
    {
        return 0;
    }
    // This is checked before any byte is read, so a character cut off by the end of the text gives
    // 0.
    if (pos + length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(text[pos + i]);
        if (i == 1 ? (c < low || c > high) : (c & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: C3 A9 starts at 0x03, then (0x03 << 6) | 0x29 =
        // 0xE9.
        codePoint = (codePoint << 6) | (c & 0x3F);
    }
    return length;
}

std::string ReplaceInvalidUtf8(const std::string& text)
{
    static const char* const kReplacementMark = "\xEF\xBF\xBD";  // U+FFFD
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size())
    {
        std::uint32_t codePoint = 0;
        const std::size_t length = ReadUtf8Character(text, pos, codePoint);
        if (length == 0)
        {
            out += kReplacementMark;
            // The scan moves on one byte at a time, so a character cut short at the end, E2 82,
            // gives two marks. Each mark is three bytes, so the output can be three times as long
            // as the input.
            ++pos;
        }
        else
        {
            out.append(text, pos, length);
            pos += length;
        }
    }
    return out;
}

std::string CutEnd(const std::string& text, std::size_t maxBytes)
{
    return text.size() <= maxBytes ? text : Utf8Prefix(text, maxBytes) + "...";
}

std::string GroupThousands(std::size_t number)
{
    std::string digits = std::to_string(number);
    // Inserting from the right keeps the earlier positions valid: 1234567 becomes "1234,567", then
    // "1,234,567".
    for (std::size_t at = digits.size(); at > 3; at -= 3)
    {
        digits.insert(at - 3, ",");
    }
    return digits;
}

std::string CountOf(std::size_t number, const char* one, const char* many)
{
    // Only 1 takes the singular, so 0 gives "0 tasks".
    return GroupThousands(number) + " " + (number == 1 ? one : many);
}

std::string CountLists(std::size_t lists, std::size_t actions, std::size_t tasks)
{
    return CountOf(lists, "list", "lists") + ", " + CountOf(actions, "action", "actions") + " and "
           + CountOf(tasks, "task", "tasks");
}

std::string UnitDisplayName(const std::string& label, const std::string& address)
{
    constexpr std::size_t kShownLabelBytes = 24;
    // A label is any bytes the unit gives; the name stays on one line (messages put it on a line
    // of its own), so control bytes show as "?".
    std::string shown = CutEnd(label, kShownLabelBytes);
    // The label is cut before bytes are replaced, so the "..." comes after the 24 bytes. Bytes
    // from 0x80 up are kept, which leaves UTF-8 characters whole.
    for (char& c : shown)
    {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    }
    return label.empty() ? address : shown + " (" + address + ")";
}

bool ShortenMiddle(std::string& text)
{
    const std::size_t length = text.size();
    if (length <= kShortTextLength)
        return false;
    const std::size_t half = length / 2;
    // For 10 bytes, half is 5: bytes 3 to 7 go and 3 + 3 + 2 = 8 remain. The shortest case, 7
    // bytes, keeps 1 + 3 + 1.
    text = KeepEnds(text, half - 2, half + 3);
    return true;
}

void CutMiddle(std::string& text, std::size_t maxBytes)
{
    const std::size_t length = text.size();
    if (length <= maxBytes || maxBytes <= kShortTextLength)
        return;
    // Each step takes two bytes and one byte off either end's kept part: after
    // `steps` steps the start keeps length/2 - 1 - steps bytes and the whole
    // length - 2 * steps.
    const std::size_t steps = (length - maxBytes + 1) / 2;
    // Steps round up, so the result is at most maxBytes. For length 20 and maxBytes 10, steps is
    // 5, head is 10 - 1 - 5 = 4 and tail is 20 - 10 - 3 - 4 = 3. That gives 4 + 3 + 3 = 10, as
    // five ShortenMiddle steps would (20, 18, 16, 14, 12, 10).
    const std::size_t head = length / 2 - 1 - steps;
    const std::size_t tail = length - 2 * steps - kEllipsisLength - head;
    text = KeepEnds(text, head, length - tail);
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();)
    {
        // find gives npos for the last line, which min turns into the length. An empty text gives
        // no lines, and "a\n\nb" gives "a", "", "b".
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string CutMiddleOfPath(const std::string& path, std::size_t maxBytes)
{
    if (path.size() <= maxBytes)
        return path;
    const std::size_t slash = path.rfind('/');
    // The name's byte count includes its slash.
    const std::size_t nameBytes = slash == std::string::npos ? path.size() : path.size() - slash;
    // A slash at 0 leaves no folders to cut. For maxBytes 20 and the name "/file.txt" (9 bytes), 9
    // + 6 < 20, so the folders are cut to 11 bytes.
    if (slash != std::string::npos && slash > 0 && nameBytes + kShortTextLength < maxBytes)
    {
        std::string folders = path.substr(0, slash);
        CutMiddle(folders, maxBytes - nameBytes);
        return folders + path.substr(slash);
    }
    std::string text = path;
    CutMiddle(text, maxBytes);
    return text;
}

std::string ShortenMiddleToFit(std::string text, const std::function<bool(const std::string&)>& fits,
    std::size_t minLength, std::size_t maxBytes)
{
    if (text.size() <= minLength)
        return text;
    // The first cut never goes below minLength, and with the default maxBytes (npos) it does
    // nothing.
    CutMiddle(text, std::max(maxBytes, minLength));
    // The loop also stops once ShortenMiddle refuses a text of 6 bytes or fewer. An ASCII step
    // takes two bytes, so the result can end one byte under minLength.
    while (text.size() > minLength && !fits(text) && ShortenMiddle(text))
    {
    }
    return text;
}
}
