// Carries texts of any bytes through the backup file's XML unchanged.
#pragma once

#include <string>

class TiXmlNode;

// The XML library escapes the markup characters and the bytes below 32 and writes every other byte
// as it is; it reads the file as UTF-8. Two kinds of text would not come back: bytes that are not
// UTF-8 (a stray lead byte swallows the markup after it) and the byte-order marks U+FEFF, U+FFFE
// and U+FFFF (the reader skips them like blanks). Before writing, each such byte becomes the
// private-use code point U+F700 plus the byte (U+F780 to U+F7FF, written as UTF-8), which reading
// turns back into the byte; a text that already holds one of those code points has its bytes
// escaped as well, so every text comes back exactly. ASCII and well-formed UTF-8 stay as they are.
// Texts of white space only are dropped by the reader unless written as CDATA (IsBlank).
class CBackupText
{
public:
    // The text to hand to the library for writing.
    static std::string Encode(const std::string& text);
    // The original bytes of a text the library has read.
    static std::string Decode(const std::string& text);

    // Encodes, or decodes, every attribute value and every text below the node, the node included.
    // Encoding leaves CDATA sections alone: the library writes them byte for byte.
    static void EncodeTree(TiXmlNode* node);
    static void DecodeTree(TiXmlNode* node);

    // True when the library would drop the text when reading it: not empty and made only of
    // white space. Such a text must be written as a CDATA section.
    static bool IsBlank(const std::string& text);
};
