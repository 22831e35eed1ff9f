// The display's logical density, or the one a test asked for.
#include "formkit/screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace formkit {

ScreenInfo Screen;

int ScreenInfo::PixelsPerInch() const {
  if (override_ > 0) return override_;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return 96;  // no display yet: the density layouts are designed at
  return int(std::lround(screen->logicalDotsPerInch()));
}

}  // namespace formkit
