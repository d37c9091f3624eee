// Reads a number at the start of a text as the runtime's formatted input would, without its undefined cases.
#pragma once

#include <string>

// "%u": leading white space skipped, an optional sign, decimal digits; reading stops at the first
// other character. A minus sign negates modulo 2^32 and an overflowing number gives 4294967295,
// as the runtime does. Returns false, leaving value alone, when no digit is found. When end is
// given it receives the offset of the first character after the number.
bool ReadUnsignedPrefix(const std::string& text, unsigned& value, std::size_t* end = nullptr);

// "%d" (base 10) or "%i" (base 0: a leading 0x reads hexadecimal, a leading 0 octal). The number
// is limited to the range of int. Returns false, leaving value alone, when no digit is found.
bool ReadIntPrefix(const std::string& text, int base, int& value, std::size_t* end = nullptr);
