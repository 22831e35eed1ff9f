// The main form, the modal depth and the program's end.
#include "formkit/windows/session.h"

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
  // Qt marks every running event loop, the nested modal ones included, to exit; each ends
  // as control comes back to it, innermost first, and then the main loop.
  QCoreApplication::exit(0);
}

}  // namespace formkit
