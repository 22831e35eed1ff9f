// The game's colours, named by their role, as 24-bit values in the form $00BBGGRR
// (blue in the high byte, red in the low byte).
#pragma once

#include "formkit/base/types.h"
#include "game/catalogue.h"

namespace Palette {
using formkit::ColorRef;

inline constexpr ColorRef ScreenBackground = 0xFFFF80;  // welcome, briefing and map windows
inline constexpr ColorRef Pink = 0xFF80FF;              // puzzle window, hovered panel, open square
inline constexpr ColorRef White = 0xFFFFFF;             // panels at rest, pictures, cleared square, riddle text
inline constexpr ColorRef Black = 0x000000;             // locked square, riddle background, drawn texts
inline constexpr ColorRef Blue = 0xFF0000;              // finale lines 1, 4, 7
inline constexpr ColorRef Green = 0x008000;             // finale lines 2, 5
inline constexpr ColorRef Red = 0x0000FF;               // finale lines 3, 6

inline constexpr ColorRef PanelAtRest = White;
inline constexpr ColorRef PanelHovered = Pink;
inline constexpr ColorRef PuzzleBackground = Pink;

constexpr ColorRef Ink(FinaleInk ink) {
  switch (ink) {
    case FinaleInk::Blue: return Blue;
    case FinaleInk::Green: return Green;
    case FinaleInk::Red: return Red;
  }
  return Black;
}
}  // namespace Palette
