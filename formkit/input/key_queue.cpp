// Every key press on its way from the window system to the screen on top.
#include "formkit/input/key_queue.h"

#include <QTimer>

namespace formkit {

KeyQueue& KeyQueue::Instance() {
  static KeyQueue queue;
  return queue;
}

void KeyQueue::Press(const QKeyEvent& event) {
  const quint32 code = event.nativeScanCode();
  // A press of a key that is already down is the platform repeating it.
  const bool repeat =
      (event.isAutoRepeat() && !onlyRealReleases_) || (code != 0 && down_.count(code) > 0);
  if (code != 0) down_.insert(code);
  if (closed_) return;
  KeyTarget* top = Top();
  if (waiting_.empty() && top) {
    Deliver(event, repeat, *top);
    return;
  }
  // Between two screens, or behind keys that still wait: its turn comes later. The window
  // system's batch may hold several keys, handled inside one call of the event loop, so a key
  // can arrive while the screen that closed on the last one is gone and the next is not yet up.
  waiting_.push_back({std::unique_ptr<QKeyEvent>(event.clone()), repeat});
  if (top) ScheduleDelivery();
  else if (whenAKeyWaits_) whenAKeyWaits_();
}

void KeyQueue::Release(const QKeyEvent& event) {
  // Elsewhere (Wayland) a repeat comes as a release and a press, both marked as repeats.
  if (onlyRealReleases_ || !event.isAutoRepeat()) down_.erase(event.nativeScanCode());
}

void KeyQueue::ScreenShown() {
  if (!waiting_.empty()) ScheduleDelivery();
}

void KeyQueue::KeyboardLost() { down_.clear(); }

void KeyQueue::Close() {
  closed_ = true;
  waiting_.clear();
}

void KeyQueue::ScheduleDelivery() {
  if (deliveryScheduled_) return;
  deliveryScheduled_ = true;
  QTimer::singleShot(0, [this] {
    deliveryScheduled_ = false;
    DeliverWaiting();
  });
}

void KeyQueue::DeliverWaiting() {
  KeyTarget* top = Top();
  if (waiting_.empty() || !top) return;  // the next screen to show asks again
  const Key key = std::move(waiting_.front());
  waiting_.pop_front();
  // Asked before the key acts: its handler may run a modal loop, inside which the next key's
  // turn comes.
  if (!waiting_.empty()) ScheduleDelivery();
  Deliver(*key.event, key.repeat, *top);
}

bool KeyQueue::Counts(const QKeyEvent& event, bool repeat, const KeyTarget& target) const {
  if (!repeat) return true;
  // A held key repeats on the platform's clock, not the player's: it never acts on a screen
  // that its first press brought up, nor again on one that has since been put away and shown.
  return lastTarget_ == &target && lastShowing_ == target.Showing() && lastKey_ == event.key();
}

void KeyQueue::Deliver(const QKeyEvent& event, bool repeat, KeyTarget& target) {
  if (!Counts(event, repeat, target)) return;
  if (!repeat) {
    lastKey_ = event.key();
    lastTarget_ = &target;
    lastShowing_ = target.Showing();
  }
  target.KeyPressed(event);
}

}  // namespace formkit
