// What the kit asks of the platform it runs on. The kit's core calls out only through these
// parts; each platform (Qt, Win32, the browser) implements them once, and no screen learns
// which one runs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "formkit/base/density.h"
#include "formkit/base/font_settings.h"

namespace formkit {

class Form;
class Panel;
class Label;
class Image;
class FormPeer;
class PanelPeer;
class LabelPeer;
class ImagePeer;

// A run of the event loop inside another, that can be ended from within.
class NestedLoop {
 public:
  virtual ~NestedLoop() = default;
  // Returns once Quit was called (at once if it already was).
  virtual void Run() = 0;
  virtual void Quit() = 0;
};

// A timer that fires once, after the interval, from the event loop; restarting it moves the
// deadline.
class OneShotTimer {
 public:
  virtual ~OneShotTimer() = default;
  virtual void Start(int milliseconds, std::function<void()> fired) = 0;
  virtual void Stop() = 0;
};

// The event loop: nested runs, work for its next turn, idle work, timers and a clock.
class EventLoop {
 public:
  virtual ~EventLoop() = default;
  virtual std::unique_ptr<NestedLoop> NewNestedLoop() = 0;
  // Runs the work from the loop, after the events already waiting.
  virtual void Post(std::function<void()> work) = 0;
  // Runs the work once the program is idle: after the events waiting and after the window on
  // view has been painted. An owner has at most one piece waiting: a new one replaces it.
  virtual void WhenIdle(const void* owner, std::function<void()> work) = 0;
  // Drops the owner's idle work, if any: called before the owner goes.
  virtual void ForgetIdleWork(const void* owner) = 0;
  virtual std::unique_ptr<OneShotTimer> NewTimer() = 0;
  // Milliseconds on a clock that only goes forward.
  virtual std::int64_t Now() const = 0;
  // Runs the program's main loop until QuitAll.
  virtual void RunMain() = 0;
  // Ends every running loop, the nested ones included: each returns as control comes back to
  // it, innermost first, and then the main loop.
  virtual void QuitAll() = 0;
};

// A canvas font as a drawing asks for it: the face, a point size converted at the picture's
// density or a whole cell height in pixels (which wins when positive).
struct CanvasFont {
  std::string family;
  int points = 10;
  int cellHeight = 0;
  int pixelsPerInch = 96;
  bool operator==(const CanvasFont&) const = default;
};

struct TextExtent {
  int width = 0;
  int height = 0;  // the font's cell: ascent and descent
  int ascent = 0;
};

// Measures text as the platform will draw it.
class TextEngine {
 public:
  virtual ~TextEngine() = default;
  virtual TextExtent Measure(const CanvasFont& font, const std::string& text) = 0;
};

// The platform as a whole: its loop, its text, its display, and the native side of each form
// and control (its peer).
class Platform {
 public:
  virtual ~Platform() = default;
  virtual EventLoop& Loop() = 0;
  virtual TextEngine& Text() = 0;
  // The density of the display windows open on.
  virtual Density ScreenDensity() const = 0;
  // Whether a held key's repeats come as presses alone, with a release only when the key is
  // let go; elsewhere a repeat comes as a release and a press, both marked as repeats.
  virtual bool OnlyRealReleases() const = 0;
  // Whether a screen reader listens: announcements are then waited for.
  virtual bool ScreenReaderListening() const = 0;
  // The name the desktop gives the running program.
  virtual void SetProgramName(const std::string& name) = 0;
  // The program is ending: nothing more is told to screen readers, as the screens going away
  // now would reach them after the program is gone.
  virtual void Ending() = 0;

  virtual std::unique_ptr<FormPeer> NewFormPeer(Form& form) = 0;
  virtual std::unique_ptr<PanelPeer> NewPanelPeer(Panel& panel) = 0;
  virtual std::unique_ptr<LabelPeer> NewLabelPeer(Label& label) = 0;
  virtual std::unique_ptr<ImagePeer> NewImagePeer(Image& image) = 0;
};

// The platform of the running application.
Platform& CurrentPlatform();
bool PlatformRunning();
// Set by the application for its lifetime.
void SetCurrentPlatform(Platform* platform);

}  // namespace formkit
