// A key as it enters the kit, whatever the platform, and what the key queue hands it to: a
// screen, which comes on view and goes again.
#pragma once

#include <cstdint>

#include "formkit/base/types.h"

namespace formkit {

struct KeyPress {
  // The Windows virtual-key code: a letter key on a layout without Latin letters gives the
  // letter of the same place on a US keyboard. 0: a key with no code of its own.
  VirtualKey key = 0;
  // The platform's code for the physical key (an X key code, a scan code); 0: not known.
  std::uint32_t physical = 0;
  // The platform marked it as a held key's repeat.
  bool autoRepeat = false;
  ShiftState shift;
};

class KeyTarget {
 public:
  // Which showing of the screen this is: a new number each time it comes on view, so that
  // the same screen put away and shown again counts as another.
  virtual unsigned Showing() const = 0;
  virtual void KeyPressed(const KeyPress& key) = 0;

 protected:
  ~KeyTarget() = default;
};

}  // namespace formkit
