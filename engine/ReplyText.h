// Number readers for unit replies and the text of a system error number, shared by the engine.
#pragma once

#include <cstdint>
#include <string>

// The runtime's formatted-input conversions, without their undefined behaviour on overflow:
// leading white space is skipped, the number is read as far as it goes, the rest is ignored.
// Each returns false, leaving the value, when no number begins the text.

// "%u" without its sign: decimal; a number with a sign ("-1", "+5") does not read; a number
// above 4294967295 gives 4294967295. The one reader of unsigned numbers in replies and files.
bool ReadUnsigned(const std::string& text, std::uint32_t& value);

// "%i": decimal, hexadecimal after "0x" or octal after a leading 0; low 32 bits kept.
bool ReadInteger(const std::string& text, std::int32_t& value);

// "%f".
bool ReadFloat(const std::string& text, float& value);

// The system's text for an error number (safe on any thread, unlike strerror).
std::string ErrorText(int error);
