// Texts of any bytes through the backup file's XML and back.
#include "engine/BackupText.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

namespace
{
// Writes the text as an attribute and as the text of an element, prints the document, reads it
// back from memory and returns what the attribute and the element text hold then.
void RoundTrip(const std::string& value, std::string& attribute, std::string& text)
{
    // TinyXML's white-space condensing is a process-wide setting; it is switched off so that
    // leading, trailing and repeated blanks in element text reach the comparison unchanged.
    if (TiXmlBase::IsWhiteSpaceCondensed())
    {
        TiXmlBase::SetCondenseWhiteSpace(false);
    }
    TiXmlDocument out;
    out.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    TiXmlElement* root = new TiXmlElement("root");
    root->SetAttribute("value", value);
    TiXmlElement* element = new TiXmlElement("label");
    // An empty value gets no text node at all, so the label is read back without a child and the
    // text comes out empty.
    if (!value.empty())
    {
        TiXmlText* node = new TiXmlText(value);
        // Only text made entirely of white space is marked CDATA; other text is written as an
        // ordinary text node.
        node->SetCDATA(CBackupText::IsBlank(value));
        element->LinkEndChild(node);
    }
    root->LinkEndChild(element);
    out.LinkEndChild(root);
    // Encoding runs over the finished tree, so the attribute and the text node are both rewritten
    // before printing, and DecodeTree after the parse undoes it.
    CBackupText::EncodeTree(&out);

    TiXmlPrinter printer;
    out.Accept(&printer);

    TiXmlDocument in;
    // Parsing the printed string tests the very bytes a saved file would hold.
    in.Parse(printer.CStr(), nullptr, TIXML_DEFAULT_ENCODING);
    ASSERT_FALSE(in.Error()) << in.ErrorDesc() << "\n" << printer.CStr();
    CBackupText::DecodeTree(&in);
    const TiXmlElement* readRoot = in.FirstChildElement("root");
    ASSERT_NE(readRoot, nullptr);
    // A lost attribute reads as "<missing>", which equals no case, so it fails the comparison
    // instead of dereferencing null.
    attribute = readRoot->Attribute("value") != nullptr ? readRoot->Attribute("value") : "<missing>";
    const TiXmlElement* label = readRoot->FirstChildElement("label");
    ASSERT_NE(label, nullptr);
    const TiXmlNode* child = label->FirstChild();
    text = child != nullptr && child->ToText() != nullptr ? child->ValueStr() : std::string();
}
}

TEST(BackupText, EveryKindOfTextSurvivesTheFile)
{
    std::string everyByte;
    // Starts at 1 because a zero byte would end the C string that the printer hands to Parse.
    for (int c = 1; c < 256; ++c)
    {
        everyByte += static_cast<char>(c);
    }
    const std::vector<std::string> cases = {
        "",
        "Stage left",
        "  leading and trailing  ",
        " ",
        "   ",
        "\t",
        " \r\n ",
        "\r",
        "quotes \" and ' and <tags> & ampersands",
        "&#x41; is not A",
        "&#65; &amp; &#x;",
        "ends with &",
        "line\nbreak\rreturn\ttab\x01\x1f\x7f",
        "caf\xc3\xa9 \xe2\x82\xac",             // well-formed UTF-8
        "latin \xe9 and \xff and \x80",         // bytes that are not UTF-8
        "\xe9<",                                // a lead byte before markup
        "\xef\xbb\xbf",                         // byte-order mark alone
        "\xef\x9e\x80 private \xef\x9f\xbf",    // the escape range itself
        "]]> not a CDATA end",
        everyByte,
    };
    for (const std::string& value : cases)
    {
        std::string attribute;
        std::string text;
        RoundTrip(value, attribute, text);
        EXPECT_EQ(attribute, value) << "attribute of [" << value << "]";
        EXPECT_EQ(text, value) << "element text of [" << value << "]";
    }
}

TEST(BackupText, PlainTextIsWrittenAsItIs)
{
    // Markup and references pass through unchanged; Encode leaves their escaping to the XML
    // printer.
    EXPECT_EQ(CBackupText::Encode("Stage left <1> & \"2\""), "Stage left <1> & \"2\"");
    EXPECT_EQ(CBackupText::Encode("caf\xc3\xa9"), "caf\xc3\xa9");
    EXPECT_EQ(CBackupText::Encode("a&#x41;"), "a&#x41;");
    // A byte that is not UTF-8 becomes three bytes, here 0xE9 to EF 9F A9, and Decode maps it
    // back; a lone byte-order mark is escaped byte by byte.
    EXPECT_EQ(CBackupText::Encode("\xe9"), "\xef\x9f\xa9");
    EXPECT_EQ(CBackupText::Encode("\xef\xbb\xbf"), "\xef\x9f\xaf\xef\x9e\xbb\xef\x9e\xbf");
    EXPECT_EQ(CBackupText::Decode("\xef\x9f\xa9"), "\xe9");
    EXPECT_EQ(CBackupText::Decode("caf\xc3\xa9"), "caf\xc3\xa9");
}

TEST(BackupText, BlankMeansOnlyWhiteSpace)
{
    // Empty is not blank, so empty text takes the path without a node rather than CDATA.
    EXPECT_FALSE(CBackupText::IsBlank(""));
    EXPECT_TRUE(CBackupText::IsBlank(" \t\r\n"));
    EXPECT_FALSE(CBackupText::IsBlank(" a "));
}
