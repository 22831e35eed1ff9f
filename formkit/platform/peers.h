// The native side of each form and control: what the core tells it, once the core has changed
// its own state. A peer reads the rest from its form or control; it never decides what the
// form or control does.
#pragma once

#include <string>

namespace formkit {

// A form's page of the one native window all forms share.
class FormPeer {
 public:
  virtual ~FormPeer() = default;
  // The page is about to come on view, before its form's OnShow.
  virtual void AboutToShow() = 0;
  // The page took the keyboard focus.
  virtual void Focused() = 0;
  // The page goes on top and takes the window's title, size, frame and keyboard focus; the
  // native window shows if it is not showing yet.
  virtual void Show() = 0;
  // The page below takes over; with none left, the native window goes too.
  virtual void Hide() = 0;
  // Whether the page is shown, and whether it is on screen (the native window showing too).
  virtual bool Shown() const = 0;
  virtual bool OnScreen() const = 0;
  virtual bool HasKeyboardFocus() const = 0;
  // The client area in layout pixels, a size the player cannot change.
  virtual void SetClientSize(int width, int height) = 0;
  virtual int ClientWidth() const = 0;
  virtual int ClientHeight() const = 0;
  // The caption, border style or border icons changed.
  virtual void FrameChanged() = 0;
  virtual void ColorChanged() = 0;
  virtual void FontChanged() = 0;
  virtual void CursorChanged() = 0;
  // While off, clicks pass the page by (it is on its way out).
  virtual void SetTakesPointer(bool takes) = 0;
  virtual void AccessibleNameChanged() = 0;
  virtual void AccessibleDescriptionChanged() = 0;
  // A new announcement, not yet on show.
  virtual void SetAnnouncement(const std::string& message) = 0;
  // The announcement on show now: a notification a screen reader speaks and shows.
  virtual void ShowAnnouncement() = 0;
  // The page is about to show: an old announcement must not come back with it.
  virtual void WithdrawAnnouncement() = 0;
};

class ControlPeer {
 public:
  virtual ~ControlPeer() = default;
  // The control's bounds, visibility or pointer changed.
  virtual void Place() = 0;
  virtual void VisibleChanged() = 0;
  virtual void CursorChanged() = 0;
};

class PanelPeer : public ControlPeer {
 public:
  virtual void CaptionChanged() = 0;
  virtual void LookChanged() = 0;  // colour, or enabled
  virtual void EnabledChanged() = 0;
};

class LabelPeer : public ControlPeer {
 public:
  virtual void CaptionChanged() = 0;
};

class ImagePeer : public ControlPeer {
 public:
  // Something was drawn: the picture is to be painted again.
  virtual void PictureChanged() = 0;
  // The next picture may be drawn ahead while the program is idle, in memory held already.
  virtual void DrawAhead() = 0;
  virtual void AccessibleNameChanged() = 0;
  virtual void AccessibleDescriptionChanged() = 0;
  virtual void AccessibleTextChanged(const std::string& old) = 0;
};

}  // namespace formkit
