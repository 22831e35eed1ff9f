// The browser's event loop: posted work, idle work, timers and the page's turn, each run of
// the loop sleeping between turns.
#include "formkit/web/web_loop.h"

#include <emscripten.h>

#include <algorithm>
#include <utility>

namespace formkit::web {

namespace {

// How long a loop sleeps with nothing to do: the page's input waits at most this long, and
// the game costs the machine little while the player thinks.
constexpr int kRestMilliseconds = 10;

class WebNestedLoop : public NestedLoop {
 public:
  explicit WebNestedLoop(WebEventLoop& loop) : loop_(loop) {}
  void Run() override { loop_.Spin(quit_); }
  void Quit() override { quit_ = true; }

 private:
  WebEventLoop& loop_;
  bool quit_ = false;
};

}  // namespace

void WebTimer::Start(int milliseconds, std::function<void()> fired) {
  fired_ = std::move(fired);
  deadline_ = loop_.Now() + std::max(0, milliseconds);
  ++starts_;
  active_ = true;
}

void WebTimer::Fire(std::uint64_t start) {
  if (!active_ || start != starts_) return;
  active_ = false;
  // A copy: the work may start the timer again with other work, or end it.
  std::function<void()> fired = fired_;
  if (fired) fired();
}

WebEventLoop::WebEventLoop() = default;

void WebEventLoop::SetPage(std::function<void()> takeInput, std::function<void()> paint) {
  takeInput_ = std::move(takeInput);
  paint_ = std::move(paint);
}

std::unique_ptr<NestedLoop> WebEventLoop::NewNestedLoop() { return std::make_unique<WebNestedLoop>(*this); }

void WebEventLoop::Post(std::function<void()> work) { posted_.push_back({round_, std::move(work)}); }

void WebEventLoop::WhenIdle(const void* owner, std::function<void()> work) {
  ForgetIdleWork(owner);
  idle_.push_back({owner, std::move(work)});
}

void WebEventLoop::ForgetIdleWork(const void* owner) {
  std::erase_if(idle_, [owner](const Idle& idle) { return idle.owner == owner; });
}

std::unique_ptr<OneShotTimer> WebEventLoop::NewTimer() { return std::make_unique<WebTimer>(*this); }

std::int64_t WebEventLoop::Now() const { return std::int64_t(emscripten_get_now()); }

void WebEventLoop::RunMain() {
  const bool never = false;
  Spin(never);
}

void WebEventLoop::QuitAll() { quitAll_ = true; }

void WebEventLoop::Remove(WebTimer* timer) { std::erase(timers_, timer); }

void WebEventLoop::Spin(const bool& quit) {
  while (!quit && !quitAll_) {
    Turn();
    if (quit || quitAll_) break;
    emscripten_sleep(unsigned(MillisecondsToSleep()));
  }
}

void WebEventLoop::Turn() {
  // Input may start a nested loop (a key that shows a modal screen): that loop's turns go on
  // reading the input after it, in order, and this turn resumes once it has ended.
  if (takeInput_) takeInput_();
  if (quitAll_) return;
  RunPosted();
  if (quitAll_) return;
  RunDueTimers();
  if (quitAll_) return;
  if (paint_) paint_();
  RunIdleWork();
}

void WebEventLoop::RunPosted() {
  const std::uint64_t began = ++round_;
  while (!quitAll_ && !posted_.empty() && posted_.front().round < began) {
    std::function<void()> work = std::move(posted_.front().work);
    posted_.pop_front();
    work();
  }
}

void WebEventLoop::RunDueTimers() {
  const std::int64_t now = Now();
  struct Due {
    WebTimer* timer;
    std::int64_t deadline;
    std::uint64_t start;
  };
  std::vector<Due> due;
  for (WebTimer* timer : timers_)
    if (timer->Active() && timer->Deadline() <= now) due.push_back({timer, timer->Deadline(), timer->Starts()});
  std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.deadline < b.deadline; });
  for (const Due& d : due) {
    if (quitAll_) return;
    // One fired before may have ended this one.
    if (std::find(timers_.begin(), timers_.end(), d.timer) == timers_.end()) continue;
    d.timer->Fire(d.start);
  }
}

void WebEventLoop::RunIdleWork() {
  // Work that asks for more work: that waits for the next turn.
  std::vector<Idle> due = std::exchange(idle_, {});
  for (Idle& idle : due) {
    if (quitAll_) return;
    idle.work();
  }
}

int WebEventLoop::MillisecondsToSleep() const {
  if (!posted_.empty() || !idle_.empty()) return 0;
  std::int64_t rest = kRestMilliseconds;
  const std::int64_t now = Now();
  for (const WebTimer* timer : timers_)
    if (timer->Active()) rest = std::min(rest, std::max<std::int64_t>(0, timer->Deadline() - now));
  return int(rest);
}

}  // namespace formkit::web
