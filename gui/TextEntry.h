// Typed keys applied to a text: the editing of the dialogs that take text input.
#pragma once

#include <cstdint>
#include <string>

// Backspace removes the last character; a blank and the printable characters
// 33..126 except the grave accent are appended. Sets used when the key was
// taken; never clears it (the caller starts it false). No length limit.
void ApplyKeyToText(uint32_t key, std::string& text, bool& used);

// The key unchanged.
uint32_t TranslateKey(uint32_t key);
