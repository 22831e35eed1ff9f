// The Qt back end: the game on Qt 6 Widgets, under X11, Wayland or Qt's offscreen platform.
// Made once a QApplication exists, it outlives the kit's application object.
#pragma once

#include <QElapsedTimer>
#include <map>
#include <memory>

#include "formkit/platform/platform.h"
#include "formkit/qt/idle_work.h"

class QImage;

namespace formkit {
class SharedWindow;
}

namespace formkit {

// The desktop the program runs on, as Qt's platform plugin tells it. The one place that asks.
enum class Desktop { X11, Wayland, Other };
Desktop CurrentDesktop();

class QtEventLoop : public EventLoop {
 public:
  QtEventLoop();
  std::unique_ptr<NestedLoop> NewNestedLoop() override;
  void Post(std::function<void()> work) override;
  void WhenIdle(const void* owner, std::function<void()> work) override;
  void ForgetIdleWork(const void* owner) override;
  std::unique_ptr<OneShotTimer> NewTimer() override;
  std::int64_t Now() const override;
  void RunMain() override;
  void QuitAll() override;

 private:
  QObject context_;  // posted work goes with the loop
  IdleQueue idle_;
  QElapsedTimer clock_;
};

class QtTextEngine : public TextEngine {
 public:
  QtTextEngine();
  ~QtTextEngine() override;
  TextExtent Measure(const CanvasFont& font, const std::string& text) override;

 private:
  // Texts are measured on a one-pixel image of the picture's density: a picture measures the
  // same as its bitmap, and also while its bitmap is not there.
  const QImage& Reference(int pixelsPerInch);
  std::map<int, std::unique_ptr<QImage>> references_;
};

class QtPlatform : public Platform {
 public:
  QtPlatform();
  ~QtPlatform() override;

  EventLoop& Loop() override { return loop_; }
  TextEngine& Text() override { return text_; }
  Density ScreenDensity() const override;
  bool OnlyRealReleases() const override { return onlyRealReleases_; }
  bool ScreenReaderListening() const override;
  void SetProgramName(const std::string& name) override;
  void Ending() override;
  std::unique_ptr<FormPeer> NewFormPeer(Form& form) override;
  std::unique_ptr<PanelPeer> NewPanelPeer(Panel& panel) override;
  std::unique_ptr<LabelPeer> NewLabelPeer(Label& label) override;
  std::unique_ptr<ImagePeer> NewImagePeer(Image& image) override;

  // The one native window every form is a page of.
  SharedWindow& Window() { return *window_; }

 private:
  QtEventLoop loop_;
  QtTextEngine text_;
  bool onlyRealReleases_ = false;
  std::unique_ptr<SharedWindow> window_;
};

}  // namespace formkit
