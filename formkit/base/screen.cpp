// The display's density as the layout sees it, or the one a test asked for.
#include "formkit/base/screen.h"

#include <cmath>

#include "formkit/base/density.h"

namespace formkit {

ScreenInfo Screen;

int ScreenInfo::PixelsPerInch() const {
  if (override_ > 0) return override_;
  // With no display yet this is the 96 layouts are designed at.
  return int(std::lround(CurrentDensity().layoutPpi));
}

}  // namespace formkit
