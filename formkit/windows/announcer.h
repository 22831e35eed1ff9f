// When a form's announcements are told: each message is shown anew once the form is on screen
// with the keyboard focus, so that it comes after a screen reader has taken in the screen it
// belongs to. The platform's page shows it (FormPeer).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace formkit {

class FormPeer;
class EventLoop;

class Announcer {
 public:
  Announcer(FormPeer& page, EventLoop& loop);
  ~Announcer();
  Announcer(const Announcer&) = delete;
  Announcer& operator=(const Announcer&) = delete;

  const std::string& Message() const { return message_; }
  // Shown at once when the form is on screen with the keyboard focus, else when it next is.
  void Say(const std::string& message, bool formFocused);
  // The form's showing: an old message is not repeated; a waiting one is delivered once the
  // form has the keyboard focus.
  void FormAboutToShow();
  void FormFocused();

  // Whether a message waits to be shown, and how long ago the last one was.
  bool Waiting() const { return waiting_; }
  std::int64_t MillisecondsSinceDelivery() const;

 private:
  void Deliver();

  FormPeer& page_;
  EventLoop& loop_;
  std::string message_;
  bool waiting_ = false;
  std::int64_t deliveredAt_ = -1;
  // Cleared as the announcer goes, so that a delivery still posted does nothing.
  std::shared_ptr<Announcer*> self_;
};

}  // namespace formkit
