// Every key press on its way from the window system to the form on top.
#include "formkit/key_queue.h"

// The XKB protocol header names a field 'explicit', a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <QGuiApplication>
#include <qguiapplication_platform.h>
#include <QTimer>
#include <QWidget>
#include <cstdlib>

#include "formkit/application.h"
#include "formkit/form.h"

namespace formkit {

KeyQueue& KeyQueue::Instance() {
  static KeyQueue queue;
  return queue;
}

void KeyQueue::TellRepeatsApart() {
  // Otherwise X sends a release and a press with one time stamp for each repeat, which Qt
  // recognises only when both have already arrived, and which a key typed twice within a
  // millisecond also gives.
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection()) return;
  const uint32_t detectable = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
  xcb_xkb_per_client_flags_reply_t* reply = xcb_xkb_per_client_flags_reply(
      x11->connection(),
      xcb_xkb_per_client_flags(x11->connection(), XCB_XKB_ID_USE_CORE_KBD, detectable,
                               detectable, 0, 0, 0),
      nullptr);
  // From now on every release is real: Qt's own guess, a release and a press with the same
  // time stamp, would take a key typed twice in a millisecond for a held one.
  onlyRealReleases_ = reply && (reply->value & detectable);
  std::free(reply);
  // Keyboard focus leaving the program takes the held keys' releases with it.
  QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, qGuiApp,
                   [](Qt::ApplicationState state) {
                     if (state != Qt::ApplicationActive) Instance().KeyboardLost();
                   });
}

void KeyQueue::Press(const QKeyEvent& event, Form* receiver) {
  const quint32 code = event.nativeScanCode();
  // A press of a key that is already down is the platform repeating it.
  const bool repeat =
      (event.isAutoRepeat() && !onlyRealReleases_) || (code != 0 && down_.count(code) > 0);
  if (code != 0) down_.insert(code);
  if (Application::Instance().Terminated()) return;
  if (receiver && receiver->Widget()->isHidden()) receiver = nullptr;  // put away meanwhile
  Form* top = receiver ? receiver : Form::OnTop();
  if (waiting_.empty() && top) {
    Deliver(event, repeat, *top);
    return;
  }
  // Between two screens, or behind keys that still wait: its turn comes later. The window
  // system's batch may hold several keys, handled inside one call of the event loop, so a key
  // can arrive while the form that closed on the last one is gone and the next is not yet up.
  waiting_.push_back({std::unique_ptr<QKeyEvent>(event.clone()), repeat});
  if (top) ScheduleDelivery();
}

void KeyQueue::Release(const QKeyEvent& event) {
  // Elsewhere (Wayland) a repeat comes as a release and a press, both marked as repeats.
  if (onlyRealReleases_ || !event.isAutoRepeat()) down_.erase(event.nativeScanCode());
}

void KeyQueue::FormShown() {
  if (!waiting_.empty()) ScheduleDelivery();
}

void KeyQueue::KeyboardLost() { down_.clear(); }

void KeyQueue::Clear() {
  waiting_.clear();
  down_.clear();
  lastForm_ = nullptr;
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
  if (Application::Instance().Terminated()) {
    waiting_.clear();
    return;
  }
  Form* top = Form::OnTop();
  if (waiting_.empty() || !top) return;  // the next form to show asks again
  const Key key = std::move(waiting_.front());
  waiting_.pop_front();
  // Asked before the key acts: its handler may run a modal loop, inside which the next key's
  // turn comes.
  if (!waiting_.empty()) ScheduleDelivery();
  Deliver(*key.event, key.repeat, *top);
}

bool KeyQueue::Counts(const QKeyEvent& event, bool repeat, const Form& form) const {
  if (!repeat) return true;
  // A held key repeats on the platform's clock, not the player's: it never acts on a screen
  // that its first press brought up, nor again on one that has since been put away and shown.
  return lastForm_ == &form && lastShowing_ == form.Showing() && lastKey_ == event.key();
}

void KeyQueue::Deliver(const QKeyEvent& event, bool repeat, Form& form) {
  if (!Counts(event, repeat, form)) return;
  if (!repeat) {
    lastKey_ = event.key();
    lastForm_ = &form;
    lastShowing_ = form.Showing();
  }
  form.KeyPressed(event);
}

}  // namespace formkit
