// Place, size, pointer and visibility of a control, told to its platform peer.
#include "formkit/controls/control.h"

#include <algorithm>

#include "formkit/platform/peers.h"
#include "formkit/windows/form.h"
#include "formkit/windows/session.h"

namespace formkit {

// Stores a control's state first and only then notifies the peer, if one is set; button presses
// and releases go through one shared click rule that decides when Clicked runs.
Control::Control(Form& owner, bool visible) : owner_(owner), visible_(visible) {}

void Control::SetLeft(int left) { SetBounds(left, top_, width_, height_); }
void Control::SetTop(int top) { SetBounds(left_, top, width_, height_); }
void Control::SetWidth(int width) { SetBounds(left_, top_, width, height_); }
void Control::SetHeight(int height) { SetBounds(left_, top_, width_, height); }

// The single setters end here too, so SetWidth(-5) also stores 0.
void Control::SetBounds(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  if (peer_) peer_->Place();
}

// Right and bottom edges are outside: with left 10 and width 20, x = 29.5 hits and 30 does not.
bool Control::Contains(double x, double y) const {
  return x >= left_ && y >= top_ && x < left_ + width_ && y < top_ + height_;
}

void Control::SetCursor(Cursor cursor) {
  cursor_ = cursor;
  if (peer_) peer_->CursorChanged();
}

void Control::SetVisible(bool visible) {
  visible_ = visible;
  if (peer_) peer_->VisibleChanged();
}

void Control::PointerPressed(ButtonEvent button, bool onControl) {
  click_.Press(Session::Current().Presses(), button, owner_.Showing(), onControl);
}

// Judged against what PointerPressed left in click_; no member is touched after Clicked.
void Control::PointerReleased(ButtonEvent button, bool onControl) {
  if (click_.Release(button, owner_.Showing(), onControl)) Clicked();
}

}  // namespace formkit
