// The browser's event loop for the kit: every run, the main one and each nested one, turns
// and then sleeps (Asyncify hands control back to the browser meanwhile), so that a modal
// screen can wait inside the handler that showed it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "formkit/platform/platform.h"

namespace formkit::web {

class WebTimer;

class WebEventLoop : public EventLoop {
 public:
  WebEventLoop();
  // What a turn does besides the loop's own work: read the page's input, and paint the page
  // if it changed.
  void SetPage(std::function<void()> takeInput, std::function<void()> paint);

  std::unique_ptr<NestedLoop> NewNestedLoop() override;
  void Post(std::function<void()> work) override;
  void WhenIdle(const void* owner, std::function<void()> work) override;
  void ForgetIdleWork(const void* owner) override;
  std::unique_ptr<OneShotTimer> NewTimer() override;
  std::int64_t Now() const override;
  void RunMain() override;
  void QuitAll() override;

  // Turns and sleeps until quit is set or every loop is to end.
  void Spin(const bool& quit);
  bool Quitting() const { return quitAll_; }

  // For the timers.
  void Add(WebTimer* timer) { timers_.push_back(timer); }
  void Remove(WebTimer* timer);

 private:
  struct Posted {
    std::uint64_t round;
    std::function<void()> work;
  };
  struct Idle {
    const void* owner;
    std::function<void()> work;
  };

  void Turn();
  void RunPosted();
  void RunDueTimers();
  void RunIdleWork();
  int MillisecondsToSleep() const;

  std::function<void()> takeInput_;
  std::function<void()> paint_;
  std::deque<Posted> posted_;
  // Work posted while posted work runs waits for the next turn: each piece is stamped with the
  // round of posted work it was posted in, and a round runs those posted before it began.
  std::uint64_t round_ = 0;
  std::vector<Idle> idle_;
  std::vector<WebTimer*> timers_;
  bool quitAll_ = false;
};

class WebTimer : public OneShotTimer {
 public:
  explicit WebTimer(WebEventLoop& loop) : loop_(loop) { loop_.Add(this); }
  ~WebTimer() override { loop_.Remove(this); }
  void Start(int milliseconds, std::function<void()> fired) override;
  void Stop() override { active_ = false; }

  bool Active() const { return active_; }
  std::int64_t Deadline() const { return deadline_; }
  std::uint64_t Starts() const { return starts_; }
  // Fires it, if it is still the same start: once.
  void Fire(std::uint64_t start);

 private:
  WebEventLoop& loop_;
  std::function<void()> fired_;
  std::int64_t deadline_ = 0;
  std::uint64_t starts_ = 0;  // which start is running: a restart makes an older firing moot
  bool active_ = false;
};

}  // namespace formkit::web
