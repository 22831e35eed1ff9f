// Key events as Windows virtual-key codes, whatever the shift state and keyboard layout.
#pragma once

#include <QKeyEvent>
#include <cstdint>
#include <functional>

#include "formkit/base/types.h"
#include "formkit/input/key_target.h"

namespace formkit {

// Letters are their upper-case codes 65-90; on a layout without Latin letters a letter key
// gives the letter the same physical key carries on a US keyboard, whatever Shift or Caps Lock
// make of it. A key with no code of its own gives 0 and still reaches the form.
VirtualKey VirtualKeyOf(const QKeyEvent& event);
ShiftState ShiftStateOf(const QKeyEvent& event);
// The key as it enters the kit: its code, the physical key (the X key code), the repeat mark
// and the shift state.
KeyPress KeyPressOf(const QKeyEvent& event);

// What a key carries on the first level of a group of the keyboard's layout, unshifted: an X
// keysym, 0 where that is not known. By the X key code and the group (0-3).
using FirstLevelLookup = std::function<std::uint32_t(std::uint32_t keycode, std::uint32_t group)>;
// The same, reading the layout from where it is given: the one-argument form asks the X
// server's keyboard map, where the game runs on X (elsewhere nothing is known).
VirtualKey VirtualKeyOf(const QKeyEvent& event, const FirstLevelLookup& firstLevel);

}  // namespace formkit
