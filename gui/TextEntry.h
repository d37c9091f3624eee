// Typed keys applied to a text: the editing of the dialogs that take text input.
#pragma once

#include <cstdint>
#include <string>

// Backspace removes the last character; a blank and the printable characters
// 33..126 except the grave accent are appended. Sets used when the key was
// taken; never clears it (the caller starts it false). No length limit.
void ApplyKeyToText(uint32_t key, std::string& text, bool& used);

// True for a key that types a character ApplyKeyToText cannot take: the grave
// accent and the international keys (160..255, SDL's "world" keys: letters such
// as ü or é on the keyboards that have them). A dialog says so on its error line
// rather than dropping the character without a word.
bool IsRefusedCharacterKey(uint32_t key);

// The key unchanged.
uint32_t TranslateKey(uint32_t key);
