// Every key press on its way from the window system to the screen on top.
#include "formkit/input/key_queue.h"

namespace formkit {

void KeyQueue::Press(const KeyPress& key) {
  const std::uint32_t code = key.physical;
  // A press of a key that is already down is the platform repeating it.
  const bool repeat = (key.autoRepeat && !onlyRealReleases_) || (code != 0 && down_.count(code) > 0);
  if (code != 0) down_.insert(code);
  if (closed_) return;
  KeyTarget* top = Top();
  if (waiting_.empty() && top) {
    Deliver(key, repeat, *top);
    return;
  }
  // Between two screens, or behind keys that still wait: its turn comes later. The window
  // system's batch may hold several keys, handled inside one call of the event loop, so a key
  // can arrive while the screen that closed on the last one is gone and the next is not yet up.
  waiting_.push_back({key, repeat});
  if (top) ScheduleDelivery();
  else if (whenAKeyWaits_) whenAKeyWaits_();
}

void KeyQueue::Release(const KeyPress& key) {
  // Where a repeat comes as a release and a press, both are marked as repeats.
  if (onlyRealReleases_ || !key.autoRepeat) down_.erase(key.physical);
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
  loop_.Post([this] {
    deliveryScheduled_ = false;
    DeliverWaiting();
  });
}

void KeyQueue::DeliverWaiting() {
  KeyTarget* top = Top();
  if (waiting_.empty() || !top) return;  // the next screen to show asks again
  const Pending next = waiting_.front();
  waiting_.pop_front();
  // Asked before the key acts: its handler may run a modal loop, inside which the next key's
  // turn comes.
  if (!waiting_.empty()) ScheduleDelivery();
  Deliver(next.key, next.repeat, *top);
}

bool KeyQueue::Counts(const KeyPress& key, bool repeat, const KeyTarget& target) const {
  if (!repeat) return true;
  // A held key repeats on the platform's clock, not the player's: it never acts on a screen
  // that its first press brought up, nor again on one that has since been put away and shown.
  return lastTarget_ == &target && lastShowing_ == target.Showing() && lastKey_ == key.key &&
         lastPhysical_ == key.physical;
}

void KeyQueue::Deliver(const KeyPress& key, bool repeat, KeyTarget& target) {
  if (!Counts(key, repeat, target)) return;
  if (!repeat) {
    lastKey_ = key.key;
    lastPhysical_ = key.physical;
    lastTarget_ = &target;
    lastShowing_ = target.Showing();
  }
  target.KeyPressed(key);
}

}  // namespace formkit
