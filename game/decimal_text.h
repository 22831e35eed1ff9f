// Numbers as the decimal text that the hidden labels carry between the map and the puzzle.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

std::string IntToStr(std::int32_t value);

// The whole text must be one decimal integer of 32 bits (an optional sign, digits only);
// anything else has no value rather than a guessed one.
std::optional<std::int32_t> StrToInt(std::string_view text);
