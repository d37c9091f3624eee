// Typed keys applied to a text.
#include "gui/TextEntry.h"

namespace {

constexpr uint32_t kKeyBackspace = 8;
constexpr uint32_t kKeySpace = 32;
constexpr uint32_t kFirstPrintable = 33;
constexpr uint32_t kLastPrintable = 126;
constexpr uint32_t kGraveAccent = 96;
constexpr uint32_t kFirstWorldKey = 160;
constexpr uint32_t kLastWorldKey = 255;

}  // namespace

void ApplyKeyToText(uint32_t key, std::string& text, bool& used)
{
    // Backspace marks the key as used even when the text is already empty, so the caller treats it
    // as handled.
    if (key == kKeyBackspace)
    {
        if (!text.empty())
            text.pop_back();
        used = true;
        return;
    }
    // The grave accent sits inside 33..126 but is left out here; IsRefusedCharacterKey reports it
    // instead.
    const bool printable = key >= kFirstPrintable && key <= kLastPrintable && key != kGraveAccent;
    if (key == kKeySpace || printable)
    {
        // The key is at most 126 here, so it fits a char unchanged.
        text.push_back(static_cast<char>(key));
        used = true;
    }
}

bool IsRefusedCharacterKey(uint32_t key)
{
    // Neither range overlaps what ApplyKeyToText appends, so a key is either typed or refused,
    // never both.
    return key == kGraveAccent || (key >= kFirstWorldKey && key <= kLastWorldKey);
}

uint32_t TranslateKey(uint32_t key)
{
    return key;
}
