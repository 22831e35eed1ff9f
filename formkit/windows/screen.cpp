// The display's density as the layout sees it, or the one a test asked for.
#include "formkit/windows/screen.h"

#include <cmath>

#include "formkit/windows/session.h"

namespace formkit {

const ScreenInfo Screen;

int ScreenInfo::PixelsPerInch() const {
  // With no program running yet this is the 96 layouts are designed at.
  if (!Session::Exists()) return 96;
  Session& session = Session::Current();
  if (session.PixelsPerInchOverride() > 0) return session.PixelsPerInchOverride();
  return int(std::lround(session.GetPlatform().ScreenDensity().layoutPpi));
}

}  // namespace formkit
