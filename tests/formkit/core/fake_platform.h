// A platform of the tests' own for the kit's core: a loop whose turns the test runs, text of
// fixed metrics, and a drawn window whose surface writes down what it was told. No toolkit.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "formkit/drawn/drawn_window.h"
#include "formkit/platform/platform.h"

namespace formkit::test {

class FakeLoop : public EventLoop {
 public:
  // Runs posted and idle work, and timers by a clock that jumps to the next deadline, until
  // the loop is told to quit or nothing is left to do (a nested loop with nothing left would
  // wait for ever: it ends, and Stalled() says so).
  class Nested : public NestedLoop {
   public:
    explicit Nested(FakeLoop& loop) : loop_(loop) {}
    void Run() override {
      while (!quit_ && !loop_.quitAll_) {
        if (!loop_.Turn()) {
          loop_.stalled_ = true;
          return;
        }
      }
    }
    void Quit() override { quit_ = true; }

   private:
    FakeLoop& loop_;
    bool quit_ = false;
  };

  class Timer : public OneShotTimer {
   public:
    explicit Timer(FakeLoop& loop) : loop_(loop) {}
    ~Timer() override { Stop(); }
    void Start(int milliseconds, std::function<void()> fired) override {
      Stop();
      id_ = loop_.nextTimer_++;
      loop_.timers_[id_] = {loop_.now_ + milliseconds, std::move(fired)};
    }
    void Stop() override { loop_.timers_.erase(id_); }

   private:
    FakeLoop& loop_;
    int id_ = -1;
  };

  std::unique_ptr<NestedLoop> NewNestedLoop() override { return std::make_unique<Nested>(*this); }
  void Post(std::function<void()> work) override { posted_.push_back(std::move(work)); }
  void WhenIdle(const void* owner, std::function<void()> work) override { idle_[owner] = std::move(work); }
  void ForgetIdleWork(const void* owner) override { idle_.erase(owner); }
  std::unique_ptr<OneShotTimer> NewTimer() override { return std::make_unique<Timer>(*this); }
  std::int64_t Now() const override { return now_; }
  void RunMain() override { Nested(*this).Run(); }
  void QuitAll() override { quitAll_ = true; }

  // One turn: the work posted before it, else idle work, else the next timer. False: nothing.
  bool Turn() {
    if (!posted_.empty()) {
      std::deque<std::function<void()>> due = std::exchange(posted_, {});
      for (auto& work : due) work();
      return true;
    }
    if (!idle_.empty()) {
      auto due = std::exchange(idle_, {});
      for (auto& [owner, work] : due) work();
      return true;
    }
    if (!timers_.empty()) {
      auto next = timers_.begin();
      for (auto t = timers_.begin(); t != timers_.end(); ++t)
        if (t->second.at < next->second.at) next = t;
      now_ = std::max(now_, next->second.at);
      auto fired = std::move(next->second.fired);
      timers_.erase(next);
      fired();
      return true;
    }
    return false;
  }
  // Every turn until nothing is left.
  void Settle() {
    while (Turn()) {
    }
  }
  bool Stalled() const { return stalled_; }
  bool QuitAllAsked() const { return quitAll_; }

 private:
  struct Due {
    std::int64_t at;
    std::function<void()> fired;
  };
  std::deque<std::function<void()>> posted_;
  std::map<const void*, std::function<void()>> idle_;
  std::map<int, Due> timers_;
  int nextTimer_ = 0;
  std::int64_t now_ = 0;
  bool quitAll_ = false;
  bool stalled_ = false;
};

// Every character 10 pixels wide at 96 pixels per inch and 10 points; cells 20 high.
class FakeText : public TextEngine {
 public:
  TextExtent Measure(const CanvasFont& font, const std::string& text) override {
    const double scale = font.points * font.pixelsPerInch / (10.0 * 96);
    return {.width = int(text.size() * 10 * scale), .height = int(20 * scale), .ascent = int(16 * scale)};
  }
};

class FakeSurface : public Surface {
 public:
  void ShowWindow() override { shown = true; }
  void HideWindow() override { shown = false; }
  bool WindowShown() const override { return shown; }
  bool HasKeyboardFocus() const override { return shown && focused; }
  void SetTitle(const std::string& text) override { title = text; }
  void SetClientSize(int w, int h) override {
    width = w;
    height = h;
  }
  void SetFrame(BorderStyle, BorderIcons) override {}
  void SetCursor(Cursor shape) override { cursor = shape; }
  void Invalidate() override { ++invalidated; }
  void SetAccessibleName(const std::string& text) override { name = text; }
  void SetAccessibleDescription(const std::string& text) override { description = text; }
  void SetPictures(const std::vector<PictureReading>& list) override { pictures = list; }
  void Announce(const std::string& message) override { announced.push_back(message); }

  bool shown = false;
  bool focused = true;
  std::string title, name, description;
  int width = 0, height = 0;
  Cursor cursor = Cursor::Default;
  int invalidated = 0;
  std::vector<PictureReading> pictures;
  std::vector<std::string> announced;
};

class FakePlatform : public Platform {
 public:
  FakePlatform() : window_(surface, *this) {}
  EventLoop& Loop() override { return loop; }
  TextEngine& Text() override { return text; }
  Density ScreenDensity() const override { return DensityFor(96, ratio); }
  bool OnlyRealReleases() const override { return true; }
  bool ScreenReaderListening() const override { return false; }
  void SetProgramName(const std::string&) override {}
  void Ending() override {}
  std::unique_ptr<FormPeer> NewFormPeer(Form& form) override { return window_.NewFormPeer(form); }
  std::unique_ptr<PanelPeer> NewPanelPeer(Panel& panel) override { return window_.NewPanelPeer(panel); }
  std::unique_ptr<LabelPeer> NewLabelPeer(Label& label) override { return window_.NewLabelPeer(label); }
  std::unique_ptr<ImagePeer> NewImagePeer(Image& image) override { return window_.NewImagePeer(image); }
  DrawnWindow& Window() { return window_; }

  FakeLoop loop;
  FakeText text;
  FakeSurface surface;
  double ratio = 1;

 private:
  DrawnWindow window_;
};

}  // namespace formkit::test
