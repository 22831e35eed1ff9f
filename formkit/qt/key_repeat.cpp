// Detectable auto-repeat on X (XKB), and the keys held forgotten when the focus leaves.
#include "formkit/qt/key_repeat.h"

// The XKB protocol header names a field 'explicit', a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <QGuiApplication>
#include <qguiapplication_platform.h>
#include <cstdlib>


namespace formkit {

// Otherwise X sends a release and a press with one time stamp for each repeat, which Qt 6.4
// recognises only when both have already arrived, and which a key typed twice within a
// millisecond also gives (e2e.type_ahead.held_map and held_riddle hold a key down).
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

}  // namespace formkit
