// Small value types shared by every form-kit control: colours, pointers, borders, keys.
#pragma once

#include <cstdint>

namespace formkit {

// A 24-bit colour in the form $00BBGGRR: blue in the high byte, red in the low byte.
using ColorRef = std::uint32_t;

struct Rgb {
  int red, green, blue;
  bool operator==(const Rgb&) const = default;
};
constexpr Rgb RgbOf(ColorRef color) {
  return {int(color & 0xFFu), int((color >> 8) & 0xFFu), int((color >> 16) & 0xFFu)};
}

enum class Cursor { Default, HandPoint };
// The one frame the game's windows have: a title bar over a client area of a fixed size.
enum class BorderStyle { Single };
enum class BrushStyle { Solid, Clear };

// Title-bar buttons, combined as flags.
enum BorderIcon : unsigned { SystemMenu = 1u, Minimize = 2u };
using BorderIcons = unsigned;

// A Windows virtual-key code: letters 65-90, digits 48-57, Enter 13, Esc 27, ...
using VirtualKey = std::uint16_t;

// Keys a player presses to change another key rather than for themselves: Shift, Ctrl,
// Alt and AltGr, the three locks, the Windows keys and the Menu key.
inline constexpr VirtualKey ModifierKeys[] = {16, 17, 18, 20, 144, 145, 91, 92, 93};
constexpr bool IsModifierKey(VirtualKey key) {
  for (const VirtualKey modifier : ModifierKeys)
    if (key == modifier) return true;
  return false;
}

struct ShiftState {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool super = false;  // a Windows key
};

// Whether a key came with Alt or a Windows key held: the chords desktops keep for themselves
// (Alt+Tab, Alt+F4, Super+L) are of this kind, and without a window manager to take them the
// key still reaches the window.
constexpr bool HeldForTheDesktop(ShiftState shift) { return shift.alt || shift.super; }

}  // namespace formkit
