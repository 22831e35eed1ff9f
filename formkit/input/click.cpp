// The one rule for clicks on panels, pictures and a window's bare area.
#include "formkit/input/click.h"

namespace formkit {

void Click::Press(PressMemory& memory, ButtonEvent event, unsigned showing, bool onControl) {
  if (!event.left) return;
  const bool sameScreen = memory.lastPressShowing == showing;
  memory.lastPressShowing = showing;
  pressed_ = onControl && (!event.secondOfDouble || sameScreen);
  showing_ = showing;
}

bool Click::Release(ButtonEvent event, unsigned showing, bool onControl) {
  if (!event.left) return false;
  const bool click = pressed_ && showing_ == showing && onControl;
  pressed_ = false;
  return click;
}

}  // namespace formkit
