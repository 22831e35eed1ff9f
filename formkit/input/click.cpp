// The one rule for clicks on panels, pictures and a window's bare area.
#include "formkit/input/click.h"

#include <QMouseEvent>

namespace formkit {

namespace {
// Where the pointer's last press of the left button began: every showing of every screen
// has a number of its own, so the number alone tells the screen.
unsigned lastPressShowing = 0;
}  // namespace

void Click::Press(const QMouseEvent& event, unsigned showing, bool onControl) {
  if (event.button() != Qt::LeftButton) return;
  const bool second = event.type() == QEvent::MouseButtonDblClick;
  const bool sameScreen = lastPressShowing == showing;
  lastPressShowing = showing;
  pressed_ = onControl && (!second || sameScreen);
  showing_ = showing;
}

bool Click::Release(const QMouseEvent& event, unsigned showing, bool onControl) {
  if (event.button() != Qt::LeftButton) return false;
  const bool click = pressed_ && showing_ == showing && onControl;
  pressed_ = false;
  return click;
}

}  // namespace formkit
