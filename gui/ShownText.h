// The text a widget shows for a reference: the loaded language's phrase, else the reference itself upper-cased when asked.
#pragma once

#include <string>

// Translated when asked and a language is loaded (upper-cased by the language as asked);
// otherwise the text as given, upper-cased when asked.
std::string ShownText(const std::string& text, bool translate, bool upper);
