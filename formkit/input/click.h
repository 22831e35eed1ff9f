// What makes a click: a press of the left button on a control and its release on the same
// control, on the same showing of its screen. A press on a screen put away before its release
// is no click when the screen is back. Qt sends a double-click's second press as a
// double-click event; it begins a click only on the showing where the pair's first press
// began: the first click of a double-click on a panel that closes its screen must not be
// followed by a click on whatever screen appears under the pointer.
#pragma once

class QMouseEvent;

namespace formkit {

class Click {
 public:
  // A press (or a double-click's second press) on the screen's showing; onControl: whether the
  // point lies on the control itself.
  void Press(const QMouseEvent& event, unsigned showing, bool onControl);
  // Whether the release ends a click.
  bool Release(const QMouseEvent& event, unsigned showing, bool onControl);

 private:
  bool pressed_ = false;
  unsigned showing_ = 0;
};

}  // namespace formkit
