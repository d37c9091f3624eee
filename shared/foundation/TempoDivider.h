// Tempo dividers: beats per step relative to the tempo, with their names.
#pragma once

#include <cstdint>
#include <string>

enum class TTempoDivider : std::uint32_t
{
    Div8_1 = 0,
    Div4_1 = 1,
    Div2_1 = 2,
    Div1_1 = 3,
    Div1_2 = 4,
    Div1_4 = 5,
    Div1_8 = 6,
    Unknown = 7,
};

// The name of a value; any value outside the table gives "8/1".
std::string GetTempoDividerName(TTempoDivider divider);

// The first value whose name equals the text ignoring case; TTempoDivider::Unknown when none does.
TTempoDivider GetTempoDividerFromName(const std::string& name);
