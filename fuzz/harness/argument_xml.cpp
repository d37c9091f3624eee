// Fuzzes the typed value's XML form: CArgument::ReadXml on the elements of a parsed document.
// The only exception allowed out is boost::bad_lexical_cast, and after it the value must be as
// it was.
#include <cstddef>
#include <cstdint>
#include <string>

#include <boost/lexical_cast.hpp>
#include <tinyxml.h>

#include "shared/foundation/XmlInput.h"
#include "shared/values/Argument.h"

namespace
{
void ReadOne(const TiXmlNode* node)
{
    CArgument value;
    value.Parse("12.5");
    const std::string before = value.ToString();
    const TArgumentType type = value.GetType();
    try
    {
        value.ReadXml(node);
    }
    catch (const boost::bad_lexical_cast&)
    {
        if (value.ToString() != before || value.GetType() != type)
        {
            __builtin_trap();  // a failed read changed the value
        }
        return;
    }
    // What was read writes back out and reads again.
    TiXmlDocument out;
    value.WriteXml(&out);
    CArgument again;
    try
    {
        again.ReadXml(out.FirstChild());
    }
    catch (const boost::bad_lexical_cast&)
    {
    }
    (void)value.ToDisplayString();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Parsed as the engine parses outside bytes (a padded copy, see fuzz/regressions/README.md).
    const std::string text(reinterpret_cast<const char*>(data), size);
    TiXmlDocument document;
    ParseXmlInput(document, text);
    ReadOne(nullptr);
    ReadOne(&document);
    // Every node of the first two levels: elements named "argument" and anything else.
    for (const TiXmlNode* node = document.FirstChild(); node != nullptr; node = node->NextSibling())
    {
        ReadOne(node);
        for (const TiXmlNode* child = node->FirstChild(); child != nullptr; child = child->NextSibling())
        {
            ReadOne(child);
        }
    }
    return 0;
}
