// The robot's eleven tips, four lines each; an empty line draws nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

inline constexpr std::int32_t TipCount = 11;
inline constexpr int LinesPerTip = 4;

using TipLines = std::array<std::string_view, LinesPerTip>;

// Indexed by tip number 1 to 11; entry 0 is unused (0 means the intro is showing).
extern const std::array<TipLines, TipCount + 1> TipTable;

// The intro's four lines, shown from start-up until the first tip.
extern const TipLines IntroLines;

// After tip 11 comes tip 1; the intro never comes back.
constexpr std::int32_t NextTipNumber(std::int32_t tipNumber) {
  return tipNumber + 1 > TipCount ? 1 : tipNumber + 1;
}
