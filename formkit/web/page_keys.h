// A key on the page as the kit takes it: the browser's key code, save where the layout's
// letter is of another script, and a code for the key's place.
#pragma once

#include "formkit/input/key_target.h"

namespace formkit::web {

// keyCode and the key's place on a US keyboard as a virtual-key code (from KeyboardEvent.code,
// 0: none), its location (left, right, keypad), the one character its key value is (0: none,
// or a name such as "Shift"), and the modifier bits (1 Shift, 2 Ctrl, 4 Alt, 8 Meta).
KeyPress PageKeyPress(int keyCode, int place, int location, int character, int modifiers, bool repeat);

}  // namespace formkit::web
