// Where the puzzle window puts its picture and the seven lines of a riddle.
#pragma once

#include <cstdint>

#include "screens/shared/layout_types.h"

struct PuzzleLayout {
  std::int32_t PuzzleMargin = 0;
  Bounds imgMain;
};

PuzzleLayout PuzzleLayoutFor(std::int32_t scaleUnit, std::int32_t windowWidth, std::int32_t windowHeight);

// Every line is left-aligned two margins in; line n (1 to 7) stands n margins and n - 1
// line heights below the picture's top, whether or not the lines above it are empty.
constexpr std::int32_t PuzzleLineLeft(std::int32_t margin) { return 2 * margin; }
constexpr std::int32_t PuzzleLineTop(std::int32_t margin, std::int32_t n, std::int32_t lineHeight) {
  return n * margin + (n - 1) * lineHeight;
}
