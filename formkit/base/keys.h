// Key events as Windows virtual-key codes, whatever the shift state and keyboard layout.
#pragma once

#include <QKeyEvent>

#include "formkit/base/types.h"

namespace formkit {

// Letters are their upper-case codes 65-90; on a layout without Latin letters a letter key
// gives the letter the same physical key carries on a US keyboard. A key with no code of
// its own gives 0 and still reaches the form.
VirtualKey VirtualKeyOf(const QKeyEvent& event);
ShiftState ShiftStateOf(const QKeyEvent& event);

}  // namespace formkit
