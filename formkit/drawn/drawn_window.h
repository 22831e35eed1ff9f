// The one native window of a platform that draws every screen itself (Win32, the browser):
// each form a page of it, the page on top drawn as one list of steps, the pointer routed to
// the control under it. The platform supplies the window (Surface) and hands in its events.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "formkit/drawn/surface.h"
#include "formkit/input/click.h"
#include "formkit/input/key_target.h"
#include "formkit/platform/peers.h"
#include "formkit/platform/platform.h"

namespace formkit {

class Control;
class DrawnFormPeer;

class DrawnWindow {
 public:
  DrawnWindow(Surface& surface, Platform& platform);
  ~DrawnWindow();
  DrawnWindow(const DrawnWindow&) = delete;
  DrawnWindow& operator=(const DrawnWindow&) = delete;

  // The peers the platform hands the kit.
  std::unique_ptr<FormPeer> NewFormPeer(Form& form);
  std::unique_ptr<PanelPeer> NewPanelPeer(Panel& panel);
  std::unique_ptr<LabelPeer> NewLabelPeer(Label& label);
  std::unique_ptr<ImagePeer> NewImagePeer(Image& image);

  // What the platform hands in. Positions are in layout pixels of the client area.
  void KeyDown(const KeyPress& key);
  void KeyUp(const KeyPress& key);
  void PointerMoved(double x, double y);
  void PointerButton(bool pressed, ButtonEvent button, double x, double y);
  void PointerLeftWindow();
  // The title bar's close button, Alt+F4 or the desktop's close request.
  void CloseRequested();
  void FocusChanged(bool focused);

  // The page on top, to be drawn; nothing to draw (width 0) between two screens.
  PageDrawing Compose() const;
  // The form whose page is on top, if any.
  Form* PageOnTop() const;

  // For the peers.
  void PageShown(DrawnFormPeer& page);
  void PageHidden(DrawnFormPeer& page);
  // The page's frame, size or name changed; or only what it shows.
  void PageChanged(const Form& form);
  void Repaint(const Form& form);
  void PageGone(DrawnFormPeer& page);
  void ControlGone(const Control& control);
  void ReadingChanged(const Form& form);
  Surface& GetSurface() { return surface_; }
  Platform& GetPlatform() { return platform_; }

 private:
  // The control under the point, the topmost, or none (the bare area).
  Control* ControlAt(const Form& form, double x, double y) const;
  void TakeOver(const Form& form);
  void UpdatePointer(double x, double y);
  void TellReading(const Form& form);

  Surface& surface_;
  Platform& platform_;
  std::vector<DrawnFormPeer*> pages_;  // in the order they came on top, the latest last
  // Each form's controls in the order they were made.
  std::map<const Form*, std::vector<Control*>> controls_;
  // Where the left button went down: the control (or the bare area of the form) that hears
  // its release, wherever that is.
  Control* pressedControl_ = nullptr;
  Form* pressedForm_ = nullptr;
  Control* hovered_ = nullptr;
  double pointerX_ = -1, pointerY_ = -1;
  bool pointerInside_ = false;
  bool focused_ = false;
};

}  // namespace formkit
