// The key-value text writer's line for an image, kept here so the foundation does not depend on images.
#include "shared/foundation/TextWriter.h"
#include "shared/resources/Image.h"

void CTextWriter::AddValue(const std::string& key, const CImage& value)
{
    std::string text;
    value.ToText(text);
    AddFullValueLine(key, "\"" + text + "\"");
}
