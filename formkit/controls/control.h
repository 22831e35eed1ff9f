// What every control on a form has: a place and size in layout pixels, a pointer, visibility,
// and the click rule for the pointer's button on it.
#pragma once

#include "formkit/base/types.h"
#include "formkit/input/click.h"

namespace formkit {

class Form;
class ControlPeer;

class Control {
 public:
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int left);
  void SetTop(int top);
  void SetWidth(int width);
  void SetHeight(int height);
  void SetBounds(int left, int top, int width, int height);
  // Whether a point of the form, in layout pixels, lies on the control.
  bool Contains(double x, double y) const;

  Cursor GetCursor() const { return cursor_; }
  void SetCursor(Cursor cursor);

  // The control's own flag: whether it shows when its window does.
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);

  Form& Owner() const { return owner_; }

  // What the platform reports of the pointer's button on the control; onControl: whether the
  // point lies on the control itself.
  void PointerPressed(ButtonEvent button, bool onControl);
  void PointerReleased(ButtonEvent button, bool onControl);

 protected:
  Control(Form& owner, bool visible);
  // The peer, once the derived control has made it.
  void SetPeer(ControlPeer* peer) { peer_ = peer; }
  // A click, by the rule.
  virtual void Clicked() {}

 private:
  Form& owner_;
  ControlPeer* peer_ = nullptr;
  // A control's place before it is laid out, as the platforms' own controls have it.
  int left_ = 0, top_ = 0, width_ = 100, height_ = 30;
  Cursor cursor_ = Cursor::Default;
  bool visible_;
  Click click_;
};

}  // namespace formkit
