// How the forms' windows reach the desktop: each form a native window of its own, or every
// form a page of one shared native window (shared_window.h). The application chooses once,
// by the desktop the program runs on, and a form keeps the strategy it was made with.
#pragma once

namespace formkit {

class Form;

enum class Desktop;
enum class WindowMode { OwnWindows, SharedWindow };

// One shared window on X and Wayland, where a window per screen would let keys typed between
// two screens go astray; a window per form elsewhere (offscreen, in the kit's own tests).
WindowMode ModeFor(Desktop desktop);

class WindowStrategy {
 public:
  virtual ~WindowStrategy() = default;

  // A new form's window comes in, hidden; a form going away takes its window out.
  virtual void Adopt(Form& form) = 0;
  virtual void Release(Form& form) = 0;
  // Before the form's window shows: where it goes.
  virtual void Place(Form& form) = 0;
  // Once it shows: to the front, with the keyboard focus.
  virtual void BringToFront(Form& form) = 0;
  virtual void Hidden(Form& form) = 0;
  // The only window taking input while its modal loop runs, or an ordinary one again.
  virtual void SetModal(Form& form, bool modal) = 0;
  // The form's frame (border style and icons) or its caption changed.
  virtual void FrameChanged(Form& form) = 0;
  virtual void CaptionChanged(Form& form) = 0;
};

WindowStrategy& StrategyFor(WindowMode mode);
// The shared window's strategy (shared_window.cpp).
WindowStrategy& SharedPages();

}  // namespace formkit
