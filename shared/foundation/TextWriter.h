// Writer of the key-value text format: collects indented lines and rewrites a file from them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shared/values/Colour8.h"

class CImage;

class CTextWriter
{
public:
    static constexpr uint32_t kMaxIndent = 20;
    static constexpr int32_t kValueColumn = 28;
    // Longest value line of the text, float and integer variants (not counting the indentation).
    static constexpr size_t kMaxValueLineLength = 255;

    explicit CTextWriter(const std::string& fileName);
    CTextWriter(const CTextWriter& other) = default;
    // Takes the other writer's lines, file name and indent level; the value column stays.
    CTextWriter& operator=(const CTextWriter& other);
    ~CTextWriter() = default;

    const std::string& GetFileName() const { return mFileName; }
    uint32_t GetIndent() const { return mIndent; }
    void SetIndent(uint32_t level);
    void Indent();
    void Unindent();

    // Appends the indentation (four blanks per level) and the text.
    void AddLine(const std::string& text);
    CTextWriter& operator<<(const std::string& text);
    void AddQuotedLine(const std::string& text);

    // Value lines: key, blanks up to the value column, value. The argument order differs
    // by type, as the format's writers have always had it.
    void AddValue(const std::string& value, const std::string& key);
    void AddValue(const std::string& value, const char* key);
    void AddValue(const char* value, const char* key);
    void AddValue(float value, const std::string& key);
    void AddValue(const std::string& key, int32_t value);
    void AddValue(const std::string& key, uint32_t value);
    void AddValue(const std::string& key, bool value);
    // "0xRRGGBB" in double quotes.
    void AddValue(const std::string& key, const CColour8& value);
    // The image's text form in double quotes; defined beside CImage in the resources library.
    void AddValue(const std::string& key, const CImage& value);
    // The six lines of the signature block: the application's name and the program version.
    void AddSignature();

    // Rewrites the whole file from all lines added so far; the lines stay. False when
    // the file could not be written (the old file is then left as it was).
    bool Write() const;

private:
    std::string Indentation() const;
    // Key, filler and value, cut to the value line limit, then indented.
    void AddLimitedValueLine(const std::string& key, const std::string& value);
    // Indentation, key, filler counted from the start of the line, and value.
    void AddFullValueLine(const std::string& key, const std::string& value);

    std::vector<std::string> mLines;
    std::string mFileName;
    uint32_t mIndent;
    int32_t mValueColumn;
};
