// Detectable auto-repeat on X (XKB), and the keys held forgotten when the focus leaves.
#include "formkit/input/key_repeat.h"

// The XKB protocol header names a field 'explicit', a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <QGuiApplication>
#include <qguiapplication_platform.h>
#include <cstdlib>

#include "formkit/input/key_queue.h"

namespace formkit {

namespace {

// Otherwise X sends a release and a press with one time stamp for each repeat, which Qt
// recognises only when both have already arrived, and which a key typed twice within a
// millisecond also gives. Whether the server agreed.
bool AskForDetectableRepeat() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection()) return false;
  const uint32_t detectable = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
  xcb_xkb_per_client_flags_reply_t* reply = xcb_xkb_per_client_flags_reply(
      x11->connection(),
      xcb_xkb_per_client_flags(x11->connection(), XCB_XKB_ID_USE_CORE_KBD, detectable,
                               detectable, 0, 0, 0),
      nullptr);
  const bool agreed = reply && (reply->value & detectable);
  std::free(reply);
  return agreed;
}

}  // namespace

void TellRepeatsApart(KeyQueue& queue) {
  // From now on every release is real: Qt's own guess, a release and a press with the same
  // time stamp, would take a key typed twice in a millisecond for a held one.
  queue.SetOnlyRealReleases(AskForDetectableRepeat());
  // Keyboard focus leaving the program takes the held keys' releases with it.
  if (!qGuiApp) return;
  QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, qGuiApp,
                   [&queue](Qt::ApplicationState state) {
                     if (state != Qt::ApplicationActive) queue.KeyboardLost();
                   });
}

}  // namespace formkit
