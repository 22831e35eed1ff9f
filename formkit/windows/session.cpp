// The main form, the modal depth and the program's end.
#include "formkit/windows/session.h"

#include <QAccessible>
#include <QCoreApplication>

#include "formkit/input/key_queue.h"

namespace formkit {

Session& Session::Instance() {
  static Session session;
  return session;
}

void Session::Terminate() {
  terminated_ = true;
  KeyQueue::Instance().Close();
  // Nothing more is told to screen readers: the screens going away now would reach them after
  // the program is gone, as news of objects that no longer exist.
  QAccessible::installUpdateHandler([](QAccessibleEvent*) {});
  // Qt marks every running event loop, the nested modal ones included, to exit; each ends
  // as control comes back to it, innermost first, and then the main loop.
  QCoreApplication::exit(0);
}

}  // namespace formkit
