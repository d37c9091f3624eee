// Reader of the key-value text format: hands out a file's tokens one after another.
#include "shared/foundation/Tokenizer.h"

#include <cstdlib>

#include <boost/algorithm/string/predicate.hpp>

// The look-ahead value at the end of the file; a byte 4 in the file reads the same.
static const char kEnd = 4;

static bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

static bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '-';
}

// An integer that does not fit 32 bits wraps, as a 32-bit store of the converted value would.
static int32_t WrapToInt32(unsigned long long value)
{
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

CTokenizer::CTokenizer(const std::string& fileName)
    : mFile(std::fopen(fileName.c_str(), "r")),
      mKind(TOKEN_START),
      mFloat(0.0f),
      mFailed(0),
      mLine(1),
      mInteger(0),
      mLookAhead(kEnd)
{
    // When the file does not open, the file name stays empty and Rewind leaves the look-ahead at
    // the end value. Every later read then gives TOKEN_END.
    if (mFile)
        mFileName = fileName;
    else
        mFailed = 1;
    Rewind();
}

CTokenizer::~CTokenizer()
{
    if (mFile)
        std::fclose(mFile);
}

void CTokenizer::Rewind()
{
    mLine = 1;
    mKind = TOKEN_START;
    mToken.clear();
    mLookAhead = kEnd;
    if (mFile)
    {
        std::rewind(mFile);
        // This primes the look-ahead with the first byte; every Read function relies on mLookAhead
        // holding the next unread byte.
        ReadChar();
    }
}

void CTokenizer::ReadChar()
{
    if (!mFile)
    {
        mLookAhead = kEnd;
        return;
    }
    // EOF covers both the end of the file and a read error; either one ends the input.
    const int c = std::fgetc(mFile);
    if (c == EOF)
    {
        mLookAhead = kEnd;
        return;
    }
    mLookAhead = static_cast<char>(c);
    // Counted when read, so after a token that ends a line the line already names the next.
    if (c == '\n')
        ++mLine;
}

void CTokenizer::AddToToken(char c)
{
    // Past 2048 bytes, characters are still consumed but not stored, so a long token is cut and
    // the reader stays on the next byte.
    if (mToken.size() < kMaxTokenLength)
        mToken.push_back(c);
}

TTokenType CTokenizer::ReadToken()
{
    for (;;)
    {
        // The dispatch looks at the look-ahead alone. ReadToken does not set mKind, and for line
        // ends and the end it leaves mToken holding the previous token's text.
        const char c = mLookAhead;
        if (c == ' ' || c == '\t' || c == '\r')
        {
            ReadChar();
            continue;
        }
        if (c == kEnd)
            return TOKEN_END;
        if (c == '\n')
        {
            ReadChar();
            return TOKEN_NEWLINE;
        }
        // A '-' always leads to a number read: "-5" is an integer, while "-abc" counts letters and
        // comes back as a word.
        if (c == '-' || IsDigit(c))
            return ReadNumber();
        if (c == '"')
            return ReadString();
        if (c == ',' || c == '{' || c == '}')
            return ReadPunctuation();
        if (c == '/')
            return ReadComment();
        // Any other byte starts a word.
        return ReadWord();
    }
}

TTokenType CTokenizer::Next()
{
    mKind = ReadToken();
    return mKind;
}

TTokenType CTokenizer::NextToken()
{
    TTokenType kind;
    do
    {
        kind = ReadToken();
    } while (kind == TOKEN_NEWLINE);
    mKind = kind;
    return mKind;
}

bool CTokenizer::SkipTo(const std::string& word)
{
    for (;;)
    {
        // The current token is tested first, so a call made while already on the word returns true
        // without moving. Line-end tokens keep the old text, which was already tested.
        if (mToken == word)
            return true;
        if (mKind == TOKEN_END)
            return false;
        Next();
    }
}

void CTokenizer::SkipBlock()
{
    int depth = 0;
    bool started = false;
    for (;;)
    {
        Next();
        // A brace counts only when it is its own token, so a "{" inside a word such as "a{" or
        // inside a string is not counted.
        if (mKind == TOKEN_PUNCTUATION)
        {
            if (mToken == "{")
            {
                ++depth;
                started = true;
            }
            else if (mToken == "}")
            {
                --depth;
            }
        }
        // Tokens before the first "{" are passed over. On the normal return the current token is
        // the matching "}".
        if ((started && depth == 0) || mKind == TOKEN_END || mFailed)
            return;
    }
}

bool CTokenizer::GetBool() const
{
    return boost::algorithm::iequals(mToken, "on") || boost::algorithm::iequals(mToken, "true");
}

CColour8 CTokenizer::GetColour() const
{
    CColour8 colour(0, 0, 0, 255);
    colour.Parse(mToken);
    return colour;
}

TTokenType CTokenizer::ReadNumber()
{
    mToken.clear();
    AddToToken(mLookAhead);
    ReadChar();
    int letters = 0;
    int dots = 0;
    int others = 0;
    for (;;)
    {
        const char c = mLookAhead;
        // Unlike in a word, a comma ends a number, so "1,2" reads as 1, ",", 2.
        if (c == ' ' || c == ',' || c == '\t' || c == '\n' || c == '\r' || c == kEnd)
            break;
        if (IsLetter(c))
            ++letters;
        else if (c == '.')
            ++dots;
        else if (!IsDigit(c))
            ++others;
        AddToToken(c);
        ReadChar();
    }

    TTokenType kind = TOKEN_WORD;
    // For example, "12" is an integer, "1.5" a float, and "1.2.3" or "12ab" a word.
    if (letters == 0 && others == 0)
    {
        if (dots == 1)
            kind = TOKEN_FLOAT;
        else if (dots == 0)
            kind = TOKEN_INTEGER;
    }

    const char* text = mToken.c_str();
    char* end = nullptr;
    // "0x1F" counts letters and would be a word, but this test makes it the integer 31. Only a
    // lower-case "0x" prefix is taken.
    if (mToken.compare(0, 2, "0x") == 0)
    {
        // Hexadecimal: always an integer; the float value stays.
        const unsigned long long value = std::strtoull(text, &end, 16);
        // Bits above 32 are dropped: "0x1FFFFFFFF" gives -1.
        if (end != text)
            mInteger = WrapToInt32(value);
        return TOKEN_INTEGER;
    }
    if (kind == TOKEN_INTEGER)
    {
        // Base from the prefix: a leading 0 reads as octal.
        const long long value = std::strtoll(text, &end, 0);
        // When nothing converts, as for a lone "-", mInteger keeps its previous value and mFloat
        // then copies it. "010" gives 8.
        if (end != text)
            mInteger = WrapToInt32(static_cast<unsigned long long>(value));
        mFloat = static_cast<float>(mInteger);
    }
    else if (kind == TOKEN_FLOAT)
    {
        // For a float, the integer value stays as it was.
        const float value = std::strtof(text, &end);
        if (end != text)
            mFloat = value;
    }
    return kind;
}

TTokenType CTokenizer::ReadString()
{
    mToken.clear();
    // This skips the opening quote, so the token holds only the text between the quotes.
    ReadChar();
    while (mLookAhead != '"' && mLookAhead != '\n' && mLookAhead != kEnd)
    {
        AddToToken(mLookAhead);
        ReadChar();
    }
    // The closing quote, or a byte 4 standing for one, is passed over; a line feed stays.
    if (mLookAhead != '\n')
        ReadChar();
    return TOKEN_STRING;
}

TTokenType CTokenizer::ReadPunctuation()
{
    mToken.assign(1, mLookAhead);
    ReadChar();
    return TOKEN_PUNCTUATION;
}

TTokenType CTokenizer::ReadComment()
{
    mToken.assign(1, '/');
    ReadChar();
    // A line comment keeps both slashes in its text. It stops before the line feed, which then
    // comes as a TOKEN_NEWLINE.
    if (mLookAhead == '/')
    {
        while (mLookAhead != '\n' && mLookAhead != kEnd)
        {
            AddToToken(mLookAhead);
            ReadChar();
        }
        return TOKEN_COMMENT;
    }
    // Up to and including the first "*/"; the star may be the one right after the slash.
    char previous = 0;
    while (mLookAhead != kEnd)
    {
        const char c = mLookAhead;
        AddToToken(c);
        ReadChar();
        if (previous == '*' && c == '/')
            break;
        previous = c;
    }
    return TOKEN_COMMENT;
}

TTokenType CTokenizer::ReadWord()
{
    mToken.clear();
    // Only blanks, line ends and the end stop a word. Commas, braces and quotes inside it are
    // kept, so "key," is one word.
    while (mLookAhead != ' ' && mLookAhead != '\t' && mLookAhead != '\r' && mLookAhead != '\n' &&
           mLookAhead != kEnd)
    {
        AddToToken(mLookAhead);
        ReadChar();
    }
    return TOKEN_WORD;
}
