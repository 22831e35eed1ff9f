// What makes a click: a press of the left button on a control and its release on the same
// control, on the same showing of its screen. A press on a screen put away before its release
// is no click when the screen is back. A double-click's second press begins a click only on
// the showing where the pair's first press began: the first click of a double-click on a panel
// that closes its screen must not be followed by a click on whatever screen appears under the
// pointer.
#pragma once

namespace formkit {

// A press or release of a pointer button as the click rule sees it.
struct ButtonEvent {
  bool left = true;
  // A press that the platform reports as the second of a double-click.
  bool secondOfDouble = false;
};

// Where the pointer's last press of the left button began, for every control of the program:
// every showing of every screen has a number of its own, so the number alone tells the screen.
struct PressMemory {
  unsigned lastPressShowing = 0;
};

class Click {
 public:
  // A press on the screen's showing; onControl: whether the point lies on the control itself.
  void Press(PressMemory& memory, ButtonEvent event, unsigned showing, bool onControl);
  // Whether the release ends a click.
  bool Release(ButtonEvent event, unsigned showing, bool onControl);

 private:
  bool pressed_ = false;
  unsigned showing_ = 0;
};

}  // namespace formkit
