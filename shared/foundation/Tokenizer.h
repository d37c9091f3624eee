// Reader of the key-value text format: hands out a file's tokens one after another.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "shared/foundation/TokenType.h"
#include "shared/values/Colour8.h"

class CTokenizer
{
public:
    // The longest token text kept; further characters of a token are read and dropped.
    static constexpr size_t kMaxTokenLength = 2048;

    explicit CTokenizer(const std::string& fileName);
    ~CTokenizer();
    CTokenizer(const CTokenizer&) = delete;
    CTokenizer& operator=(const CTokenizer&) = delete;

    bool IsFailed() const { return mFailed != 0; }
    // Back to the first byte of the file, line 1, no token read.
    void Rewind();

    // Reads the next token; returns its kind without storing it.
    TTokenType ReadToken();
    // Reads the next token and stores its kind.
    TTokenType Next();
    // Reads tokens until one is not a line end; stores and returns its kind.
    TTokenType NextToken();
    // Advances until the token text equals the word; false when the end comes first.
    bool SkipTo(const std::string& word);
    // Advances past the block that the next "{" opens, up to its matching "}".
    void SkipBlock();

    const std::string& GetToken() const { return mToken; }
    TTokenType GetKind() const { return mKind; }
    int32_t GetInteger() const { return mInteger; }
    float GetFloat() const { return mFloat; }
    // True when the token text is "on" or "true" in any case.
    bool GetBool() const;
    // The token text read as a colour ("0xRRGGBB"); opaque black when it does not read.
    CColour8 GetColour() const;
    int32_t GetLine() const { return mLine; }
    const std::string& GetFileName() const { return mFileName; }
    char GetLookAhead() const { return mLookAhead; }

private:
    void ReadChar();
    void AddToToken(char c);
    TTokenType ReadNumber();
    TTokenType ReadString();
    TTokenType ReadPunctuation();
    TTokenType ReadComment();
    TTokenType ReadWord();

    std::FILE* mFile;
    TTokenType mKind;
    std::string mFileName;
    float mFloat;
    int32_t mFailed;
    int32_t mLine;
    int32_t mInteger;
    std::string mToken;
    char mLookAhead;
};
