// The browser back end: the game in a page, drawn on one canvas by the kit's drawn window,
// its input read from the records ormel_web.js queues. Made by the browser entry before the
// application, it outlives it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "formkit/drawn/drawn_window.h"
#include "formkit/platform/platform.h"
#include "formkit/web/page_surface.h"
#include "formkit/web/web_loop.h"
#include "formkit/web/web_text.h"

namespace formkit::web {

class WebPlatform : public Platform {
 public:
  WebPlatform();
  ~WebPlatform() override;

  EventLoop& Loop() override { return loop_; }
  TextEngine& Text() override { return text_; }
  Density ScreenDensity() const override { return density_; }
  // A held key's repeats come as key downs marked `repeat`, its one key up when let go.
  bool OnlyRealReleases() const override { return true; }
  // A page cannot tell whether a screen reader listens; the game then waits for no message.
  bool ScreenReaderListening() const override { return false; }
  // The page's title is the screen's caption; the program has no other name to give.
  void SetProgramName(const std::string&) override {}
  void Ending() override { surface_.Mute(); }

  std::unique_ptr<FormPeer> NewFormPeer(Form& form) override { return window_.NewFormPeer(form); }
  std::unique_ptr<PanelPeer> NewPanelPeer(Panel& panel) override { return window_.NewPanelPeer(panel); }
  std::unique_ptr<LabelPeer> NewLabelPeer(Label& label) override { return window_.NewLabelPeer(label); }
  std::unique_ptr<ImagePeer> NewImagePeer(Image& image) override { return window_.NewImagePeer(image); }

 private:
  void TakeInput();
  void Handle(const int* record);
  void Pointer(const int* record);
  void Paint();

  // The density the game started at: the screens are laid out once, at their creation.
  const Density density_;
  WebEventLoop loop_;
  WebTextEngine text_;
  PageSurface surface_;
  DrawnWindow window_;
  // The last press of the left button, for a double-click's second press.
  std::int64_t lastPressAt_ = -1;
  int lastPressX_ = 0, lastPressY_ = 0;
  bool lastPressSecond_ = false;
  double pointerX_ = -1, pointerY_ = -1;
};

}  // namespace formkit::web
