// A form's announcements, shown anew for each message so that screen readers speak them.
#include "formkit/windows/announcer.h"

#include <limits>

#include "formkit/platform/peers.h"
#include "formkit/platform/platform.h"

namespace formkit {

Announcer::Announcer(FormPeer& page, EventLoop& loop)
    : page_(page), loop_(loop), self_(std::make_shared<Announcer*>(this)) {}

Announcer::~Announcer() { *self_ = nullptr; }

void Announcer::Say(const std::string& message, bool formFocused) {
  message_ = message;
  page_.SetAnnouncement(message);
  waiting_ = true;
  if (formFocused) FormFocused();
}

void Announcer::FormAboutToShow() { page_.WithdrawAnnouncement(); }

void Announcer::FormFocused() {
  // From the event loop: the focus coming to the form reaches the screen reader first, and a
  // message told after it is not cut short by it.
  if (!waiting_) return;
  loop_.Post([self = self_] {
    if (*self) (*self)->Deliver();
  });
}

void Announcer::Deliver() {
  // A form hidden meanwhile keeps the message for its next showing.
  if (!waiting_ || !page_.OnScreen()) return;
  waiting_ = false;
  page_.ShowAnnouncement();
  deliveredAt_ = loop_.Now();
}

std::int64_t Announcer::MillisecondsSinceDelivery() const {
  return deliveredAt_ < 0 ? std::numeric_limits<std::int64_t>::max() : loop_.Now() - deliveredAt_;
}

}  // namespace formkit
