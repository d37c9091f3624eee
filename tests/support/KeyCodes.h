// The key codes the tests press, numbered as SDL numbers its keys.
#pragma once

#include <cstdint>

constexpr std::uint32_t kBackspace = 8;
constexpr std::uint32_t kEnter = 13;
constexpr std::uint32_t kEscape = 27;
constexpr std::uint32_t kUp = 273;
constexpr std::uint32_t kDown = 274;
