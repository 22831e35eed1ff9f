// Where every key goes on its way to a form. A key reaches the form on top when its turn
// comes, in the order the keys were pressed: a key typed while one screen hides and the next
// shows waits for the next one instead of being lost, and a form that is not on top never
// takes a key, whichever window the key was sent to. A key held down acts once.
#pragma once

#include <QKeyEvent>
#include <deque>
#include <memory>
#include <set>

namespace formkit {

class Form;

class KeyQueue {
 public:
  static KeyQueue& Instance();

  // Asks the X server, where there is one, to send a held key's repeats as presses without
  // the releases it would put between them, so that a repeat is told from a key typed again
  // at the same instant. Call once the QApplication exists.
  void TellRepeatsApart();

  // A key pressed on a form's window (or on none): taken at once by that form when it is on
  // screen and no key is waiting, else by the form on top when its turn comes.
  void Press(const QKeyEvent& event, Form* receiver);
  void Release(const QKeyEvent& event);
  // A form came on top: the keys waiting for one are handed out from the event loop, so that
  // the steps that showed the form finish before its first key.
  void FormShown();
  // The keyboard went to another program: keys held now are released there.
  void KeyboardLost();
  // Keys still waiting when the program ends, or when a test starts afresh, are dropped.
  void Clear();
  bool Waiting() const { return !waiting_.empty(); }

 private:
  struct Key {
    std::unique_ptr<QKeyEvent> event;
    bool repeat;  // the platform's repeat of a held key, not a press of the player's
  };

  KeyQueue() = default;
  void DeliverWaiting();
  void ScheduleDelivery();
  // Whether the key acts on the form: a repeat does only on the showing of the form that
  // took the key's own press.
  bool Counts(const QKeyEvent& event, bool repeat, const Form& form) const;
  void Deliver(const QKeyEvent& event, bool repeat, Form& form);

  std::deque<Key> waiting_;
  bool deliveryScheduled_ = false;
  // The keys down now, by the platform's code for the physical key (0: not known).
  std::set<quint32> down_;
  // X sends a held key's repeats as presses alone, and a release only when the key is let go.
  bool onlyRealReleases_ = false;
  // The last key press that acted, for its repeats.
  int lastKey_ = 0;
  const Form* lastForm_ = nullptr;
  unsigned lastShowing_ = 0;
};

}  // namespace formkit
