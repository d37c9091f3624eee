// The text a widget shows for a reference: translated, else upper-cased when asked.
#include "gui/ShownText.h"

#include <algorithm>
#include <cctype>

#include "shared/resources/LanguageManager.h"

std::string ShownText(const std::string& text, bool translate, bool upper)
{
    if (translate && gLanguageManager != nullptr)
        return gLanguageManager->GetPhrase(text, upper);
    std::string shown = text;
    if (upper)
        std::transform(shown.begin(), shown.end(), shown.begin(),
            [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return shown;
}
