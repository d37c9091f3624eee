// Writer of the key-value text format: collects indented lines and rewrites a file from them.
#include "shared/foundation/TextWriter.h"

#include <cstdio>

#include "shared/foundation/FileHelpers.h"
#include "shared/foundation/Globals.h"

// Blanks that bring a text of the given length to the column; none when it reaches it.
static std::string Filler(size_t length, int32_t column)
{
    // Signed arithmetic lets a key longer than the column give a negative count and no blanks, not
    // a huge unsigned one; the key "name" (4 bytes) at column 28 gives 24 blanks.
    const long long count = static_cast<long long>(column) - static_cast<long long>(length);
    return count > 0 ? std::string(static_cast<size_t>(count), ' ') : std::string();
}

CTextWriter::CTextWriter(const std::string& fileName)
    : mFileName(fileName), mIndent(0), mValueColumn(kValueColumn)
{
}

CTextWriter& CTextWriter::operator=(const CTextWriter& other)
{
    mLines = other.mLines;
    mFileName = other.mFileName;
    mIndent = other.mIndent;
    return *this;
}

void CTextWriter::SetIndent(uint32_t level)
{
    // A level above 20 is kept at 20, so the indentation never passes 80 blanks.
    mIndent = level > kMaxIndent ? kMaxIndent : level;
}

void CTextWriter::Indent()
{
    if (mIndent < kMaxIndent)
        ++mIndent;
}

void CTextWriter::Unindent()
{
    if (mIndent > 0)
        --mIndent;
}

std::string CTextWriter::Indentation() const
{
    return std::string(mIndent * 4, ' ');
}

void CTextWriter::AddLine(const std::string& text)
{
    mLines.push_back(Indentation() + text);
}

CTextWriter& CTextWriter::operator<<(const std::string& text)
{
    AddLine(text);
    return *this;
}

void CTextWriter::AddQuotedLine(const std::string& text)
{
    AddLine("\"" + text + "\"");
}

void CTextWriter::AddLimitedValueLine(const std::string& key, const std::string& value)
{
    // The filler is counted from the key alone, so the value starts 28 bytes after the
    // indentation. The cut to 255 bytes comes before the indentation is added, so an indented line
    // can be longer than that.
    std::string line = key + Filler(key.size(), mValueColumn) + value;
    if (line.size() > kMaxValueLineLength)
        line.resize(kMaxValueLineLength);
    AddLine(line);
}

void CTextWriter::AddFullValueLine(const std::string& key, const std::string& value)
{
    const std::string start = Indentation() + key;
    // Here the indentation counts toward the column. At level 2 (8 blanks) the key "on" makes a
    // 10-byte start and gets 18 blanks, so the value sits at byte 28 of the line. No length cut is
    // made.
    mLines.push_back(start + Filler(start.size(), mValueColumn) + value);
}

void CTextWriter::AddValue(const std::string& value, const std::string& key)
{
    // The quotes count toward the 255-byte limit of the line.
    AddLimitedValueLine(key, "\"" + value + "\"");
}

void CTextWriter::AddValue(const std::string& value, const char* key)
{
    // A null key is written as an empty key.
    AddValue(value, std::string(key ? key : ""));
}

void CTextWriter::AddValue(const char* value, const char* key)
{
    AddValue(std::string(value ? value : ""), std::string(key ? key : ""));
}

void CTextWriter::AddValue(float value, const std::string& key)
{
    char text[64];
    // %f prints six decimals, so 0.5 gives "0.500000".
    std::snprintf(text, sizeof(text), "%f", static_cast<double>(value));
    AddLimitedValueLine(key, text);
}

void CTextWriter::AddValue(const std::string& key, int32_t value)
{
    AddLimitedValueLine(key, std::to_string(value));
}

void CTextWriter::AddValue(const std::string& key, uint32_t value)
{
    AddLimitedValueLine(key, std::to_string(value));
}

void CTextWriter::AddValue(const std::string& key, bool value)
{
    // Booleans and colours take the full variant: their column counts the indentation and they are
    // never cut.
    AddFullValueLine(key, value ? "\"True\"" : "\"False\"");
}

void CTextWriter::AddValue(const std::string& key, const CColour8& value)
{
    AddFullValueLine(key, "\"" + value.ToString() + "\"");
}

void CTextWriter::AddSignature()
{
    char version[64];
    // The minor number is padded to two digits, so major 1 and minor 5 give "1.05".
    std::snprintf(version, sizeof(version), "\tversion\t\t\t%i.%02i", static_cast<int>(gVersion.major),
                  static_cast<int>(gVersion.minor));
    char build[64];
    std::snprintf(build, sizeof(build), "\tbuild\t\t\t%u", static_cast<unsigned>(gVersion.build));
    // These lines go straight into the list, so the block ignores the current indent level and
    // indents with tabs.
    mLines.push_back("signature");
    mLines.push_back("{");
    mLines.push_back("\tapplication\t\t\"" + GetApplicationName(gApplication) + "\"");
    mLines.push_back(version);
    mLines.push_back(build);
    mLines.push_back("}");
}

bool CTextWriter::Write() const
{
    return WriteLinesToFile(mFileName, mLines);
}
