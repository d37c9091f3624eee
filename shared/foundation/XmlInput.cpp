// Safe parsing of XML that comes from outside (datagrams, files): no over-read, bounded nesting.
#include "shared/foundation/XmlInput.h"

#include <algorithm>
#include <cctype>
#include <cstring>

// Cuts the text at its first zero byte, since the library stops reading there, so the padding
// always directly follows the bytes the library reads. With no zero byte, find gives npos and min
// picks the size. Example: a 6-byte text "<a/>" + '\0' + "x" gives length 4 and a 12-byte vector
// whose last 8 bytes are zero.
std::vector<char> PadXmlInput(const std::string& text)
{
    const std::size_t length = std::min(text.find('\0'), text.size());
    // The vector starts all zero, so the copy only fills the first length bytes and the zeros
    // after them both end the text and pad it.
    std::vector<char> padded(length + kXmlInputPadding, '\0');
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length), padded.begin());
    return padded;
}

// Nothing here checks the padding; the caller must pass a buffer built as PadXmlInput builds it.
void ParsePaddedXml(TiXmlDocument& document, const char* padded, TiXmlEncoding encoding)
{
    document.Parse(padded, nullptr, encoding);
}

void ParseXmlInput(TiXmlDocument& document, const std::string& text, TiXmlEncoding encoding)
{
    // The padded copy is a local that stays alive for the whole Parse call, which reads from its
    // buffer.
    const std::vector<char> padded = PadXmlInput(text);
    ParsePaddedXml(document, padded.data(), encoding);
}

namespace
{
// The library's own classes of bytes (it asks the C locale below 127 and takes every other byte
// as a letter).
bool IsSpace(unsigned char c)
{
    // strchr also matches the terminating zero when c is 0. Without the first test, the zero that
    // At returns past the end would count as space, and SkipSpace would never stop.
    return c != 0 && std::strchr(" \t\n\v\f\r", c) != nullptr;
}

bool IsNameStart(unsigned char c)
{
    // '_' and ASCII letters start a name, and so does every byte from 127 up, so the bytes of a
    // UTF-8 name pass whole.
    return c >= 127 || c == '_' || (c < 128 && std::isalpha(c) != 0);
}

bool IsNameChar(unsigned char c)
{
    // Adds digits, '-', '.' and ':' to the bytes that may start a name.
    return c >= 127 || c == '_' || c == '-' || c == '.' || c == ':' || (c < 128 && std::isalnum(c) != 0);
}

// Walks the text as the library's parser does, counting open elements.
class CNestingScanner
{
public:
    // Keeps only the text before the first zero byte, the same bytes PadXmlInput hands the
    // library, so the scan sees what the parse will see.
    explicit CNestingScanner(const std::string& text)
        : mText(text.substr(0, std::min(text.find('\0'), text.size())))
    {
    }

    // If CheckSteps refuses the text, no scanning happens, and depth keeps the value the caller
    // set. Otherwise depth is the deepest level reached, even when reading stops with a problem.
    bool Run(std::size_t& depth, std::string& problem)
    {
        if (!CheckSteps(problem))
        {
            return false;
        }
        const bool read = ReadDocument();
        problem = mProblem;
        depth = mDeepest;
        return read;
    }

private:
    unsigned char At(std::size_t at) const
    {
        // Past the end this gives 0, which every loop here treats as the end of the text, just as
        // the library meets the padding zeros.
        return at < mText.size() ? static_cast<unsigned char>(mText[at]) : 0;
    }

    bool StartsWith(std::size_t at, const char* prefix, bool ignoreCase) const
    {
        // A zero in the text or past its end stops the match, so a prefix that runs over the end
        // never matches. With ignoreCase, "<?XML" matches "<?xml".
        for (std::size_t i = 0; prefix[i] != '\0'; ++i)
        {
            const unsigned char c = At(at + i);
            const unsigned char p = static_cast<unsigned char>(prefix[i]);
            if (c == 0 || (ignoreCase ? std::tolower(c) != std::tolower(p) : c != p))
            {
                return false;
            }
        }
        return true;
    }

    bool Fail(const std::string& problem)
    {
        // Records the cause with the current offset, for example "a name was expected (byte 17)".
        // It returns false so callers can write return Fail(...).
        mProblem = problem + " (byte " + std::to_string(mAt) + ")";
        return false;
    }

    // In a UTF-8 document the library takes a lead byte and the bytes it announces as one
    // character, whatever they are; in any other it goes byte by byte. The two readings agree
    // unless such a sequence holds a '<' or a quote, which end texts and values.
    bool CheckSteps(std::string& problem) const
    {
        for (std::size_t i = 0; i < mText.size(); ++i)
        {
            // The step is the length the library's own table gives for this byte. For a step of 3
            // at i, bytes i+1 and i+2 are checked. No encoding is passed in, so every text is
            // checked as if it were UTF-8. A zero among them means the text ends inside the
            // sequence.
            const int step = TiXmlBase::utf8ByteTable[static_cast<unsigned char>(mText[i])];
            for (int k = 1; k < step; ++k)
            {
                const unsigned char c = At(i + static_cast<std::size_t>(k));
                if (c == 0 || c == '<' || c == '"' || c == '\'')
                {
                    problem = "a UTF-8 sequence is cut short (byte " + std::to_string(i) + ")";
                    return false;
                }
            }
        }
        return true;
    }

    // White space, and the byte-order marks the library skips with it in UTF-8 documents.
    void SkipSpace()
    {
        for (;;)
        {
            if (IsSpace(At(mAt)))
            {
                ++mAt;
            }
            else if (At(mAt) == 0xEF
                     && ((At(mAt + 1) == 0xBB && At(mAt + 2) == 0xBF)
                         || (At(mAt + 1) == 0xBF && (At(mAt + 2) == 0xBE || At(mAt + 2) == 0xBF))))
            {
                mAt += 3;
            }
            else
            {
                return;
            }
        }
    }

    void SkipPast(const char* end)
    {
        const std::size_t found = mText.find(end, mAt);
        // An unfinished comment, CDATA section or tag swallows the rest of the text. Example: for
        // "<!-- x", mAt becomes 6, the size, and ReadDocument then stops.
        mAt = found == std::string::npos ? mText.size() : found + std::strlen(end);
    }

    bool AtEnd() const { return mAt >= mText.size(); }

    bool ReadDocument()
    {
        for (;;)
        {
            SkipSpace();
            // The library stops at the end or at anything that is not markup.
            if (AtEnd() || At(mAt) != '<')
            {
                return true;
            }
            // Each top-level node starts outside any element, at depth 0.
            if (!ReadNode(0))
            {
                return false;
            }
        }
    }

    // A node that starts with '<' at mAt, inside `depth` open elements.
    bool ReadNode(std::size_t depth)
    {
        // The order matters. The comment and CDATA tests must come before the general "<!" case,
        // which skips only to the first '>'. That '>' may sit inside a comment, as in "<!-- a > b
        // -->".
        if (StartsWith(mAt, "<?xml", true))
        {
            return ReadDeclaration();
        }
        if (StartsWith(mAt, "<!--", false))
        {
            // The search for "-->" starts after the opener, so "<!-->" does not close itself and
            // runs to the next "-->".
            mAt += 4;
            SkipPast("-->");
            return true;
        }
        if (StartsWith(mAt, "<![CDATA[", false))
        {
            mAt += 9;
            SkipPast("]]>");
            return true;
        }
        // Other "<!" markup, such as a DOCTYPE, and a '<' not followed by a name-start byte, such
        // as "< a>" or "<?pi?>", are skipped to the next '>'.
        if (StartsWith(mAt, "<!", false) || !IsNameStart(At(mAt + 1)))
        {
            SkipPast(">");
            return true;
        }
        return ReadElement(depth);
    }

    bool ReadName()
    {
        if (!IsNameStart(At(mAt)))
        {
            return Fail("a name was expected");
        }
        // Example: from "a1-b>", four bytes are read, stopping at '>'.
        while (IsNameChar(At(mAt)))
        {
            ++mAt;
        }
        return true;
    }

    // name = "value", name = 'value' or name = value.
    bool ReadAttribute()
    {
        if (!ReadName())
        {
            return false;
        }
        SkipSpace();
        // Optional space may sit around '='. "a b" fails here because no '=' follows the name.
        if (At(mAt) != '=')
        {
            return Fail("an attribute has no value");
        }
        ++mAt;
        SkipSpace();
        const unsigned char quote = At(mAt);
        if (quote == '"' || quote == '\'')
        {
            // The search starts after the opening quote, and only the same quote closes the value.
            // So 'x>y' is one value, and '"' may appear inside single quotes.
            const std::size_t end = mText.find(static_cast<char>(quote), mAt + 1);
            if (end == std::string::npos)
            {
                return Fail("an attribute value is not closed");
            }
            mAt = end + 1;
            return true;
        }
        // An unquoted value runs to white space, '/', '>' or the end. Example: a=b"c fails at the
        // quote.
        while (!AtEnd() && !IsSpace(At(mAt)) && At(mAt) != '/' && At(mAt) != '>')
        {
            if (At(mAt) == '"' || At(mAt) == '\'')
            {
                return Fail("a quote inside an attribute value");
            }
            ++mAt;
        }
        return true;
    }

    bool ReadDeclaration()
    {
        // Steps over "<?xml". Only version, encoding and standalone are read as attributes; any
        // other word is skipped to the next space or '>'. Example: in <?xml version="1.0"?>, the
        // attribute is read, then "?" is skipped as a word, and the '>' ends the declaration.
        mAt += 5;
        while (!AtEnd())
        {
            if (At(mAt) == '>')
            {
                ++mAt;
                return true;
            }
            SkipSpace();
            if (StartsWith(mAt, "version", true) || StartsWith(mAt, "encoding", true)
                || StartsWith(mAt, "standalone", true))
            {
                if (!ReadAttribute())
                {
                    return false;
                }
                continue;
            }
            while (!AtEnd() && At(mAt) != '>' && !IsSpace(At(mAt)))
            {
                ++mAt;
            }
        }
        // A declaration with no '>' before the end still succeeds.
        return true;
    }

    // Iterative, so that no input can make this scan deep itself.
    bool ReadElement(std::size_t depth)
    {
        // base is the level at entry, and the call returns once depth falls back to it. A start
        // tag met inside the content loops back to the top instead of recursing, so the native
        // stack never grows with nesting.
        const std::size_t base = depth;
        for (;;)
        {
            // At a start tag's '<'.
            ++mAt;
            if (!ReadName())
            {
                return false;
            }
            // The deepest level is counted for every start tag, self-closing ones too, so a lone
            // "<a/>" gives 1.
            mDeepest = std::max(mDeepest, depth + 1);
            bool opened = false;
            for (;;)
            {
                SkipSpace();
                if (AtEnd())
                {
                    // An unfinished tag ends the scan without a problem.
                    return true;
                }
                if (At(mAt) == '/')
                {
                    if (At(mAt + 1) != '>')
                    {
                        return Fail("'/' without '>' in a tag");
                    }
                    mAt += 2;
                    break;
                }
                if (At(mAt) == '>')
                {
                    ++mAt;
                    opened = true;
                    break;
                }
                if (!ReadAttribute())
                {
                    return false;
                }
            }
            // Only a '>' opens a level; after "/>", depth stays where it was.
            if (opened)
            {
                ++depth;
            }
            // The content of the open elements, until one more starts or the first one ends.
            bool nextElement = false;
            while (!nextElement)
            {
                // Nothing opened beyond base, as after a self-closing first tag, so this element
                // is finished.
                if (depth == base)
                {
                    return true;
                }
                // Text between tags is skipped by jumping to the next '<'; with none left, the
                // scan ends at the end of the text.
                const std::size_t markup = mText.find('<', mAt);
                if (markup == std::string::npos)
                {
                    mAt = mText.size();
                    return true;
                }
                mAt = markup;
                // Every end tag closes one level, whatever its name: levels are matched by count.
                // Example: for "<a><b/></a>", a opens level 1, b reaches 2 and closes itself, and
                // </a> brings depth back to base.
                if (StartsWith(mAt, "</", false))
                {
                    SkipPast(">");
                    --depth;
                }
                else if (!StartsWith(mAt, "<!", false) && !StartsWith(mAt, "<?xml", true) && IsNameStart(At(mAt + 1)))
                {
                    // This condition takes exactly the markup for which ReadNode would call
                    // ReadElement. The ReadNode call below therefore never recurses into
                    // ReadElement.
                    nextElement = true;
                }
                else if (!ReadNode(depth))
                {
                    return false;
                }
            }
        }
    }

    // The text up to its first zero byte.
    const std::string mText;
    // The offset of the byte being read.
    std::size_t mAt = 0;
    // The deepest element level seen; 1 for a single top-level element.
    std::size_t mDeepest = 0;
    // The cause set by Fail, empty until then.
    std::string mProblem;
};
}

bool MeasureXmlNesting(const std::string& text, std::size_t& depth, std::string& problem)
{
    // Resets both outputs first, so a text refused by CheckSteps reports depth 0. Each call uses
    // its own scanner, so no state is shared between calls.
    depth = 0;
    problem.clear();
    CNestingScanner scanner(text);
    return scanner.Run(depth, problem);
}
