// Where every key goes on its way to a screen. A key reaches the screen on top when its turn
// comes, in the order the keys were pressed: a key typed while one screen hides and the next
// shows waits for the next one instead of being lost. A key held down acts once.
#pragma once

#include <deque>
#include <functional>
#include <set>

#include "formkit/input/key_target.h"
#include "formkit/platform/platform.h"

namespace formkit {

class KeyQueue {
 public:
  explicit KeyQueue(EventLoop& loop) : loop_(loop) {}
  KeyQueue(const KeyQueue&) = delete;
  KeyQueue& operator=(const KeyQueue&) = delete;

  // Where the screen on top is found, none between two screens; set by the windows once.
  void SetTop(std::function<KeyTarget*()> top) { top_ = std::move(top); }
  // Told at once of a key that waits for lack of a screen on top (one on its way out may be
  // waiting for such a key); none: nobody is told.
  void WhenAKeyWaits(std::function<void()> told) { whenAKeyWaits_ = std::move(told); }
  // Whether the platform sends a held key's repeats as presses alone, with a release only when
  // the key is let go (X once asked, Win32, the browser).
  void SetOnlyRealReleases(bool only) { onlyRealReleases_ = only; }

  // A key pressed: taken at once by the screen on top when no key is waiting, else when its
  // turn comes.
  void Press(const KeyPress& key);
  // A key let go (or, where repeats come as pairs, the release half of a repeat).
  void Release(const KeyPress& key);
  // A screen came on top: the keys waiting for one are handed out from the event loop, so that
  // the steps that showed it finish before its first key.
  void ScreenShown();
  // The keyboard went to another program: keys held now are released there.
  void KeyboardLost();
  // The program is ending: keys waiting are dropped and no more are taken.
  void Close();
  // Whether keys wait for a screen to take them.
  bool Waiting() const { return !waiting_.empty(); }

 private:
  struct Pending {
    KeyPress key;
    bool repeat;  // the platform's repeat of a held key, not a press of the player's
  };

  KeyTarget* Top() const { return top_ ? top_() : nullptr; }
  void DeliverWaiting();
  void ScheduleDelivery();
  // Whether the key acts on the screen: a repeat does only on the showing of the screen that
  // took the key's own press.
  bool Counts(const KeyPress& key, bool repeat, const KeyTarget& target) const;
  void Deliver(const KeyPress& key, bool repeat, KeyTarget& target);

  EventLoop& loop_;
  std::function<KeyTarget*()> top_;
  std::function<void()> whenAKeyWaits_;
  std::deque<Pending> waiting_;
  bool deliveryScheduled_ = false;
  bool closed_ = false;
  // The keys down now, by the platform's code for the physical key.
  std::set<std::uint32_t> down_;
  bool onlyRealReleases_ = false;
  // The last key press that acted, for its repeats.
  VirtualKey lastKey_ = 0;
  std::uint32_t lastPhysical_ = 0;
  const KeyTarget* lastTarget_ = nullptr;
  unsigned lastShowing_ = 0;
};

}  // namespace formkit
